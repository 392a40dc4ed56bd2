// Date-times as actions see them: days since 30 December 1899 with the time
// of day as the fraction. Their texts follow the user's locale (short date,
// long time) and format strings use the date-time letters users of the
// product write: d m y h n s z t c, am/pm, quoted literals.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace dovetrel {

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// The parts of a date-time, rounded to the millisecond. A negative value
// counts its days back from the epoch; its fraction is still the time of day.
DateTimeParts DecodeDateTime(double value);
// Nothing when a part is out of range (month 13, 30 February, hour 24).
std::optional<double> EncodeDateTime(const DateTimeParts& parts);

// The locale's formats in the letters above. A locale that writes months as
// words in its short date (the C locale) uses year-month-day digits instead,
// so that dates written as text read back.
struct DateTimeFormats {
    QString shortDate;
    QString longDate;
    QString shortTime;
    QString longTime;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString am, pm;
    static DateTimeFormats current();
};

// "c": the short date, then the long time when the time of day is not
// midnight. A value without a day (a bare time, a random fraction) shows
// its time only.
QString DateTimeToStr(double value);
QString DateToStr(double value);
QString TimeToStr(double value);
// Letters in either case: d dd the day, ddd dddd its name, ddddd dddddd the
// short and long date; m mm the month (minutes right after an hour), mmm
// mmmm its name; yy, or yyyy for three or more; h hh, n nn, s ss, z zzz; t tt
// the short and long time; c. "am/pm" and "a/p" make the hour before them a
// 12-hour one and show in the case written; "ampm" shows the locale's texts;
// "/" and ":" are the locale's separators; quoted text shows as is, and so
// does any other character. An empty format is "c".
QString FormatDateTime(const QString& format, double value);

// Reads a date, a time, or a date followed by a time in the locale's order;
// year-month-day digits are always understood.
std::optional<double> TryStrToDateTime(const QString& text);

} // namespace dovetrel
