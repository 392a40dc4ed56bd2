/*
 * Names the series enumerations and lists the fields that each series sub-block hands to a
 * FieldVisitor. A series entry holds its type sub-block in a variant whose index is the stored
 * type byte. ChartSeriesEntry::fields visits that byte first; when the byte comes back different,
 * it replaces the variant with a fresh default block of the new type before the type block is
 * visited, so the block's fields land in the right kind. The two bar kinds share one visit routine
 * that differs only in CustomBarWidth.
 */
#include "reports/charts/ChartSeriesBlocks.h"

#include "model/Messages.h"
#include "model/Routine.h"

namespace dovetrel {

// Both lists follow their enums in ChartSeriesBlocks.h; kSeriesTypeNames also follows the
// variant's alternative order, since the type byte is the variant index.
const EnumNames kSeriesTypeNames{{"stLine", "stBar", "stHBar", "stArea", "stPoint", "stPie"}};
const EnumNames kDataSourceTypeNames{{"dstDataSet", "dstDataString", "dstSingleRecord", "dstCalculated"}};
const EnumNames SeriesPointerStyle::names{{"psRectangle", "psCircle", "psTriangle", "psDownTriangle",
                                           "psCross", "psDiagCross", "psStar", "psDiamond", "psSmallDot"}};
const EnumNames SeriesMarksStyle::names{{"smsValue", "smsPercent", "smsLabel", "smsLabelPercent",
                                         "smsLabelValue", "smsLegend", "smsPercentTotal",
                                         "smsLabelPercentTotal", "smsXValue"}};
const EnumNames SeriesHorizAxis::names{{"aTopAxis", "aBottomAxis", "aBothHorizAxis"}};
const EnumNames SeriesVertAxis::names{{"aLeftAxis", "aRightAxis", "aBothVertAxis"}};
const EnumNames ValueListOrder::names{{"loNone", "loAscending", "loDescending"}};
const EnumNames AreaMultiArea::names{{"maNone", "maStacked", "maStacked100"}};
const EnumNames BarSeriesStyle::names{
    {"bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder", "bsEllipse", "bsArrow", "bsRectGradient"}};
const EnumNames BarMultiBar::names{{"mbNone", "mbSide", "mbStacked", "mbStacked100"}};
const EnumNames PieOtherSlice::names{{"poNone", "poBelowPercent", "poBelowValue"}};

namespace {

// Shared by line, area and point series; the "Pointer." prefix is written into each name, while
// the brush and pen go through the nested helpers.
void visitPointer(FieldVisitor& v, SeriesPointer& p) {
    visitBrush<"Pointer.Brush">(v, p.Brush);
    v.boolean("Pointer.Draw3D", p.Draw3D);
    v.boolean("Pointer.Dark3D", p.Dark3D);
    v.i32("Pointer.HorizSize", p.HorizSize);
    v.boolean("Pointer.InflateMargins", p.InflateMargins);
    visitPen<"Pointer.Pen">(v, p.Pen);
    v.u8("Pointer.Style", p.Style, &SeriesPointerStyle::names);
    v.i32("Pointer.VertSize", p.VertSize);
    v.boolean("Pointer.Visible", p.Visible);
}

void visitMarks(FieldVisitor& v, SeriesMarks& m) {
    visitPen<"Marks.Arrow">(v, m.ArrowPen);
    v.i32("Marks.ArrowLength", m.ArrowLength);
    v.color("Marks.BackColor", m.BackColor);
    v.boolean("Marks.Clip", m.Clip);
    v.font("Marks.Font", m.Font);
    visitPen<"Marks.Frame">(v, m.Frame);
    v.u8("Marks.Style", m.Style, &SeriesMarksStyle::names);
    v.boolean("Marks.Transparent", m.Transparent);
    v.boolean("Marks.Visible", m.Visible);
}

// Used for XValues and YValues, whose Name members the SeriesCommonBlock constructor sets to X and
// Y.
template <FieldNamePart Name> void visitValueList(FieldVisitor& v, SeriesValueList& list) {
    v.boolean(nestedName<Name, "DateTime">(), list.DateTime);
    v.string(nestedName<Name, "Name">(), list.Name);
    v.u8(nestedName<Name, "Order">(), list.Order, &ValueListOrder::names);
    v.string(nestedName<Name, "ValueSource">(), list.ValueSource);
}

// Alternative I of the type variant, default-constructed.
template <std::size_t... I> SeriesTypeBlock freshTypeBlock(std::size_t index, std::index_sequence<I...>) {
    // Starts as the first alternative, a line block, and stays that way if index matches no I.
    SeriesTypeBlock block;
    ((index == I ? (void)block.emplace<I>() : (void)0), ...);
    return block;
}

} // namespace

void LineSeriesBlock::fields(FieldVisitor& v) {
    v.u8("LineBrush.Style", LineBrushStyle, &ReportBrushStyle::names);
    visitPen<"LinePen">(v, LinePen);
    v.boolean("Dark3D", Dark3D);
    v.boolean("InvertedStairs", InvertedStairs);
    v.boolean("Stairs", Stairs);
    visitPointer(v, Pointer);
}

void AreaSeriesBlock::fields(FieldVisitor& v) {
    v.u8("AreaBrush.Style", AreaBrushStyle, &ReportBrushStyle::names);
    v.color("AreaColor", AreaColor);
    visitPen<"AreaLinesPen">(v, AreaLinesPen);
    v.boolean("DrawArea", DrawArea);
    visitPen<"LinePen">(v, LinePen);
    v.boolean("InvertedStairs", InvertedStairs);
    v.u8("MultiArea", MultiArea, &AreaMultiArea::names);
    v.boolean("Stairs", Stairs);
    visitPointer(v, Pointer);
}

void PointSeriesBlock::fields(FieldVisitor& v) {
    visitPointer(v, Pointer);
}

// CustomBarWidth is visited between BarWidthPercent and Dark3D only when the pointer is non-null:
// vertical bars pass their member, while horizontal bars pass nullptr and so have no such field.
void BarSeriesFields::visitFields(FieldVisitor& v, int32_t* customBarWidth) {
    v.boolean("AutoMarkPosition", AutoMarkPosition);
    visitBrush<"BarBrush">(v, BarBrush);
    visitPen<"BarPen">(v, BarPen);
    v.u8("BarStyle", BarStyle, &BarSeriesStyle::names);
    v.i32("BarWidthPercent", BarWidthPercent);
    if (customBarWidth) v.i32("CustomBarWidth", *customBarWidth);
    v.boolean("Dark3D", Dark3D);
    v.u8("MultiBar", MultiBar, &BarMultiBar::names);
    v.i32("OffsetPercent", OffsetPercent);
    v.boolean("SideMargins", SideMargins);
    v.boolean("UseYOrigin", UseYOrigin);
    v.f64("YOrigin", YOrigin);
}

void PieSeriesBlock::fields(FieldVisitor& v) {
    v.boolean("Dark3D", Dark3D);
    v.i32("ExplodeBiggest", ExplodeBiggest);
    visitPen<"PiePen">(v, PiePen);
    v.u8("OtherSlice.Style", OtherSliceStyle, &PieOtherSlice::names);
    v.string("OtherSlice.Text", OtherSliceText);
    v.f64("OtherSlice.Value", OtherSliceValue);
    v.boolean("UsePatterns", UsePatterns);
    v.boolean("Circled", Circled);
    v.i32("CustomXRadius", CustomXRadius);
    v.i32("CustomYRadius", CustomYRadius);
    v.i32("RotationAngle", RotationAngle);
}

// X values default to ascending order, while Y values keep the loNone default.
SeriesCommonBlock::SeriesCommonBlock() {
    XValues.Name = QStringLiteral("X");
    XValues.Order = ValueListOrder::loAscending;
    YValues.Name = QStringLiteral("Y");
}

void SeriesCommonBlock::fields(FieldVisitor& v) {
    v.boolean("Active", Active);
    v.boolean("ColorEachPoint", ColorEachPoint);
    v.string("ColorSource", ColorSource);
    v.i16("Cursor", Cursor);
    v.u8("HorizAxis", HorizAxis, &SeriesHorizAxis::names);
    visitMarks(v, Marks);
    v.string("PercentFormat", PercentFormat);
    v.color("SeriesColor", SeriesColor);
    v.boolean("ShowInLegend", ShowInLegend);
    v.string("Title", Title);
    v.string("ValueFormat", ValueFormat);
    v.u8("VertAxis", VertAxis, &SeriesVertAxis::names);
    v.string("XLabelsSource", XLabelsSource);
    visitValueList<"XValues">(v, XValues);
    visitValueList<"YValues">(v, YValues);
}

// Builds a default block of the chosen type and assigns it over the variant, so every setting of
// the old type block is lost, even when the type is unchanged.
void ChartSeriesEntry::setSeriesType(TSeriesType type) {
    TypeBlock = freshTypeBlock(type, std::make_index_sequence<std::variant_size_v<SeriesTypeBlock>>{});
}

// Returns the active alternative through its SubBlock base, so callers can visit it without
// knowing the series type.
SubBlock& ChartSeriesEntry::typeBlock() {
    return std::visit([](SubBlock& b) -> SubBlock& { return b; }, TypeBlock);
}

void ChartSeriesEntry::fields(FieldVisitor& v) {
    // The type is visited through a local copy so that a changed byte can be checked before the
    // variant is touched; an unchanged byte keeps the existing type block and its values.
    uint8_t type = seriesType();
    v.u8("SeriesType", type, &kSeriesTypeNames);
    if (type != seriesType()) {
        // Bytes above stPie name no alternative, so the record is refused instead of a block being
        // built: a byte of 6 throws, while 5 makes a pie block.
        if (type > stPie) {
            throw RecordRefused{QStringLiteral("Failed to create chart series!")};
        }
        setSeriesType(TSeriesType(type));
    }
    // The data source fields sit between the type byte and the two sub-blocks, and the type block
    // is visited before Common.
    v.string("DataSetName", DataSetName);
    v.string("DataString", DataString);
    v.string("DataFileName", DataFileName);
    v.u8("DataSourceType", DataSourceType, &kDataSourceTypeNames);
    v.sub("TypeBlock", typeBlock());
    v.sub("Common", Common);
}

} // namespace dovetrel
