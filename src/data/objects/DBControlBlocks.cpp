/*
 * Declares the name tables for the data-bound control blocks' enumerated properties and has each
 * block hand its properties to a FieldVisitor. Every fields() call visits one member per property
 * under a fixed property name, in the order written; a u8 field gets a names table whose position
 * n is the name of value n. Navigator buttons are visited as a plain 16-bit bit set, with no names
 * table.
 */
#include "data/objects/DBControlBlocks.h"

namespace dovetrel {

// Shared through the data namespace with other blocks; the positions follow TAlignment and
// TBorderStyle.
const EnumNames data::kAlignmentNames{{"taLeftJustify", "taRightJustify", "taCenter"}};
const EnumNames data::kBorderStyleNames{{"bsNone", "bsSingle"}};

namespace {

// Holds only the first two alignment names, because a check box takes only left and right.
const EnumNames kLeftRightNames{{"taLeftJustify", "taRightJustify"}};
const EnumNames kCharCaseNames{{"ecNormal", "ecUpperCase", "ecLowerCase"}};
// Positions follow TScrollStyle, used by the memo and rich text blocks' ScrollBars.
const EnumNames kScrollStyleNames{{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

} // namespace

void DBNavigatorBlock::fields(FieldVisitor& v) {
    v.boolean("ConfirmDelete", ConfirmDelete);
    v.string("DataSetName", DataSetName);
    v.lines("Hints", Hints);
    v.boolean("TabStop", TabStop);
    // Visited as a number without names: bit n set shows TNavigateBtn n, and the default sets all
    // ten bits.
    v.i16("VisibleButtons", VisibleButtons);
}

void DBTextBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &data::kAlignmentNames);
    v.boolean("AutoSize", AutoSize);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.boolean("Transparent", Transparent);
    v.boolean("WordWrap", WordWrap);
}

void DBEditBlock::fields(FieldVisitor& v) {
    v.boolean("AutoSize", AutoSize);
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    // CharCase is stored as a number and shown through kCharCaseNames, ecNormal to ecLowerCase.
    v.u8("CharCase", CharCase, &kCharCaseNames);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.i32("MaxLength", MaxLength);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
}

void DBMemoBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &data::kAlignmentNames);
    v.boolean("AutoDisplay", AutoDisplay);
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.i32("MaxLength", MaxLength);
    v.boolean("ReadOnly", ReadOnly);
    v.u8("ScrollBars", ScrollBars, &kScrollStyleNames);
    v.boolean("TabStop", TabStop);
    v.boolean("WordWrap", WordWrap);
}

void DBCheckBoxBlock::fields(FieldVisitor& v) {
    // The check box visits its checked and unchecked texts before the other properties, unlike the
    // alphabetical order of the remaining fields.
    v.string("ValueChecked", ValueChecked);
    v.string("ValueUnchecked", ValueUnchecked);
    // Uses the two-name table, so only 0 and 1 have names.
    v.u8("Alignment", Alignment, &kLeftRightNames);
    v.string("Caption", Caption);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
    v.boolean("WordWrap", WordWrap);
}

void DBRichTextBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &data::kAlignmentNames);
    v.boolean("AutoDisplay", AutoDisplay);
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    // The rich text block visits no Font, unlike the other text-showing blocks.
    v.boolean("HideScrollBars", HideScrollBars);
    v.boolean("HideSelection", HideSelection);
    v.boolean("ReadOnly", ReadOnly);
    v.u8("ScrollBars", ScrollBars, &kScrollStyleNames);
    v.boolean("TabStop", TabStop);
    v.boolean("WordWrap", WordWrap);
}

void DBImageBlock::fields(FieldVisitor& v) {
    v.boolean("AutoDisplay", AutoDisplay);
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.boolean("Center", Center);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.boolean("QuickDraw", QuickDraw);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("Stretch", Stretch);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
