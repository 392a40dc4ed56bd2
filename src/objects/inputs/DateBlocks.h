// otDateTimePicker and otMonthCalendar. Date-times are days since
// 30 December 1899, the fraction being the time of day.
#pragma once

#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

// The local date and time now, and today at midnight, as stored date-times.
double nowAsDateTime();
double todayAsDateTime();

struct DateTimePickerBlock final : KindBlock<otDateTimePicker> {
    enum TDTDateFormat : uint8_t { dfShort, dfLong };
    enum TDTDateMode : uint8_t { dmComboBox, dmUpDown };
    enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

    TColor Color = clWindow;
    uint8_t DateFormat = dfShort;
    uint8_t DateMode = dmComboBox;
    TFontData Font;
    QString Format; // custom display format; empty: the date format's own
    uint8_t Kind = dtkDate;
    // When set, the picker shows the time of loading once the whole block is
    // read; DateTime is read all the same.
    bool SetNow = false;
    double DateTime = 0;
    QString ValueFormat;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override;
};

struct MonthCalendarBlock final : KindBlock<otMonthCalendar> {
    // A new calendar shows the day it was made.
    double Date = todayAsDateTime();
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
