/*
 * Supplies the current local time in the stored day-number form, and lists the date-time picker's
 * and calendar's stored fields to a field visitor in a fixed order, with the enum name tables for
 * the picker's format, mode and kind.
 */
#include "objects/inputs/DateBlocks.h"

#include <QDateTime>

namespace dovetrel {

static const EnumNames kDateFormatNames{{"dfShort", "dfLong"}};
static const EnumNames kDateModeNames{{"dmComboBox", "dmUpDown"}};
static const EnumNames kDateTimeKindNames{{"dtkDate", "dtkTime"}};

static constexpr double kMsecsPerDay = 24.0 * 60 * 60 * 1000;

static double dayNumber(const QDate& date) {
    // E.g. 1 January 1900 gives 2; earlier dates give negative numbers.
    return double(QDate(1899, 12, 30).daysTo(date));
}

double nowAsDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    // The time of day is added as a fraction of a day; noon on 1 January 1900 gives 2.5.
    return dayNumber(now.date()) + now.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

double todayAsDateTime() {
    return dayNumber(QDate::currentDate());
}

void DateTimePickerBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.u8("DateFormat", DateFormat, &kDateFormatNames);
    v.u8("DateMode", DateMode, &kDateModeNames);
    v.font("Font", Font);
    v.string("Format", Format);
    v.u8("Kind", Kind, &kDateTimeKindNames);
    v.boolean("SetNow", SetNow);
    v.dateTime("DateTime", DateTime);
    v.string("ValueFormat", ValueFormat);
}

void DateTimePickerBlock::initNew(const QString&) {
    // A new picker starts at the moment it is made.
    DateTime = nowAsDateTime();
}

void MonthCalendarBlock::fields(FieldVisitor& v) {
    v.dateTime("Date", Date);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
