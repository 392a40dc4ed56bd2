// Display formats of numeric and date-time fields ("#,##0.##",
// "mm/dd/yyyy hh:nn:ss") and the date-time serial numbers (days since
// 30 December 1899, the time as the fraction) that calculated fields store.
#pragma once

#include <QDateTime>
#include <QString>

namespace dovetrel::data {

// Sections "positive;negative;zero"; '0' a digit always shown, '#' a digit
// shown when significant, '.' the decimal point, ',' (in the integer part)
// thousands separators, "E+"/"E-" scientific notation, quoted text literal.
// An empty format gives FloatToStr.
QString FormatFloat(const QString& format, double value);

// The shortest text that reads back as the same number (15 significant
// digits), with the decimal point of the system's number settings.
QString FloatToStr(double value);

// The date-time formatter of the actions, for fields that hold a QDateTime.
QString FormatDateTime(const QString& format, const QDateTime& value);

// An invalid date-time, or one outside years 1 to 9999, is 0.
double DateTimeToSerial(const QDateTime& value);
QDateTime SerialToDateTime(double serial);

// Rounds half to the even neighbour at `decimals` places.
double RoundHalfEven(double value, int decimals);

} // namespace dovetrel::data
