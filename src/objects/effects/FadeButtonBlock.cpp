/*
 * Sets the resting and mouse opacities a new fade button starts with, and hands each stored field
 * to a FieldVisitor under its own key and type.
 */
#include "objects/effects/FadeButtonBlock.h"

namespace dovetrel {

// A button rests faint and brightens under the mouse.
FadeButtonBlock::FadeButtonBlock() {
    // The pressed opacity sits between the other two: 20 at rest, 50 under the mouse and 30 while
    // the left button is held.
    FadeParam.NormalAlpha = 20;
    FadeParam.MouseAlphaEnabled = true;
    FadeParam.MouseOverAlpha = 50;
    FadeParam.MouseDownAlpha = 30;
}

// The visitor sees the fields in this order; FImageLayout goes as a byte named through
// kImageLayoutNames, and FadeParam as a sub-record.
void FadeButtonBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.picture("FPicture", FPicture);
    v.i32("FMargin", FMargin);
    v.u8("FImageLayout", FImageLayout, &kImageLayoutNames);
    v.i32("FSpace", FSpace);
    v.color("Color", Color);
    v.color("FBorderColor", FBorderColor);
    v.sub("FadeParam", FadeParam);
}

} // namespace dovetrel
