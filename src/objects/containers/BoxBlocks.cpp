/*
 * Hands each box block's stored fields to a FieldVisitor in a fixed order, naming the enum values
 * of BorderStyle and ResizeStyle.
 */
#include "objects/containers/BoxBlocks.h"

namespace dovetrel {

// Names are listed in the enum's value order from BoxBlocks.h, so the position of each name is its
// stored number.
static const EnumNames kBorderStyleNames{{"bsNone", "bsSingle"}};
static const EnumNames kResizeStyleNames{{"rsNone", "rsLine", "rsUpdate", "rsPattern"}};

void GroupBoxBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.color("Color", Color);
}

void ScrollBoxBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &kBorderStyleNames);
    v.font("Font", Font);
}

void SplitterBlock::fields(FieldVisitor& v) {
    v.boolean("AutoSnap", AutoSnap);
    v.boolean("Beveled", Beveled);
    v.color("Color", Color);
    v.i32("MinSize", MinSize);
    v.u8("ResizeStyle", ResizeStyle, &kResizeStyleNames);
}

} // namespace dovetrel
