/*
 * Defines the names of the scroll text's byte-coded choices and hands each stored field of the
 * scroll text block to a FieldVisitor in a fixed order. Byte fields are read through their name
 * tables, and the text effect goes as a sub-record.
 */
#include "objects/effects/ScrollTextBlock.h"

namespace dovetrel {

// The names are listed in value order, so a stored byte picks the name at that index.
const EnumNames kBackgroundModeNames{{"bmTiled", "bmStretched", "bmCenter", "bmNormal"}};
const EnumNames kLabelEffectNames{{"leOnlyALine", "leUntilNextLabel"}};
const EnumNames kQualityNames{{"aqHigh", "aqNormal", "aqLow", "aqNone"}};

void ScrollTextBlock::fields(FieldVisitor& v) {
    v.boolean("Active", Active);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.color("BackColor", BackColor);
    v.picture("BackgroundPicture", BackgroundPicture);
    v.u8("BackgroundMode", BackgroundMode, &kBackgroundModeNames);
    v.boolean("Fade", Fade);
    v.i32("FadeHeight", FadeHeight);
    v.font("Font", Font);
    v.sub("TextEffect", TextEffect);
    v.i32("HeadSpace", HeadSpace);
    v.u8("LabelEffect", LabelEffect, &kLabelEffectNames);
    v.lines("Text", Text);
    v.u8("Quality", Quality, &kQualityNames);
    // Here RowPitch is stored as a 16-bit field, unlike the 32-bit one of the text kind.
    v.i16("RowPitch", RowPitch);
    v.i32("TailSpace", TailSpace);
    v.boolean("WordWrap", WordWrap);
    // Each element of the three-byte tail array is stored under its own numbered key.
    v.u8("WordWrapTail1", WordWrapTail[0]);
    v.u8("WordWrapTail2", WordWrapTail[1]);
    v.u8("WordWrapTail3", WordWrapTail[2]);
    v.i32("RepeatCount", RepeatCount);
    v.i32("RepeatDelay", RepeatDelay);
    v.i32("ScrollDelay", ScrollDelay);
    v.i32("ScrollStep", ScrollStep);
}

} // namespace dovetrel
