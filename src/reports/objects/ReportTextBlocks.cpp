/*
 * Lists the stored fields of each report text block to a FieldVisitor. Each fields method calls
 * the visitor once per field in a fixed order, which is the stream order. Alignment and
 * system-data bytes are tied to their name lists, and the frame is expanded inline by visitFrame.
 */
#include "reports/objects/ReportTextBlocks.h"

namespace dovetrel {

// Seven data sources, with qrsTime (0) as the default Data.
const EnumNames ReportSystemData::names{{"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber",
                                         "qrsReportTitle", "qrsDetailCount", "qrsDetailNo"}};

// Caption comes between the sizing flags and the colour; WordWrap is last.
void RepLabelBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AlignToBand", AlignToBand);
    v.boolean("AutoSize", AutoSize);
    v.boolean("AutoStretch", AutoStretch);
    v.string("Caption", Caption);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.boolean("Transparent", Transparent);
    v.boolean("WordWrap", WordWrap);
}

// Caption is visited before DataField and Mask, matching the stream order.
void RepDBTextBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AlignToBand", AlignToBand);
    v.boolean("AutoSize", AutoSize);
    v.boolean("AutoStretch", AutoStretch);
    v.string("Caption", Caption);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.string("Mask", Mask);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.boolean("Transparent", Transparent);
    v.boolean("WordWrap", WordWrap);
}

// DataSetName and DataFieldName come first here, unlike in the label and the data text.
void RepExprBlock::fields(FieldVisitor& v) {
    v.string("DataSetName", DataSetName);
    v.string("DataFieldName", DataFieldName);
    v.string("Mask", Mask);
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AlignToBand", AlignToBand);
    v.boolean("AutoSize", AutoSize);
    v.boolean("AutoStretch", AutoStretch);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.boolean("Transparent", Transparent);
    v.boolean("WordWrap", WordWrap);
}

// There is no AutoStretch or WordWrap, and Text comes after the frame.
void RepSysDataBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AlignToBand", AlignToBand);
    v.boolean("AutoSize", AutoSize);
    v.u8("Data", Data, &ReportSystemData::names);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.string("Text", Text);
    v.boolean("Transparent", Transparent);
}

// Lines is a string list, visited with lines rather than string.
void RepMemoBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AlignToBand", AlignToBand);
    v.boolean("AutoSize", AutoSize);
    v.boolean("AutoStretch", AutoStretch);
    v.lines("Lines", Lines);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.boolean("Transparent", Transparent);
    v.boolean("WordWrap", WordWrap);
}

// The document bytes come first. Rich texts store no AlignToBand, AutoSize, Transparent or
// WordWrap.
void RepRichTextBlock::fields(FieldVisitor& v) {
    v.bytes("Document", Document);
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AutoStretch", AutoStretch);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
}

// Same layout as the rich text, but with the dataset and field in place of the document.
void RepDBRichTextBlock::fields(FieldVisitor& v) {
    v.string("DataSetName", DataSetName);
    v.string("DataField", DataField);
    v.u8("Alignment", Alignment, &ReportAlignment::names);
    v.boolean("AutoStretch", AutoStretch);
    v.color("Color", Color);
    v.font("Font", Font);
    visitFrame(v, Frame);
}

} // namespace dovetrel
