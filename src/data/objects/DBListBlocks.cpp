/*
 * Lists the stored fields of the five data-bound list kinds to a FieldVisitor, with each fields()
 * method visiting its block's members in a fixed order. Enumerated bytes get name tables: the
 * shared border-style names, plus two local tables for the combo box style and the lookup combo's
 * drop-down alignment.
 */
#include "data/objects/DBListBlocks.h"

namespace dovetrel {

namespace {

// Names go by position: entry n names TComboBoxStyle value n, so this list follows the enum's
// order. DBComboBoxBlock defaults to csDropDownList, which is entry 2.
const EnumNames kComboBoxStyleNames{
    {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};
// Entry n names TDropDownAlign value n. Only the lookup combo box uses this table.
const EnumNames kDropDownAlignNames{{"daLeft", "daRight", "daCenter"}};

} // namespace

void DBListBoxBlock::fields(FieldVisitor& v) {
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.lines("Items", Items);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
}

void DBComboBoxBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.i32("DropDownCount", DropDownCount);
    v.font("Font", Font);
    v.lines("Items", Items);
    v.boolean("ReadOnly", ReadOnly);
    v.u8("Style", Style, &kComboBoxStyleNames);
    v.boolean("TabStop", TabStop);
}

// Items and Values are visited as two separate line lists, with Values last.
void DBRadioGroupBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.lines("Items", Items);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
    v.lines("Values", Values);
}

void DBLookupListBoxBlock::fields(FieldVisitor& v) {
    v.u8("BorderStyle", BorderStyle, &data::kBorderStyleNames);
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.string("KeyField", KeyField);
    v.string("ListField", ListField);
    v.i32("ListFieldIndex", ListFieldIndex);
    v.string("ListDataSetName", ListDataSetName);
    v.i16("NullValueKey", NullValueKey);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
}

// This matches the lookup list box, except that it has no BorderStyle and visits its three
// drop-down fields between DataSetName and Font.
void DBLookupComboBoxBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.string("DataField", DataField);
    v.string("DataSetName", DataSetName);
    v.u8("DropDownAlign", DropDownAlign, &kDropDownAlignNames);
    v.i32("DropDownRows", DropDownRows);
    v.i32("DropDownWidth", DropDownWidth);
    v.font("Font", Font);
    v.string("KeyField", KeyField);
    v.string("ListField", ListField);
    v.i32("ListFieldIndex", ListFieldIndex);
    v.string("ListDataSetName", ListDataSetName);
    v.i16("NullValueKey", NullValueKey);
    v.boolean("ReadOnly", ReadOnly);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
