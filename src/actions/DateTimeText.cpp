/*
 * Formats and reads date-times held as a double whose whole part counts days from 30 December 1899
 * and whose fraction is the time of day. DateTimeFormats::current converts the system locale's Qt
 * patterns into format letters (m month, n minute, h hour, ampm day half). format walks a format
 * string one letter group at a time, expanding c, t and long d groups into those locale formats.
 * Reading splits the text into a date part, ordered as the short date is, and a time part with an
 * optional day-half suffix, then encodes them back. Each public function reads the locale afresh.
 */
#include "actions/DateTimeText.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace dovetrel {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Day 0 of the double; from this epoch, 1 January 1900 is day 2.
const QDate kEpoch(1899, 12, 30);

// Qt's locale patterns in the letters of format strings: M months, m
// minutes, H 24-hour, AP the day half, t the time zone (dropped).
QString lettersFromQtPattern(const QString& pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Quoted text is copied with its quotes; an unclosed quote runs to the end of the pattern.
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'M') {
            out += u'm';
        } else if (c == u'm') {
            out += u'n';
        } else if (c == u'H') {
            out += u'h';
        } else if (c == u'A' || c == u'a') {
            // AP or ap becomes the single ampm group, which format replaces with the locale's am
            // or pm text.
            if (i + 1 < pattern.size() && (pattern[i + 1] == u'P' || pattern[i + 1] == u'p')) ++i;
            out += QStringLiteral("ampm");
        } else if (c == u't') {
            while (i + 1 < pattern.size() && pattern[i + 1] == u't')
                ++i;
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// The first character that is neither letter, blank nor quote; for "dd.mm.yyyy" that is '.'.
QChar firstSeparator(const QString& pattern, QChar fallback) {
    for (QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c != u'\'') return c;
    return fallback;
}

// padded(7, 2) gives "07"; a value wider than the width is not cut, so padded(2024, 2) gives
// "2024".
QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

bool isTimeOfDayZero(const DateTimeParts& p) {
    return p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0;
}

// Whether an am/pm letter group follows before the next hour letter, which
// makes the hour a 12-hour one.
bool dayHalfFollows(const QString& format, qsizetype from) {
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format[i].toUpper();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(format[i], i + 1);
            if (end < 0) return false;
            i = end;
        } else if (c == u'H') {
            return false;
        } else if (c == u'A') {
            const QString rest = format.mid(i, 5);
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

QString format(const QString& fmt, const DateTimeParts& p, const DateTimeFormats& f, int depth);

QString formatPart(const QString& fmt, const DateTimeParts& p, const DateTimeFormats& f, int depth) {
    // The locale's own formats hold no nested c or t; the bound keeps a
    // strange locale from recursing.
    return depth < 3 ? format(fmt, p, f, depth + 1) : QString();
}

QString format(const QString& fmt, const DateTimeParts& p, const DateTimeFormats& f, int depth) {
    const QLocale locale;
    const QDate date(p.year, p.month, p.day);
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < fmt.size()) {
        const QChar c = fmt[i];
        const QChar uc = c.toUpper();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = fmt.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? fmt.size() : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // count is the run of the same letter in any case, so "MMMM" and "mmmm" are both one group
        // of four.
        qsizetype count = 1;
        while (i + count < fmt.size() && fmt[i + count].toUpper() == uc)
            ++count;
        switch (uc.unicode()) {
        case u'Y':
            // yy gives the last two digits, e.g. 2024 gives "24"; three or more letters give four
            // digits.
            out += count <= 2 ? padded(p.year % 100, 2) : padded(p.year, 4);
            break;
        case u'M':
            // After an hour group, m or mm means minutes, as in "h:mm"; mmm and longer still name
            // the month.
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(p.minute) : padded(p.minute, 2);
            } else if (count == 1) {
                out += QString::number(p.month);
            } else if (count == 2) {
                out += padded(p.month, 2);
            } else {
                out += locale.monthName(p.month, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            }
            break;
        case u'D':
            if (count == 1) {
                out += QString::number(p.day);
            } else if (count == 2) {
                out += padded(p.day, 2);
            } else if (count <= 4) {
                out +=
                    locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            } else {
                out += formatPart(count == 5 ? f.shortDate : f.longDate, p, f, depth);
            }
            break;
        case u'H': {
            int hour = p.hour;
            // With an am/pm group ahead, the hour runs 1 to 12: hour 0 shows as 12 and 13 as 1.
            if (dayHalfFollows(fmt, i + count)) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += count == 1 ? QString::number(hour) : padded(hour, 2);
            break;
        }
        case u'N':
            out += count == 1 ? QString::number(p.minute) : padded(p.minute, 2);
            break;
        case u'S':
            out += count == 1 ? QString::number(p.second) : padded(p.second, 2);
            break;
        case u'Z':
            // z and zz show the milliseconds unpadded, zzz pads them to three, so 7 ms gives "7"
            // or "007".
            out += count >= 3 ? padded(p.msec, 3) : QString::number(p.msec);
            break;
        case u'T':
            out += formatPart(count == 1 ? f.shortTime : f.longTime, p, f, depth);
            break;
        case u'C':
            // Each c is its own group; a time of exactly midnight shows the date alone.
            count = 1;
            out += formatPart(f.shortDate, p, f, depth);
            if (!isTimeOfDayZero(p)) out += u' ' + formatPart(f.longTime, p, f, depth);
            break;
        case u'A': {
            const bool pm = p.hour >= 12;
            const QString rest = fmt.mid(i, 5);
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                // The letters keep the case in which the format writes them.
                out += pm ? rest.mid(3, 2) : rest.left(2);
                count = 5;
            } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                // a/p gives one letter, e.g. "a/p" at 15:00 gives "p".
                out += pm ? rest.mid(2, 1) : rest.left(1);
                count = 3;
            } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
                out += pm ? f.pm : f.am;
                count = 4;
            } else {
                // A lone a that starts no day-half group is copied as it is.
                out += c;
                count = 1;
            }
            break;
        }
        case u'/':
            out += QString(count, f.dateSeparator);
            break;
        case u':':
            out += QString(count, f.timeSeparator);
            break;
        default:
            out += fmt.mid(i, count);
            break;
        }
        // An m reads as minutes only right after an hour: separators and
        // quoted text between them do not count, any other letter does.
        if (c.isLetter()) afterHour = uc == u'H';
        i += count;
    }
    return out;
}

std::optional<int> digits(const QString& text) {
    // At most nine digits keeps the number within int; an empty part or one with a sign gives
    // nothing.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (QChar c : text)
        if (!c.isDigit()) return std::nullopt;
    return text.toInt();
}

// In 2024 the base is 1974, so 80 becomes 1980, while 30 becomes 1930 and then 2030.
int expandTwoDigitYear(int year) {
    // Two-digit years fall within the fifty years either side of today.
    const int centuryBase = QDate::currentDate().year() - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

bool readDate(const QString& text, const DateTimeFormats& f, DateTimeParts& p) {
    QStringList parts;
    QString current;
    for (QChar c : text) {
        // The locale's separator, a slash, a hyphen or a dot each split the date.
        if (c == f.dateSeparator || c == u'/' || c == u'-' || c == u'.') {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    if (parts.size() < 2 || parts.size() > 3) return false;
    std::vector<int> numbers;
    for (const QString& part : parts) {
        const std::optional<int> n = digits(part);
        if (!n) return false;
        numbers.push_back(*n);
    }
    // The order of day, month and year follows the short date format.
    const QString order = f.shortDate.toLower();
    const qsizetype yPos = order.indexOf(u'y'), mPos = order.indexOf(u'm'), dPos = order.indexOf(u'd');
    bool yearTyped = true;
    int year = QDate::currentDate().year(), month = 0, day = 0;
    // A first part of three or more digits is taken as the year, and the date is read
    // year-month-day whatever the locale, e.g. "2024-03-05".
    if (numbers.size() == 3 && parts[0].size() >= 3) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else if (numbers.size() == 3) {
        // Sorting the letters' positions in the short date gives the order of the three numbers;
        // for "dd/mm/yyyy" the order is day, month, year.
        std::array<std::pair<qsizetype, char>, 3> positions{{{yPos, 'y'}, {mPos, 'm'}, {dPos, 'd'}}};
        std::sort(positions.begin(), positions.end());
        for (size_t k = 0; k < 3; ++k) {
            if (positions[k].second == 'y') {
                year = numbers[k];
                // A year typed with one or two digits is expanded below; "05" and "5" both count.
                yearTyped = parts[qsizetype(k)].size() > 2;
            } else if (positions[k].second == 'm') {
                month = numbers[k];
            } else {
                day = numbers[k];
            }
        }
    } else {
        // With two parts, the year is the current one and the short date decides whether month or
        // day comes first.
        const bool monthFirst = mPos < dPos;
        month = monthFirst ? numbers[0] : numbers[1];
        day = monthFirst ? numbers[1] : numbers[0];
    }
    if (!yearTyped && year < 100) year = expandTwoDigitYear(year);
    p.year = year;
    p.month = month;
    p.day = day;
    // The parts are stored even when the date is invalid, e.g. 31/02, and false is returned.
    return QDate(year, month, day).isValid();
}

bool readTime(QString text, const DateTimeFormats& f, DateTimeParts& p) {
    int half = 0; // 1 am, 2 pm
    const auto takeHalf = [&](const QString& word, int value) {
        // The text must end with the word, in any case; an empty locale word never matches.
        if (!word.isEmpty() && text.endsWith(word, Qt::CaseInsensitive)) {
            text.chop(word.size());
            half = value;
            return true;
        }
        return false;
    };
    text = text.trimmed();
    // The first suffix that matches wins: the locale's words, then AM, PM and the single letters A
    // and P.
    takeHalf(f.am, 1) || takeHalf(f.pm, 2) || takeHalf(QStringLiteral("AM"), 1) ||
        takeHalf(QStringLiteral("PM"), 2) || takeHalf(QStringLiteral("A"), 1) ||
        takeHalf(QStringLiteral("P"), 2);
    text = text.trimmed();
    const QStringList parts = text.split(f.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return false;
    QString secondText = parts.size() == 3 ? parts[2] : QStringLiteral("0");
    QString msecText = QStringLiteral("0");
    // The locale's decimal point splits seconds from milliseconds; the digits after it read as a
    // whole number, so "5.5" gives 5 milliseconds.
    const qsizetype dot = secondText.indexOf(QLocale().decimalPoint());
    if (dot >= 0) {
        msecText = secondText.mid(dot + 1);
        secondText = secondText.left(dot);
    }
    const std::optional<int> h = digits(parts[0].trimmed()), m = digits(parts[1].trimmed()),
                             s = digits(secondText.trimmed()), z = digits(msecText.trimmed());
    if (!h || !m || !s || !z) return false;
    int hour = *h;
    if (half != 0) {
        // With a day half, the hour must be 1 to 12: 12 AM gives 0, 12 PM gives 12 and 3 PM gives
        // 15.
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    p.hour = hour;
    p.minute = *m;
    p.second = *s;
    p.msec = *z;
    return hour < 24 && *m < 60 && *s < 60 && *z < 1000;
}

} // namespace

DateTimeParts DecodeDateTime(double value) {
    // Year 1 to year 9999, the range a date-time can show.
    value = std::isfinite(value) ? std::clamp(value, -693593.0, 2958465.99999999) : 0.0;
    // Milliseconds are rounded from the whole value, so 1.5 gives day 1 at exactly 12:00:00.000.
    const qint64 msecs = std::llround(value * double(kMsecsPerDay));
    const qint64 days = msecs / kMsecsPerDay;
    // For a negative value the days truncate toward zero and the time is the absolute remainder,
    // so -1.25 is 29 December 1899 at 06:00.
    const qint64 time = std::abs(msecs % kMsecsPerDay);
    const QDate date = kEpoch.addDays(days);
    DateTimeParts p;
    p.year = date.year();
    p.month = date.month();
    p.day = date.day();
    p.hour = int(time / 3600000);
    p.minute = int(time / 60000 % 60);
    p.second = int(time / 1000 % 60);
    p.msec = int(time % 1000);
    return p;
}

std::optional<double> EncodeDateTime(const DateTimeParts& p) {
    if (p.year < 1 || p.year > 9999) return std::nullopt;
    const QDate date(p.year, p.month, p.day);
    if (!date.isValid()) return std::nullopt;
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 ||
        p.msec < 0 || p.msec > 999)
        return std::nullopt;
    const double day = double(kEpoch.daysTo(date));
    const double time =
        double(((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.msec) / double(kMsecsPerDay);
    // Before the epoch the time is subtracted, mirroring DecodeDateTime: 29 December 1899 at 06:00
    // gives -1.25.
    return day < 0 ? day - time : day + time;
}

DateTimeFormats DateTimeFormats::current() {
    const QLocale locale;
    DateTimeFormats f;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    if (shortDate.contains(QLatin1String("MMM"))) {
        // Such a locale has no numeric date and so no separator of its own:
        // the hyphens here are literals, and a format's "/" stays a slash.
        f.shortDate = QStringLiteral("yyyy-mm-dd");
    } else {
        f.shortDate = lettersFromQtPattern(shortDate);
        // Four-digit years, so that a date written as text reads back the same.
        if (!f.shortDate.contains(QLatin1String("yyy")))
            f.shortDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        f.dateSeparator = firstSeparator(f.shortDate, u'/');
    }
    f.longDate = lettersFromQtPattern(locale.dateFormat(QLocale::LongFormat));
    f.shortTime = lettersFromQtPattern(locale.timeFormat(QLocale::ShortFormat));
    f.longTime = lettersFromQtPattern(locale.timeFormat(QLocale::LongFormat));
    // The time separator comes from the long time format and defaults to ':'.
    f.timeSeparator = firstSeparator(f.longTime, u':');
    f.am = locale.amText();
    f.pm = locale.pmText();
    return f;
}

QString FormatDateTime(const QString& fmt, double value) {
    const DateTimeFormats f = DateTimeFormats::current();
    // An empty format is written as c.
    return format(fmt.isEmpty() ? QStringLiteral("c") : fmt, DecodeDateTime(value), f, 0);
}

QString DateTimeToStr(double value) {
    const DateTimeFormats f = DateTimeFormats::current();
    const DateTimeParts p = DecodeDateTime(value);
    // A value whose day rounds to 0 but that has a time shows the time alone; e.g. 0.5 gives the
    // long time for 12:00.
    if (std::llround(value * double(kMsecsPerDay)) / kMsecsPerDay == 0 && !isTimeOfDayZero(p))
        return format(f.longTime, p, f, 0);
    return format(QStringLiteral("c"), p, f, 0);
}

QString DateToStr(double value) {
    const DateTimeFormats f = DateTimeFormats::current();
    return format(f.shortDate, DecodeDateTime(value), f, 0);
}

QString TimeToStr(double value) {
    const DateTimeFormats f = DateTimeFormats::current();
    return format(f.longTime, DecodeDateTime(value), f, 0);
}

std::optional<double> TryStrToDateTime(const QString& text) {
    const DateTimeFormats f = DateTimeFormats::current();
    const QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    DateTimeParts p;
    QString datePart = s, timePart;
    // Date and time split at the blank before the word holding the first time separator: in
    // "5/3/2024 10:30" the time part is "10:30".
    const qsizetype colon = s.indexOf(f.timeSeparator);
    if (colon >= 0) {
        qsizetype start = colon;
        while (start > 0 && !s[start - 1].isSpace())
            --start;
        datePart = s.left(start).trimmed();
        timePart = s.mid(start);
    }
    // Either part may be absent, but each part that is present must read in full.
    if (!datePart.isEmpty() && !readDate(datePart, f, p)) return std::nullopt;
    if (!timePart.isEmpty() && !readTime(timePart, f, p)) return std::nullopt;
    return EncodeDateTime(p);
}

} // namespace dovetrel
