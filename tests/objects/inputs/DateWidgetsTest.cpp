// Date-time pickers and month calendars.
#include "objects/inputs/DateWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
#include "objects/inputs/RangeWidgets.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/TimerWidget.h"
#include "objects/inputs/TreeViewWidget.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestSupport.h"
#include <QBuffer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

TEST(DateTimes, DaysSince1899MapToDateTimesBothWays) {
    struct Case {
        double days;
        QDateTime at;
    };
    const Case cases[] = {
        {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {45351.5625, QDateTime(QDate(2024, 2, 29), QTime(13, 30), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateTimeFromDays(c.days), c.at) << c.days;
        // Converting the time back gives the same number of days.
        EXPECT_DOUBLE_EQ(daysFromDateTime(c.at), c.days);
    }
}

// tt becomes AP, a single y becomes yy, g becomes a quoted literal, and quoted text with doubled
// quotes passes through unchanged.
TEST(DateTimes, PickerFormatsReadAsQtDisplayFormats) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"dd/MM/yyyy hh:mm tt", u"dd/MM/yyyy hh:mm AP"},
        {u"d MMMM y", u"d MMMM yy"},
        {u"'Day' ddd, H:mm:ss", u"'Day' ddd, H:mm:ss"},
        {u"yyyy-MM-dd g", u"yyyy-MM-dd 'g'"},
        {u"'it''s' h", u"'it''s' h"},
    };
    for (const auto& [platform, qt] : cases)
        EXPECT_EQ(qtDateTimeFormat(QString::fromUtf16(platform)), QString::fromUtf16(qt));
}

// The day section steps by a whole day, so the time fraction survives: 45350.123456789 becomes
// 45351.123456789.
TEST_F(InputWidgets, DateTimePickerShowsTheStoredTimeAndKeepsTheTimeOfDayWhenTheDateChanges) {
    TAuObject& object = add<DateTimePickerBlock>(QStringLiteral("Picker1"),
                                                 [](DateTimePickerBlock& b) {
                                                     b.DateTime =
                                                         45350.123456789; // 28 February 2024, 02:57:46.7
                                                     b.Format = QStringLiteral("dd/MM/yyyy");
                                                 },
                                                 {10, 10, 150, 21});
    QDateTimeEdit* edit = control<AuDateTimePicker>(object).edit();
    EXPECT_EQ(edit->date(), QDate(2024, 2, 28));
    EXPECT_EQ(edit->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    // Without dmUpDown the picker opens a calendar popup.
    EXPECT_TRUE(edit->calendarPopup());

    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(blockOf<DateTimePickerBlock>(object).DateTime, 45351.123456789);
    EXPECT_EQ(form.count("Picker1:Change"), 1);
}

// SetNow replaces the stored 100 with the time of loading, which must fall between the two
// readings taken around it.
TEST_F(InputWidgets, DateTimePickerWithSetNowShowsTheLoadTime) {
    const double before = nowAsDateTime();
    TAuObject& object = add<DateTimePickerBlock>(QStringLiteral("Picker1"),
                                                 [](DateTimePickerBlock& b) {
                                                     b.DateTime = 100;
                                                     b.SetNow = true;
                                                     b.Kind = DateTimePickerBlock::dtkTime;
                                                     b.DateMode = DateTimePickerBlock::dmUpDown;
                                                 },
                                                 {10, 10, 150, 21});
    const DateTimePickerBlock& b = blockOf<DateTimePickerBlock>(object);
    EXPECT_GE(b.DateTime, before);
    EXPECT_LE(b.DateTime, nowAsDateTime());
    QDateTimeEdit* edit = control<AuDateTimePicker>(object).edit();
    EXPECT_EQ(edit->date(), dateTimeFromDays(b.DateTime).date());
    // dmUpDown turns off the popup, and dtkTime shows only time sections.
    EXPECT_FALSE(edit->calendarPopup());
    EXPECT_TRUE(edit->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    EXPECT_FALSE(edit->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

// Day 45351 is 29 February 2024; moving right to 1 March writes 45352.
TEST_F(InputWidgets, MonthCalendarWritesTheChosenDayAndRaisesClicksOnly) {
    TAuObject& object = add<MonthCalendarBlock>(QStringLiteral("Calendar1"),
                                                [](MonthCalendarBlock& b) {
                                                    b.Date = 45351; // 29 February 2024
                                                },
                                                {10, 10, 250, 193});
    QCalendarWidget* calendar = control<AuMonthCalendar>(object).calendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 29));
    auto* cells = calendar->findChild<QAbstractItemView*>();
    ASSERT_TRUE(cells);
    cells->setFocus();
    QTest::keyClick(cells, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(blockOf<MonthCalendarBlock>(object).Date, 45352);
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, middle(cells->viewport()));
    // A click raises Click only: no MouseDown, and neither the key nor the click raises Change.
    EXPECT_EQ(form.count("Calendar1:Click"), 1);
    EXPECT_EQ(form.count("Calendar1:MouseDown"), 0);
    EXPECT_EQ(form.count("Calendar1:Change"), 0);
}

} // namespace
