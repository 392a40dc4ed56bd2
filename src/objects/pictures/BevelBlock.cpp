/*
 * Lists the bevel block's stored fields for the field visitor: style and shape as bytes named by
 * the two tables, then the two colours.
 */
#include "objects/pictures/BevelBlock.h"

namespace dovetrel {

// Names are in enum order, so a stored 0 reads as bsLowered.
const EnumNames kBevelStyleNames{{"bsLowered", "bsRaised"}};
const EnumNames kBevelShapeNames{
    {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};

void BevelBlock::fields(FieldVisitor& v) {
    v.u8("Style", Style, &kBevelStyleNames);
    v.u8("Shape", Shape, &kBevelShapeNames);
    v.color("HighlightColor", HighlightColor);
    v.color("ShadowColor", ShadowColor);
}

} // namespace dovetrel
