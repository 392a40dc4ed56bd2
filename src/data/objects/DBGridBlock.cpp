/*
 * Lists the stored fields of a data grid and of each of its customised columns to a FieldVisitor
 * in a fixed order, naming enumerated bytes through shared tables. The grid's Columns come last,
 * as a run of records that are each visited through DBGridColumnBlock::fields.
 */
#include "data/objects/DBGridBlock.h"

#include "data/objects/DataRecordBlocks.h"

namespace dovetrel {

namespace {

// This is the smallest stored size of one column, summed term by term in the order
// DBGridColumnBlock::fields visits. Each bool and u8 counts 1 byte, each colour and i32 counts 4,
// and the PickList term uses kMinStringBytes.
constexpr qint64 kMinColumnBytes = 1 + 4 + 4 + data::kMinStringBytes + data::kMinFontBytes +
                                   data::kMinStringBytes + 1 + 4 + 1 + data::kMinStringBytes + 4 +
                                   data::kMinFontBytes;

} // namespace

// Keep this order and kMinColumnBytes in step. A field added here needs its minimum size added
// there.
void DBGridColumnBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &data::kAlignmentNames);
    v.color("Color", Color);
    v.i32("DropDownRows", DropDownRows);
    v.string("FieldName", FieldName);
    v.font("Font", Font);
    v.lines("PickList", PickList);
    v.boolean("ReadOnly", ReadOnly);
    v.i32("Width", Width);
    v.u8("TitleAlignment", TitleAlignment, &data::kAlignmentNames);
    v.string("TitleCaption", TitleCaption);
    v.color("TitleColor", TitleColor);
    v.font("TitleFont", TitleFont);
}

void DBGridBlock::fields(FieldVisitor& v) {
    v.i32("WebRowLimit", WebRowLimit);
    v.color("WebRowCurrentColor", WebRowCurrentColor);
    v.color("WebRowAlternateColor", WebRowAlternateColor);
    v.color("WebRollOverColor", WebRollOverColor);
    v.boolean("WebRowClick", WebRowClick);
    v.boolean("WebFromStart", WebFromStart);
    v.boolean("WebUseFrame", WebUseFrame);
    v.boolean("WebUseSize", WebUseSize);
    v.boolean("WebGridLines", WebGridLines);
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.color("Color", Color);
    v.string("DataSetName", DataSetName);
    v.color("FixedColor", FixedColor);
    v.font("Font", Font);
    v.i16("Options", Options);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
    v.font("TitleFont", TitleFont);
    v.records("Columns", Columns, kMinColumnBytes);
}

} // namespace dovetrel
