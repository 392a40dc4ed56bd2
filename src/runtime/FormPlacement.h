// The arithmetic of a runtime form's window: where a placement rule puts it,
// the opacity values of its fades, and the window flags of its border
// settings. Kept apart from the window so each rule can be checked alone.
#pragma once

#include "model/FormStream.h"

#include <QRect>
#include <Qt>
#include <vector>

namespace dovetrel {

// The window's new geometry when the rule `position` places a window of
// `size` inside `area` with `margin`; `designed` is the designed offset of
// fpDesigned. Divisions truncate toward zero, so a window wider than the
// area gets a negative offset.
QRect PlaceForm(TFormPosition position, const QRect& area, int margin, const QSize& size,
                const QPoint& designed);

// A percentage of full opacity as the window's 0..255 value (50 gives 127).
int AlphaFromPercent(int percent);

// The opacity values a fade-in sets, one per 25 ms step, starting at
// `start`; the fade then ends on AlphaFromPercent(formAlpha).
std::vector<int> FadeInSteps(int start, int formAlpha, int stepPercent);
// The opacity values a fade-out sets, one per step, from `start` down; the
// fade then ends on 1.
std::vector<int> FadeOutSteps(int start, int stepPercent);

// The window flags of the stored border style, border icons and form style.
Qt::WindowFlags FormWindowFlags(const TFormSettings& settings);
// Single, dialog and tool-window borders cannot be resized by the user.
bool FixedSizeBorder(uint8_t borderStyle);

} // namespace dovetrel
