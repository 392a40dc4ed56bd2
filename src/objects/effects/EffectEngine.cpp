/*
 * Tells the engine, for each effect kind, which events it raises and which block fields its
 * bracketed stored names such as "[Text]" map to. Each table.add starts one builder chain per
 * kind, and the chain's later calls extend that same entry.
 */
#include "objects/effects/EffectEngine.h"

namespace dovetrel {

void registerEffectEngine(EngineKindTable& table) {
    // The three fading kinds raise the mouse events plus FadeEnd. The scrolling text raises only
    // the mouse events.
    constexpr ObjectEvents kFading = kMouseEvents | ObjectEvents{ObjectEvent::FadeEnd};
    table.add(otScrollText)
        .raises(kMouseEvents)
        .stored("[Text]", "Text")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "BackColor")
        .stored("[ScrollStep]", "ScrollStep");
    // The button's "[BackColor]" maps to its block field Color, while the scrolling text's maps to
    // BackColor. Its "[Alpha]" reaches into the nested FadeParam record through a dotted path.
    table.add(otFadeButton)
        .raises(kFading)
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .stored("[Image]", "FPicture")
        .accepts(Accepts::PictureOrField)
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent()
        .stored("[BorderColor]", "FBorderColor");
    table.add(otLabel)
        .raises(kFading)
        .stored("[Caption]", "Caption")
        .fades()
        .stored("[Font]", "Font")
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent();
    table.add(otText)
        .raises(kFading)
        .stored("[Text]", "Text")
        .fades()
        .stored("[Font]", "Font")
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent();
}

} // namespace dovetrel
