/*
 * Sets the order in which a panel's stored fields, and its background's, are passed to a
 * FieldVisitor. The background sub-block comes first, nested under PanelBack, followed by the
 * panel's colour, its frame byte and its font. Four byte fields carry name tables. Two of those
 * tables are shared through the header, and two stay private to this file.
 */
#include "objects/containers/PanelBlock.h"

namespace dovetrel {

// Names follow enum order, so each name's index equals its value. For example, psStretch, the
// default, sits at index 2.
const EnumNames kPictureStyleNames{{"psNormal", "psCenter", "psStretch", "psTile", "psAutoSize"}};
const EnumNames kGradientStyleNames{{"gsNone", "gsTopBottom", "gsBottomTop", "gsLeftRight", "gsRightLeft",
                                     "gsMiddleTopBottom", "gsMiddleLeftRight", "gsTopBottomMiddle",
                                     "gsLeftRightMiddle"}};
static const EnumNames kBorderNames{
    {"pbbNone", "pbbBox", "pbbFrame", "pbbLeftLine", "pbbTopLine", "pbbRightLine", "pbbBottomLine"}};
static const EnumNames kBorderStyleNames{{"pbbsFlat", "pbbsLowered", "pbbsRaised"}};

void PanelBackBlock::fields(FieldVisitor& v) {
    v.picture("Picture", Picture);
    v.string("Caption", Caption);
    v.u8("Alignment", Alignment);
    v.u8("Layout", Layout);
    v.u8("BackImageStyle", BackImageStyle, &kPictureStyleNames);
    v.u8("GradientStyle", GradientStyle, &kGradientStyleNames);
    v.color("GradientColor", GradientColor);
    v.u8("Border", Border, &kBorderNames);
    v.u8("BorderStyle", BorderStyle, &kBorderStyleNames);
    v.color("HighlightColor", HighlightColor);
    v.color("ShadowColor", ShadowColor);
}

void PanelBlock::fields(FieldVisitor& v) {
    v.sub("PanelBack", PanelBack);
    v.color("Color", Color);
    // This byte is not PanelBack's BorderStyle. It picks the widget's frame in
    // TAuPanel::applyBlock, not the painted border.
    v.u8("BorderStyle", BorderStyle);
    v.font("Font", Font);
}

} // namespace dovetrel
