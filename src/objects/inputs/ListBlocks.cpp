/*
 * Each list block hands its fields to a FieldVisitor one call per field, and a visitor meets the
 * fields in the order of these calls. Enumerated fields can also pass a table of their value
 * names.
 */
#include "objects/inputs/ListBlocks.h"

namespace dovetrel {

void ListBoxBlock::fields(FieldVisitor& v) {
    v.lines("Items", Items);
    v.lines("Values", Values);
    v.string("DataSetName", DataSetName);
    v.string("ItemField", ItemField);
    v.string("ValueField", ValueField);
    v.font("Font", Font);
    v.boolean("MultiSelect", MultiSelect);
    v.i32("ItemIndex", ItemIndex);
    v.color("Color", Color);
    // BorderStyle passes InputBorder's name table. ColorBoxBlock's Style is a bit set and is
    // visited without one.
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.boolean("TabStop", TabStop);
}

// These are the list box's fields without MultiSelect and BorderStyle, with DropDownCount visited
// just before ItemIndex.
void ComboBoxBlock::fields(FieldVisitor& v) {
    v.lines("Items", Items);
    v.lines("Values", Values);
    v.string("DataSetName", DataSetName);
    v.string("ItemField", ItemField);
    v.string("ValueField", ValueField);
    v.font("Font", Font);
    v.i32("DropDownCount", DropDownCount);
    v.i32("ItemIndex", ItemIndex);
    v.color("Color", Color);
    v.boolean("TabStop", TabStop);
}

void ColorBoxBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.i32("DropDownCount", DropDownCount);
    v.font("Font", Font);
    v.i32("ItemHeight", ItemHeight);
    v.color("Selected", Selected);
    v.u8("Style", Style);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
