/*
 * Hands each field of the memo and rich text blocks, under its name, to a field visitor.
 * Byte-sized choices also get the name table of their enum. The visitor sees the fields in the
 * order they are listed here.
 */
#include "objects/inputs/MemoBlocks.h"

namespace dovetrel {

void MemoBlock::fields(FieldVisitor& v) {
    v.boolean("ReadOnly", ReadOnly);
    v.lines("Lines", Lines);
    v.font("Font", Font);
    // Alignment, ScrollBars and BorderStyle are stored as bytes, so each passes the table that
    // names its values.
    v.u8("Alignment", Alignment, &InputAlignment::names);
    v.boolean("WordWrap", WordWrap);
    v.u8("ScrollBars", ScrollBars, &InputScrollBars::names);
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.boolean("TabStop", TabStop);
}

void RichTextBlock::fields(FieldVisitor& v) {
    // Document is passed as raw bytes, with no text conversion.
    v.bytes("Document", Document);
    v.font("Font", Font);
    v.u8("Alignment", Alignment, &InputAlignment::names);
    v.boolean("WordWrap", WordWrap);
    v.boolean("PlainText", PlainText);
    v.u8("ScrollBars", ScrollBars, &InputScrollBars::names);
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
