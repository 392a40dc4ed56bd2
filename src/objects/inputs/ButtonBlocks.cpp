/*
 * Lists the stored fields of the push button, check box and radio button blocks to a field
 * visitor, in a fixed order per kind. Enumerated fields are passed with their name tables so the
 * visitor can map numbers to names. The check box's states have a table local to this file; the
 * alignments use the shared check alignment names.
 */
#include "objects/inputs/ButtonBlocks.h"

namespace dovetrel {

// Names in enum order, so index 0 is cbUnchecked as in TCheckBoxState.
static const EnumNames kCheckBoxStateNames{{"cbUnchecked", "cbChecked", "cbGrayed"}};

void StandardButtonBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.boolean("Cancel", Cancel);
    v.boolean("Default", Default);
    v.boolean("TabStop", TabStop);
    v.boolean("WordWrap", WordWrap);
}

void CheckBoxBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.u8("Alignment", Alignment, &CheckAlignment::names);
    v.boolean("Checked", Checked);
    v.boolean("WordWrap", WordWrap);
    v.color("Color", Color);
    v.boolean("TabStop", TabStop);
    v.boolean("AllowGrayed", AllowGrayed);
    v.u8("State", State, &kCheckBoxStateNames);
    v.string("CheckedValue", CheckedValue);
    v.string("UncheckedValue", UncheckedValue);
    v.string("GrayedValue", GrayedValue);
    v.string("ErrorMessage", ErrorMessage);
    v.string("ErrorCaption", ErrorCaption);
    v.boolean("NeedCheck", NeedCheck);
}

// The radio button has no AllowGrayed, State or GrayedValue; otherwise its order matches the check
// box.
void RadioButtonBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.u8("Alignment", Alignment, &CheckAlignment::names);
    v.boolean("Checked", Checked);
    v.boolean("WordWrap", WordWrap);
    v.color("Color", Color);
    v.boolean("TabStop", TabStop);
    v.string("CheckedValue", CheckedValue);
    v.string("UncheckedValue", UncheckedValue);
    v.string("ErrorMessage", ErrorMessage);
    v.string("ErrorCaption", ErrorCaption);
    v.boolean("NeedCheck", NeedCheck);
}

} // namespace dovetrel
