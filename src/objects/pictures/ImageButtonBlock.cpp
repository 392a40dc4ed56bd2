/*
 * Lists the image button block's fields for the field visitor in stored order, with style and
 * layout as bytes named by their tables.
 */
#include "objects/pictures/ImageButtonBlock.h"

namespace dovetrel {

// Names follow TButtonStyle's order.
const EnumNames kButtonStyleNames{{"bsNormal", "bsNormalFlat", "bsThemes", "bsThemesFlat", "bsTransparent"}};

void ImageButtonBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.font("FFontOver", FFontOver);
    v.picture("FImage", FImage);
    v.picture("FImageOver", FImageOver);
    v.string("Hint", Hint);
    v.i16("Cursor", Cursor);
    v.u8("FButtonStyle", FButtonStyle, &kButtonStyleNames);
    v.i32("FMargin", FMargin);
    v.u8("FImageLayout", FImageLayout, &kImageLayoutNames);
    v.i32("FSpace", FSpace);
    v.boolean("FSlide", FSlide);
}

} // namespace dovetrel
