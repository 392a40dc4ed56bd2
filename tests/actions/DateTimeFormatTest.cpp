// The one date-time formatter, reached both with a serial number (actions)
// and with a QDateTime (display formats of dataset fields).
#include "actions/DateTimeText.h"
#include "data/engine/DisplayFormat.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using namespace dovetrel;

class ScopedLocale {
  public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    QLocale m_saved;
};

struct Case {
    const char* format;
    QDateTime at;
    const char* text;
};

void expectFormats(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const QString format = QString::fromUtf8(c.format);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(FormatDateTime(format, data::DateTimeToSerial(c.at)), text)
            << c.format << " at " << c.at.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(data::FormatDateTime(format, c.at), text)
            << "field display of " << c.format << " at " << c.at.toString(Qt::ISODateWithMs).toStdString();
    }
}

const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
const QDateTime pastMidnight(QDate(2024, 12, 25), QTime(0, 30, 5, 7));

TEST(DateTimeFormatTest, FollowsTheFormatLetters) {
    const ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    expectFormats({
        {"yy", afternoon, "24"},
        {"yyy", afternoon, "2024"},
        {"yyyy", afternoon, "2024"},
        {"mm/dd/yyy hh:nn:ss", afternoon, "03/05/2024 14:07:09"},
        {"dddd ddd d dd", afternoon, "Tuesday Tue 5 05"},
        {"mmmm mmm m mm", afternoon, "March Mar 3 03"},
        {"ddddd", afternoon, "3/5/2024"},
        {"dddddd", afternoon, "Tuesday, March 5, 2024"},
        {"t", afternoon, "2:07 PM"},
        {"tt", afternoon, "2:07:09 PM"},
        {"z zzz", afternoon, "45 045"},
        {"z zzz", pastMidnight, "7 007"},
        {"h:n:s", pastMidnight, "0:30:5"},
        // Minutes only right after an hour: separators and quoted text may
        // stand between them, another letter may not.
        {"hh:m", afternoon, "14:7"},
        {"h:mm", pastMidnight, "0:30"},
        {"hh 'at' mm", afternoon, "14 at 07"},
        {"hh:nn mm", afternoon, "14:07 03"},
        {"hh w mm", afternoon, "14 w 03"},
        {"h:mmm", afternoon, "14:Mar"},
        // am/pm makes the hour before it a 12-hour one and keeps its case.
        {"h:nn am/pm", afternoon, "2:07 pm"},
        {"h:nn AM/PM", afternoon, "2:07 PM"},
        {"h:nn Am/pM", afternoon, "2:07 pM"},
        {"h:nn Am/pM", pastMidnight, "12:30 Am"},
        {"hh a/p", afternoon, "02 p"},
        {"hh A/p", pastMidnight, "12 A"},
        {"h:nn ampm", afternoon, "2:07 PM"},
        {"h ampm", midnight, "12 AM"},
        {"hh:nn", pastMidnight, "00:30"},
        {"am/pm h", afternoon, "pm 14"},
        {"hh:nn h am/pm", afternoon, "14:07 2 pm"},
        {"h 'am/pm'", afternoon, "14 am/pm"},
        // c leaves out the time at midnight exactly.
        {"c", afternoon, "3/5/2024 2:07:09 PM"},
        {"c", midnight, "3/5/2024"},
        {"c", QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 1)), "3/5/2024 12:00:00 AM"},
        {"", pastMidnight, "12/25/2024 12:30:05 AM"},
        // Quoted text and letters without a meaning show as written.
        {"'dd' \"mm\"", afternoon, "dd mm"},
        {"wk# fox", afternoon, "wk# fox"},
        {"hh 'at", afternoon, "14 at"},
    });
}

TEST(DateTimeFormatTest, SeparatorsAreTheLocales) {
    {
        const ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
        expectFormats({{"dd/mm/yyyy hh:nn", afternoon, "05.03.2024 14:07"}, {"c", midnight, "05.03.2024"}});
    }
    // The C locale writes its dates as year-month-day digits but has no
    // separator of its own, so a format's slashes stay.
    const ScopedLocale locale(QLocale::c());
    expectFormats({
        {"dd/mm/yyyy hh:nn", afternoon, "05/03/2024 14:07"},
        {"ddddd tt", afternoon, "2024-03-05 14:07:09"},
        {"c", midnight, "2024-03-05"},
    });
}

TEST(DateTimeFormatTest, SerialsAndDateTimesConvert) {
    const QDateTime withMsecs(QDate(1712, 2, 29), QTime(23, 59, 59, 999));
    EXPECT_EQ(data::SerialToDateTime(data::DateTimeToSerial(withMsecs)), withMsecs);
    EXPECT_EQ(data::SerialToDateTime(data::DateTimeToSerial(pastMidnight)), pastMidnight);
    // A value a hair short of a whole negative day rounds to that day, not past the epoch.
    EXPECT_EQ(data::SerialToDateTime(-0.99999999999), QDateTime(QDate(1899, 12, 29), QTime(0, 0)));
    EXPECT_EQ(data::SerialToDateTime(45000.99999999999), QDateTime(QDate(2023, 3, 16), QTime(0, 0)));
    EXPECT_EQ(data::SerialToDateTime(std::numeric_limits<double>::quiet_NaN()),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(data::DateTimeToSerial(QDateTime()), 0);
    EXPECT_EQ(data::DateTimeToSerial(QDateTime(QDate(10000, 1, 1), QTime(0, 0))), 0);
}

} // namespace
