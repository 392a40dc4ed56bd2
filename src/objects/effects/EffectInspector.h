// The inspector rows of the effect kinds, and the fade and text-effect
// sections that the shape and media kinds share.
#pragma once

#include "designer/InspectorTable.h"

#include <vector>

namespace dovetrel {

// "Alpha (%)" to "MouseDownAlpha" over the block's "FadeParam" record.
std::vector<InspectorRow> fadeSection();
// "TextAngle" to "ShadowYOff" over the block's "TextEffect" record.
std::vector<InspectorRow> textEffectSection();
// "Animated" to "AnimRepeatCount" of a fading label or text.
std::vector<InspectorRow> textAnimationSection();

void registerEffectInspector(InspectorTable& table);

} // namespace dovetrel
