/*
 * Gives the chart enumerations their stored names, and lists the fields that the legend, title,
 * wall and axis sub-blocks hand to a FieldVisitor. Every fields() call visits its members in one
 * fixed order under fixed names. Pens and brushes go through visitPen and visitBrush, which visit
 * their members under names nested in the given prefix. The title constructor is the only code
 * here that changes defaults, giving the title and the foot different fonts.
 */
#include "reports/charts/ChartPartsBlocks.h"

namespace dovetrel {

namespace {
// TColor keeps red in its low byte and blue in its high byte, so this is full blue and kFootRed is
// full red.
constexpr TColor kTitleBlue = 0xFF0000;
constexpr TColor kFootRed = 0x0000FF;
// A font style bit: the foot's font gets only this bit and the title's font gets none.
constexpr uint8_t kItalic = 2;
} // namespace

// Each name list pairs with its enum in ChartPartsBlocks.h by position, counting from ordinal 0,
// so a list must keep the enum's order and length.
const EnumNames ChartGradientDirection::names{{"gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft",
                                               "gdFromCenter", "gdFromTopLeft", "gdFromBottomLeft"}};
const EnumNames ChartBorderStyle::names{{"bsNone", "bsSingle"}};
const EnumNames ChartLegendAlignment::names{{"laLeft", "laRight", "laTop", "laBottom"}};
const EnumNames ChartLegendStyle::names{{"lsAuto", "lsSeries", "lsValues", "lsLastValues"}};
const EnumNames ChartLegendTextStyle::names{
    {"ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent", "ltsRightPercent", "ltsXValue"}};
const EnumNames ChartAxisLabelStyle::names{{"talAuto", "talNone", "talValue", "talMark", "talText"}};

void ChartLegendBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &ChartLegendAlignment::names);
    v.color("Color", Color);
    v.i32("ColorWidth", ColorWidth);
    visitPen<"DividingLines">(v, DividingLines);
    v.i32("FirstValue", FirstValue);
    v.font("Font", Font);
    visitPen<"Frame">(v, Frame);
    v.i32("HorizMargin", HorizMargin);
    v.boolean("Inverted", Inverted);
    v.u8("LegendStyle", LegendStyle, &ChartLegendStyle::names);
    v.boolean("ResizeChart", ResizeChart);
    v.color("ShadowColor", ShadowColor);
    v.i32("ShadowSize", ShadowSize);
    v.u8("TextStyle", TextStyle, &ChartLegendTextStyle::names);
    v.i32("TopPos", TopPos);
    v.boolean("Visible", Visible);
}

// Title and foot differ only in font: a Title gets blue with style 0 and a Foot gets red italic,
// while all other members keep their in-class defaults.
ChartTitleBlock::ChartTitleBlock(Place place) {
    Font.Color = place == Title ? kTitleBlue : kFootRed;
    Font.Style = place == Title ? 0 : kItalic;
}

void ChartTitleBlock::fields(FieldVisitor& v) {
    v.boolean("Transparent", Transparent);
    v.boolean("AdjustFrame", AdjustFrame);
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    visitBrush<"Brush">(v, Brush);
    v.color("Color", Color);
    v.font("Font", Font);
    visitPen<"Frame">(v, Frame);
    v.lines("Text", Text);
    v.boolean("Visible", Visible);
    // The shadow is visited after Visible under its own dotted names, not through a nested helper.
    v.i32("Shadow.Size", ShadowSize);
    v.color("Shadow.Color", ShadowColor);
}

void ChartWallBlock::fields(FieldVisitor& v) {
    v.boolean("Transparent", Transparent);
    visitBrush<"Brush">(v, Brush);
    v.color("Color", Color);
    v.i32("Size", Size);
    v.boolean("Dark3D", Dark3D);
    visitPen<"Pen">(v, Pen);
}

// Title.Angle, Title.Caption and Title.Font are spelled out in full while TitleSize is a flat
// name, and the last two fields, LabelsMultiLine and EndPosition, come after Visible.
void ChartAxisBlock::fields(FieldVisitor& v) {
    v.boolean("Automatic", Automatic);
    v.boolean("AutomaticMaximum", AutomaticMaximum);
    v.boolean("AutomaticMinimum", AutomaticMinimum);
    visitPen<"AxisLine">(v, AxisLine);
    v.string("AxisValuesFormat", AxisValuesFormat);
    v.string("DateTimeFormat", DateTimeFormat);
    v.boolean("ExactDateTime", ExactDateTime);
    visitPen<"Grid">(v, Grid);
    v.f64("Increment", Increment);
    v.boolean("Inverted", Inverted);
    v.boolean("Labels", Labels);
    v.i32("LabelsAngle", LabelsAngle);
    v.boolean("GridCentered", GridCentered);
    v.f64("PositionPercent", PositionPercent);
    v.font("LabelsFont", LabelsFont);
    v.boolean("LabelsOnAxis", LabelsOnAxis);
    v.i32("LabelsSeparation", LabelsSeparation);
    v.i32("LabelsSize", LabelsSize);
    v.u8("LabelStyle", LabelStyle, &ChartAxisLabelStyle::names);
    v.boolean("Logarithmic", Logarithmic);
    v.f64("Maximum", Maximum);
    v.f64("Minimum", Minimum);
    v.i32("MinorTickCount", MinorTickCount);
    v.i32("MinorTickLength", MinorTickLength);
    visitPen<"MinorTicks">(v, MinorTicks);
    visitPen<"MinorGrid">(v, MinorGrid);
    v.f64("StartPosition", StartPosition);
    v.boolean("RoundFirstLabel", RoundFirstLabel);
    v.i32("TickInnerLength", TickInnerLength);
    v.i32("TickLength", TickLength);
    v.boolean("TickOnLabelsOnly", TickOnLabelsOnly);
    visitPen<"Ticks">(v, Ticks);
    visitPen<"TicksInner">(v, TicksInner);
    v.i32("Title.Angle", TitleAngle);
    v.string("Title.Caption", TitleCaption);
    v.font("Title.Font", TitleFont);
    v.i32("TitleSize", TitleSize);
    v.boolean("Visible", Visible);
    v.boolean("LabelsMultiLine", LabelsMultiLine);
    v.f64("EndPosition", EndPosition);
}

} // namespace dovetrel
