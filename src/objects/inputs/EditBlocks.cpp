/*
 * Hands each stored field of the plain, mask and spin edits to a FieldVisitor by name, with the
 * enum fields tied to their name lists. The order of the calls is the order in which the visitor
 * meets the fields, and that order differs between kinds.
 */
#include "objects/inputs/EditBlocks.h"

namespace dovetrel {

void EditBoxFields::editBoxFields(FieldVisitor& v) {
    v.string("Text", Text);
    v.font("Font", Font);
    v.boolean("AutoSize", AutoSize);
    v.u8("CharCase", CharCase, &InputCharCase::names);
    v.i16("PasswordChar", PasswordChar);
    v.i32("MaxLength", MaxLength);
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.boolean("TabStop", TabStop);
}

void EditBlock::fields(FieldVisitor& v) {
    editBoxFields(v);
    v.i32("AllowRetry", AllowRetry);
    v.string("ErrorMessage", ErrorMessage);
    v.string("ErrorCaption", ErrorCaption);
    v.string("CanNotRetryMessage", CanNotRetryMessage);
    v.string("CanNotRetryCaption", CanNotRetryCaption);
    v.string("AccurateText", AccurateText);
}

// The mask comes before the shared fields here, while the other two kinds add their own fields
// after them.
void MaskEditBlock::fields(FieldVisitor& v) {
    v.string("EditMask", EditMask);
    editBoxFields(v);
}

void SpinEditBlock::fields(FieldVisitor& v) {
    editBoxFields(v);
    v.i32("Value", Value);
    v.i32("MaxValue", MaxValue);
    v.i32("MinValue", MinValue);
}

} // namespace dovetrel
