/*
 * Tells the engine's kind table which events each of the three kinds raises and which bracketed
 * names map to which stored fields.
 */
#include "objects/shapes/ShapeEngine.h"

namespace dovetrel {

void registerShapeEngine(EngineKindTable& table) {
    // All three kinds raise the mouse events plus FadeEnd.
    constexpr ObjectEvents kFading = kMouseEvents | ObjectEvents{ObjectEvent::FadeEnd};
    table.add(otShape)
        .raises(kFading)
        .stored("[Text]", "Caption")
        .fades()
        .stored("[Font]", "Font")
        .stored("[Image]", "FPicture")
        .accepts(Accepts::PictureOrField)
        .fades()
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent()
        .stored("[PenColor]", "FBorderColor")
        .stored("[PenWidth]", "FBorderWidth")
        .stored("[BrushColor]", "Color")
        .stored("[GradientColor]", "FGradientColor")
        .stored("[Round]", "FRound");
    // The balloon reuses the shape's field names Caption and Color, and adds [BorderColor] on
    // FBorderColor.
    table.add(otBalloon)
        .raises(kFading)
        .stored("[Text]", "Caption")
        .fades()
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent()
        .stored("[BorderColor]", "FBorderColor");
    // The note's paths name its own fields, Text and FBackColor, where shape and balloon use
    // Caption and Color. [Alpha] reaches into the FadeParam sub-block through a dotted path.
    table.add(otNote)
        .raises(kFading)
        .stored("[Text]", "Text")
        .fades()
        .stored("[Font]", "Font")
        .stored("[BackColor]", "FBackColor")
        .stored("[Alpha]", "FadeParam.NormalAlpha")
        .percent();
}

} // namespace dovetrel
