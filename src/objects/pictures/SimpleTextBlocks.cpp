/*
 * Lists the stored fields of the label and multiline text blocks to a field visitor, and fills a
 * new block from the name it is created with. A new label also records the current local time as a
 * day count with a fraction. The multiline text's animation settings are visited before its text
 * and only from version 1 on.
 */
#include "objects/pictures/SimpleTextBlocks.h"

#include <QDateTime>

namespace dovetrel {

namespace {

// The local time as days since 30 December 1899.
double nowAsDateTime() {
    // The result is whole days from the epoch to today plus the part of today already gone. For
    // example, noon one day after the epoch gives 1 + 43200000 / 86400000 = 1.5.
    const QDateTime now = QDateTime::currentDateTime();
    return double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

void SimpleTextBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.u8("Layout", Layout, &kTextLayoutNames);
    v.color("Color", Color);
    v.boolean("Transparent", Transparent);
    v.string("StringValue", StringValue);
    v.i32("IntegerValue", IntegerValue);
    v.f64("FloatValue", FloatValue);
    v.dateTime("DateTimeValue", DateTimeValue);
    v.boolean("BooleanValue", BooleanValue);
    v.color("ColorValue", ColorValue);
}

void SimpleTextBlock::initNew(const QString& name) {
    // The label starts out showing the name it was created with.
    Caption = name;
    DateTimeValue = nowAsDateTime();
}

void MultilineTextBlock::fields(FieldVisitor& v) {
    // When v.since(1) is false, these fields are skipped and keep their defaults, such as
    // AnimDelay 2000 and AnimRepeatCount 0.
    if (v.since(1)) {
        v.boolean("AnimActive", AnimActive);
        v.i32("AnimStyle", AnimStyle);
        v.i32("AnimStep", AnimStep);
        v.i32("AnimInterval", AnimInterval);
        v.i32("AnimDelay", AnimDelay);
        v.boolean("AnimFromBottom", AnimFromBottom);
        v.i32("AnimRepeatCount", AnimRepeatCount);
    }
    v.string("Text", Text);
    v.font("Font", Font);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.u8("Layout", Layout, &kTextLayoutNames);
    v.color("Color", Color);
    v.boolean("Transparent", Transparent);
}

} // namespace dovetrel
