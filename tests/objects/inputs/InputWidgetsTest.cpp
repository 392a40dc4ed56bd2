#include "objects/inputs/InputWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
#include "objects/inputs/RangeWidgets.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/TimerWidget.h"
#include "objects/inputs/TreeViewWidget.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/GuiApp.h"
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
using dovetrel::test::guiApp;

namespace {

// Records the events that controls raise, as "Name:Event".
class RecordingForm final : public FormContext {
  public:
    bool design = false;
    QStringList events;

    bool designing() const override { return design; }
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent*) override {
        static const char* const kNames[] = {
            "Click",   "DblClick", "MouseEnter",     "MouseLeave",      "MouseDown",      "MouseMove",
            "MouseUp", "Change",   "ListViewChange", "ListViewKeyDown", "TreeViewChange", "FadeEnd"};
        // Hovering says nothing in these tests.
        if (event == ObjectEvent::MouseMove || event == ObjectEvent::MouseEnter ||
            event == ObjectEvent::MouseLeave)
            return;
        events << object.ObjectName + u':' + QLatin1String(kNames[int(event)]);
    }
    void menuItemClicked(const TMenuItemData&) override {}

    int count(const QString& event) const { return int(events.count(event)); }
};

QByteArray pngOf(const QColor& color, QSize size = {4, 4}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TListViewItem listItem(const QString& name, const QString& caption, const QString& subItems = {}) {
    TListViewItem item;
    item.Name = name;
    item.Caption = caption;
    item.SubItems = subItems;
    return item;
}

class InputWidgets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { guiApp(); }

    void SetUp() override {
        root = NewAuObject();
        root->ObjectName = QStringLiteral("Form");
        host.resize(640, 480);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Adds an object of `kind` to the form with its block set up by `setup`,
    // as if read from a stream, and creates its control on the host.
    template <class Block>
    TAuObject& add(const QString& name, const std::function<void(Block&)>& setup,
                   QRect bounds = {10, 10, 193, 193}) {
        auto block = std::make_unique<Block>();
        setup(*block);
        auto object = NewAuObject();
        object->ObjectType = block->kind();
        object->ObjectName = name;
        object->Block = std::move(block);
        object->Left = bounds.left();
        object->Top = bounds.top();
        object->Width = bounds.width();
        object->Height = bounds.height();
        TAuObject* added = root->appendChild(std::move(object));
        EXPECT_TRUE(CreateObjectControl(*added, &host, form, true));
        return *added;
    }

    template <class Control> Control& control(TAuObject& object) {
        auto* c = dynamic_cast<Control*>(controlOf(object));
        EXPECT_TRUE(c);
        return *c;
    }

    template <class Block> static Block& blockOf(TAuObject& object) {
        return static_cast<Block&>(*object.Block);
    }

    static QPoint middle(const QWidget* w) { return w->rect().center(); }

    RecordingForm form;
    QWidget host;
    std::unique_ptr<TAuObject> root;
};

// ---- buttons ------------------------------------------------------------

TEST_F(InputWidgets, ButtonShowsItsCaptionAndRaisesOneClickPerPress) {
    TAuObject& object = add<StandardButtonBlock>(QStringLiteral("Button1"),
                                                 [](StandardButtonBlock& b) {
                                                     b.Caption = QStringLiteral("&Save");
                                                     b.Font.Style = 1;
                                                 },
                                                 {10, 10, 97, 25});
    QPushButton* button = control<AuStandardButton>(object).button();
    EXPECT_EQ(button->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(button->font().bold());

    QTest::mouseClick(button, Qt::LeftButton, {}, middle(button));
    EXPECT_EQ(form.events, QStringList({"Button1:MouseDown", "Button1:MouseUp", "Button1:Click"}));

    form.events.clear();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(form.events, QStringList({"Button1:Click"}));
}

TEST_F(InputWidgets, DefaultAndCancelButtonsTakeEnterAndEscapeThatNoControlUsed) {
    TAuObject& ok = add<StandardButtonBlock>(
        QStringLiteral("Ok"), [](StandardButtonBlock& b) { b.Default = true; }, {10, 10, 97, 25});
    add<StandardButtonBlock>(QStringLiteral("Cancel"), [](StandardButtonBlock& b) { b.Cancel = true; },
                             {110, 10, 97, 25});
    TAuObject& memo = add<MemoBlock>(QStringLiteral("Memo1"), [](MemoBlock&) {}, {10, 50, 193, 100});
    TAuObject& edit = add<EditBlock>(QStringLiteral("Edit1"), [](EditBlock&) {}, {10, 160, 97, 21});
    EXPECT_TRUE(control<AuStandardButton>(ok).button()->isDefault());

    QLineEdit* line = control<AuEdit>(edit).lineEdit();
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(form.count("Ok:Click"), 1);
    EXPECT_EQ(form.count("Cancel:Click"), 1);

    // A memo keeps its Enter.
    form.events.clear();
    QPlainTextEdit* text = control<AuMemo>(memo).edit();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(form.count("Ok:Click"), 0);
}

TEST_F(InputWidgets, WordWrappedCaptionsBreakAtTheWidth) {
    EXPECT_EQ(wrapCaption(QStringLiteral("one two three"), QFont(), 10000), QStringLiteral("one two three"));
    EXPECT_EQ(wrapCaption(QStringLiteral("one two three"), QFont(), 1), QStringLiteral("one\ntwo\nthree"));
    TAuObject& object = add<CheckBoxBlock>(QStringLiteral("Check1"),
                                           [](CheckBoxBlock& b) {
                                               b.Caption = QStringLiteral("a rather long caption that wraps");
                                               b.WordWrap = true;
                                           },
                                           {10, 10, 90, 60});
    const QString shown = control<AuCheckBox>(object).checkBox()->text();
    EXPECT_TRUE(shown.contains(u'\n')) << shown.toStdString();
    EXPECT_EQ(QString(shown).replace(u'\n', u' '), QStringLiteral("a rather long caption that wraps"));
}

TEST_F(InputWidgets, CheckBoxStateDecidesOverChecked) {
    struct Case {
        bool checked;
        uint8_t state;
        bool allowGrayed;
        Qt::CheckState shown;
    };
    const Case cases[] = {
        {true, CheckBoxBlock::cbGrayed, false, Qt::PartiallyChecked},
        {true, CheckBoxBlock::cbUnchecked, false, Qt::Unchecked},
        {false, CheckBoxBlock::cbChecked, true, Qt::Checked},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        TAuObject& object = add<CheckBoxBlock>(QStringLiteral("Check%1").arg(n),
                                               [&](CheckBoxBlock& b) {
                                                   b.Checked = c.checked;
                                                   b.State = c.state;
                                                   b.AllowGrayed = c.allowGrayed;
                                               },
                                               {10, 10 + 30 * n, 97, 21});
        EXPECT_EQ(control<AuCheckBox>(object).checkBox()->checkState(), c.shown) << n;
        // Showing the block writes nothing back.
        EXPECT_EQ(blockOf<CheckBoxBlock>(object).Checked, c.checked);
        EXPECT_EQ(blockOf<CheckBoxBlock>(object).State, c.state);
    }
}

TEST_F(InputWidgets, CheckBoxClicksGoRoundThePlatformStatesAndAreWrittenBack) {
    TAuObject& object = add<CheckBoxBlock>(QStringLiteral("Check1"),
                                           [](CheckBoxBlock& b) {
                                               b.Caption = QStringLiteral("Agree");
                                               b.AllowGrayed = true;
                                               b.Alignment = CheckAlignment::taLeftJustify;
                                               b.Color = 0x00FF00; // green
                                           },
                                           {10, 10, 120, 24});
    QCheckBox* box = control<AuCheckBox>(object).checkBox();
    const CheckBoxBlock& b = blockOf<CheckBoxBlock>(object);
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(box->grab().toImage().pixelColor(1, 1), QColor(0, 255, 0));

    // The click lands far from the indicator and text: the whole control reacts.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_EQ(b.State, CheckBoxBlock::cbChecked);
    EXPECT_TRUE(b.Checked);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_EQ(b.State, CheckBoxBlock::cbGrayed);
    EXPECT_FALSE(b.Checked);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_EQ(b.State, CheckBoxBlock::cbUnchecked);
    EXPECT_EQ(form.count("Check1:Click"), 3);
    EXPECT_EQ(form.count("Check1:Change"), 0);
}

TEST_F(InputWidgets, RadioButtonsOfOneParentUncheckEachOtherInTheirBlocks) {
    TAuObject& a = add<RadioButtonBlock>(QStringLiteral("RadioA"),
                                         [](RadioButtonBlock& b) { b.Checked = true; }, {10, 10, 97, 21});
    TAuObject& b =
        add<RadioButtonBlock>(QStringLiteral("RadioB"), [](RadioButtonBlock&) {}, {10, 40, 97, 21});
    EXPECT_TRUE(control<AuRadioButton>(a).radioButton()->isChecked());
    QRadioButton* other = control<AuRadioButton>(b).radioButton();
    QTest::mouseClick(other, Qt::LeftButton, {}, middle(other));
    EXPECT_TRUE(blockOf<RadioButtonBlock>(b).Checked);
    EXPECT_FALSE(blockOf<RadioButtonBlock>(a).Checked);
    EXPECT_EQ(form.events, QStringList({"RadioB:MouseDown", "RadioB:MouseUp", "RadioB:Click"}));

    // A stored unchecked state unchecks even the group's checked button.
    blockOf<RadioButtonBlock>(b).Checked = false;
    controlOf(b)->applyBlock();
    EXPECT_FALSE(other->isChecked());
}

// ---- edits --------------------------------------------------------------

TEST_F(InputWidgets, EditShowsItsBlockAndWritesTypedTextBack) {
    TAuObject& object = add<EditBlock>(QStringLiteral("Edit1"),
                                       [](EditBlock& b) {
                                           b.Text = QStringLiteral("abc");
                                           b.CharCase = InputCharCase::ecUpperCase;
                                           b.MaxLength = 5;
                                           b.Color = 0x0000FF; // red
                                       },
                                       {10, 10, 97, 21});
    QLineEdit* edit = control<AuEdit>(object).lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
    EXPECT_EQ(edit->maxLength(), 5);
    EXPECT_EQ(blockOf<EditBlock>(object).Text, QStringLiteral("abc"));
    EXPECT_EQ(edit->grab().toImage().pixelColor(edit->width() - 4, edit->height() / 2), QColor(255, 0, 0));
    EXPECT_TRUE(form.events.isEmpty());

    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("dexyz"));
    EXPECT_EQ(blockOf<EditBlock>(object).Text, QStringLiteral("ABCDE"));
    EXPECT_EQ(form.count("Edit1:Change"), 2);
}

TEST_F(InputWidgets, EditHidesAPasswordWithItsOwnCharacterAndDropsItsFrame) {
    TAuObject& object = add<EditBlock>(QStringLiteral("Edit1"),
                                       [](EditBlock& b) {
                                           b.Text = QStringLiteral("secret");
                                           b.PasswordChar = u'#';
                                           b.BorderStyle = InputBorder::bsNone;
                                       },
                                       {10, 10, 97, 21});
    QLineEdit* edit = control<AuEdit>(object).lineEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->displayText(), QStringLiteral("######"));
    EXPECT_FALSE(edit->hasFrame());
}

TEST(EditMasks, PlatformMasksReadAsQtInputMasks) {
    struct Case {
        const char16_t* mask;
        const char16_t* qt;
        bool saveLiterals;
        char16_t blank;
    };
    const Case cases[] = {
        {u"!99/99/00;1;_", u"00/00/99;_", true, u'_'},
        {u"(999)000-0000;0;*", u"(000)999-9999;*", false, u'*'},
        {u">LL<ll", u">AA<aa;_", true, u'_'},
        {u"<>CcAa#", u"!XxNn#;_", true, u'_'},
        {u"\\A0:00", u"\\A9:99;_", true, u'_'},
        {u"\\L0", u"L9;_", true, u'_'},
        {u"HN_0", u"\\H\\N 9;_", true, u'_'},
        {u"0\\;0", u"", true, u'_'}, // a literal ';' ends a Qt mask
        {u"", u"", true, u'_'},
    };
    for (const Case& c : cases) {
        const EditMask mask = EditMask::parse(QString::fromUtf16(c.mask));
        EXPECT_EQ(mask.qtMask, QString::fromUtf16(c.qt)) << QString::fromUtf16(c.mask).toStdString();
        EXPECT_EQ(mask.saveLiterals, c.saveLiterals);
        EXPECT_EQ(mask.blank, QChar(c.blank));
    }
}

TEST_F(InputWidgets, MaskEditStoresTypedTextWithOrWithoutItsLiterals) {
    for (const char* save : {"1", "0"}) {
        TAuObject& object = add<MaskEditBlock>(
            QStringLiteral("Mask%1").arg(save),
            [&](MaskEditBlock& b) { b.EditMask = QStringLiteral("(999)000-0000;%1;_").arg(save); },
            {10, 10, 150, 21});
        QLineEdit* edit = control<AuMaskEdit>(object).lineEdit();
        EXPECT_EQ(edit->displayText(), QStringLiteral("(___)___-____"));
        edit->setFocus();
        edit->home(false);
        QTest::keyClicks(edit, QStringLiteral("55512"));
        EXPECT_EQ(blockOf<MaskEditBlock>(object).Text,
                  save[0] == '1' ? QStringLiteral("(555)12 -    ") : QStringLiteral("55512     "));
        QTest::keyClicks(edit, QStringLiteral("34567"));
        EXPECT_EQ(blockOf<MaskEditBlock>(object).Text,
                  save[0] == '1' ? QStringLiteral("(555)123-4567") : QStringLiteral("5551234567"));
        EXPECT_EQ(form.count(QStringLiteral("Mask%1:Change").arg(save)), 10);
    }
}

TEST_F(InputWidgets, MaskEditShowsStoredTextWithoutLiterals) {
    TAuObject& object = add<MaskEditBlock>(QStringLiteral("Mask1"),
                                           [](MaskEditBlock& b) {
                                               b.EditMask = QStringLiteral("000-000;0;_");
                                               b.Text = QStringLiteral("123456");
                                           },
                                           {10, 10, 97, 21});
    EXPECT_EQ(control<AuMaskEdit>(object).lineEdit()->displayText(), QStringLiteral("123-456"));
}

TEST_F(InputWidgets, SpinEditKeepsAValueOutsideItsLimitsAndWritesTypingBack) {
    TAuObject& outside = add<SpinEditBlock>(QStringLiteral("Spin1"),
                                            [](SpinEditBlock& b) {
                                                b.Value = 50;
                                                b.MinValue = 0;
                                                b.MaxValue = 10;
                                            },
                                            {10, 10, 97, 21});
    EXPECT_EQ(control<AuSpinEdit>(outside).spinBox()->value(), 50);

    TAuObject& object =
        add<SpinEditBlock>(QStringLiteral("Spin2"), [](SpinEditBlock& b) { b.Value = 7; }, {10, 40, 97, 21});
    QSpinBox* spin = control<AuSpinEdit>(object).spinBox();
    // Equal limits are none.
    EXPECT_EQ(spin->minimum(), INT_MIN);
    EXPECT_EQ(spin->maximum(), INT_MAX);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("-42"));
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Value, -42);
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Text, QStringLiteral("-42"));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Value, -41);
    // "-" alone is no number yet and changes nothing.
    EXPECT_EQ(form.count("Spin2:Change"), 3);
}

// ---- dates --------------------------------------------------------------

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
        EXPECT_DOUBLE_EQ(daysFromDateTime(c.at), c.days);
    }
}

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
    EXPECT_TRUE(edit->calendarPopup());

    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(blockOf<DateTimePickerBlock>(object).DateTime, 45351.123456789);
    EXPECT_EQ(form.count("Picker1:Change"), 1);
}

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
    EXPECT_FALSE(edit->calendarPopup());
    EXPECT_TRUE(edit->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    EXPECT_FALSE(edit->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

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
    EXPECT_EQ(form.count("Calendar1:Click"), 1);
    EXPECT_EQ(form.count("Calendar1:MouseDown"), 0);
    EXPECT_EQ(form.count("Calendar1:Change"), 0);
}

// ---- lists --------------------------------------------------------------

TEST_F(InputWidgets, ListBoxShowsItsItemsAndWritesTheClickedIndexBack) {
    TAuObject& object = add<ListBoxBlock>(QStringLiteral("List1"), [](ListBoxBlock& b) {
        b.Items = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
        b.ItemIndex = 1;
        b.MultiSelect = true;
    });
    QListWidget* list = control<AuListBox>(object).list();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(blockOf<ListBoxBlock>(object).ItemIndex, 2);
    EXPECT_EQ(form.events, QStringList({"List1:MouseDown", "List1:MouseUp", "List1:Click"}));
}

TEST_F(InputWidgets, ComboBoxIsAListToChooseFromAndRaisesClickOnChoosing) {
    TAuObject& object = add<ComboBoxBlock>(QStringLiteral("Combo1"),
                                           [](ComboBoxBlock& b) {
                                               b.Items = {QStringLiteral("one"), QStringLiteral("two")};
                                               b.ItemIndex = 0;
                                               b.DropDownCount = 3;
                                           },
                                           {10, 10, 120, 21});
    QComboBox* combo = control<AuComboBox>(object).comboBox();
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("one"));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(blockOf<ComboBoxBlock>(object).ItemIndex, 1);
    EXPECT_EQ(form.events, QStringList({"Combo1:Click"}));
}

TEST_F(InputWidgets, ColorBoxNamesItsColoursAndWritesTheChoiceBack) {
    EXPECT_EQ(colorBoxName(0xF0CAA6, true), QStringLiteral("Sky Blue"));
    EXPECT_EQ(colorBoxName(clBtnFace, false), QStringLiteral("clBtnFace"));
    EXPECT_EQ(colorBoxName(clNone, true), QStringLiteral("None"));
    EXPECT_EQ(colorBoxName(0x123456, true), QString());

    TAuObject& pretty = add<ColorBoxBlock>(
        QStringLiteral("Colors1"), [](ColorBoxBlock& b) { b.Selected = 0x0000FF; }, {10, 10, 193, 25});
    QComboBox* box = control<AuColorBox>(pretty).comboBox();
    EXPECT_EQ(box->itemText(0), QStringLiteral("Custom..."));
    EXPECT_EQ(box->currentText(), QStringLiteral("Red"));
    const QImage swatch = box->itemIcon(box->currentIndex()).pixmap(box->iconSize()).toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(swatch.pixelColor(swatch.width() - 1, swatch.height() - 1), QColor(0, 0, 0));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(blockOf<ColorBoxBlock>(pretty).Selected, 0x00FF00); // lime follows red
    EXPECT_EQ(form.events, QStringList({"Colors1:Change"}));

    // Without the custom entry an unnamed colour gets an entry of its own.
    TAuObject& plain = add<ColorBoxBlock>(QStringLiteral("Colors2"),
                                          [](ColorBoxBlock& b) {
                                              b.Style = ColorBoxBlock::cbStandardColors;
                                              b.Selected = 0x123456;
                                          },
                                          {10, 40, 193, 25});
    QComboBox* second = control<AuColorBox>(plain).comboBox();
    EXPECT_EQ(second->itemText(0), QStringLiteral("clBlack"));
    EXPECT_EQ(second->currentText(), QStringLiteral("$00123456"));
    EXPECT_EQ(control<AuColorBox>(plain).colorAt(second->currentIndex()), 0x123456);
}

// ---- memo and rich text -------------------------------------------------

TEST_F(InputWidgets, MemoShowsItsLinesAlignedAndWritesTypingBack) {
    TAuObject& object = add<MemoBlock>(QStringLiteral("Memo1"), [](MemoBlock& b) {
        b.Lines = {QStringLiteral("WW"), QStringLiteral("b")};
        b.Alignment = InputAlignment::taRightJustify;
        b.Font.Color = 0x0000FF;
        b.ScrollBars = InputScrollBars::ssNone;
    });
    QPlainTextEdit* edit = control<AuMemo>(object).edit();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("WW\nb"));
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Right aligned: the red text sits in the right half.
    const QImage shot = edit->viewport()->grab().toImage();
    int leftmostRed = shot.width();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80)
                leftmostRed = std::min(leftmostRed, x);
    EXPECT_GT(leftmostRed, shot.width() / 2);

    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(blockOf<MemoBlock>(object).Lines,
              QStringList({QStringLiteral("WW"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(form.count("Memo1:Change"), 2);
}

TEST_F(InputWidgets, ReadOnlyMemoIgnoresTyping) {
    TAuObject& object = add<MemoBlock>(QStringLiteral("Memo1"), [](MemoBlock& b) {
        b.ReadOnly = true;
        b.Lines = {QStringLiteral("fixed")};
    });
    QPlainTextEdit* edit = control<AuMemo>(object).edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    EXPECT_EQ(blockOf<MemoBlock>(object).Lines, QStringList({QStringLiteral("fixed")}));
    EXPECT_EQ(form.count("Memo1:Change"), 0);
}

const QByteArray kSampleRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\r\n"
    "\\pard\\qc\\f0\\fs20 Plain \\b bold\\b0  \\cf1\\i red\\i0\\cf0  caf\\'e9 "
    "\\u8364?\\par\r\n"
    "\\pard\\f1\\fs32\\ul big\\ulnone\\tab x\\line y{\\pict\\wmetafile8 0a0b}\\par\r\n"
    "}\r\n";

TEST(Rtf, ReaderTakesTextParagraphsAndCharacterFormats) {
    QTextDocument document;
    readRtf(kSampleRtf, document);
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("Plain bold red café €\nbig\tx\ny"));

    const QTextBlock first = document.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    std::map<QString, QTextCharFormat> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs[it.fragment().text().trimmed()] = it.fragment().charFormat();
    EXPECT_EQ(runs["bold"].fontWeight(), QFont::Bold);
    EXPECT_EQ(runs["Plain"].fontWeight(), QFont::Normal);
    EXPECT_TRUE(runs["red"].fontItalic());
    EXPECT_EQ(runs["red"].foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(runs["Plain"].fontPointSize(), 10);
    EXPECT_TRUE(runs["big"].fontUnderline());
    EXPECT_EQ(runs["big"].fontPointSize(), 16);
    EXPECT_EQ(runs["big"].fontFamilies().toStringList(), QStringList({QStringLiteral("Times New Roman")}));
}

TEST(Rtf, WrittenDocumentsReadBackWithTheSameTextAndFormats) {
    QTextDocument original;
    readRtf(kSampleRtf, original);
    const QByteArray written = writeRtf(original);
    EXPECT_TRUE(isRtf(written));
    QTextDocument again;
    readRtf(written, again);
    EXPECT_EQ(again.toPlainText(), original.toPlainText());
    EXPECT_EQ(writeRtf(again), written);
    for (QTextBlock a = original.begin(), b = again.begin(); a.isValid() && b.isValid();
         a = a.next(), b = b.next()) {
        EXPECT_EQ(a.blockFormat().alignment(), b.blockFormat().alignment());
        auto fa = a.begin(), fb = b.begin();
        for (; !fa.atEnd() && !fb.atEnd(); ++fa, ++fb) {
            const QTextCharFormat x = fa.fragment().charFormat(), y = fb.fragment().charFormat();
            EXPECT_EQ(fa.fragment().text(), fb.fragment().text());
            EXPECT_EQ(x.fontWeight(), y.fontWeight());
            EXPECT_EQ(x.fontItalic(), y.fontItalic());
            EXPECT_EQ(x.fontUnderline(), y.fontUnderline());
            EXPECT_EQ(x.foreground().color(), y.foreground().color());
            EXPECT_EQ(x.fontPointSize(), y.fontPointSize());
        }
        EXPECT_TRUE(fa.atEnd() && fb.atEnd());
    }
}

TEST(Rtf, CodePagesAndPlainTextStreams) {
    QTextDocument document;
    // A Cyrillic font reads its bytes in code page 1251; braces and backslashes are escaped.
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\'e8 \\{\\\\\\}}", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("При {\\}"));
    // Data that is no rich text is plain text in code page 1252.
    readRtf("one\r\ntwo \x80\r\n", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("one\ntwo €"));
    EXPECT_EQ(writePlainText(document), QByteArray("one\r\ntwo \x80"));
}

TEST_F(InputWidgets, RichTextLeavesItsStoredBytesAloneUntilEditedAndRaisesNothing) {
    TAuObject& object =
        add<RichTextBlock>(QStringLiteral("Rich1"), [](RichTextBlock& b) { b.Document = kSampleRtf; });
    AuRichText& rich = control<AuRichText>(object);
    QTextEdit* edit = rich.edit();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Plain bold red café €\nbig\tx\ny"));
    rich.applyBlock();
    EXPECT_EQ(blockOf<RichTextBlock>(object).Document, kSampleRtf);

    edit->setReadOnly(false);
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(edit, QStringLiteral("New "));
    const QByteArray stored = blockOf<RichTextBlock>(object).Document;
    EXPECT_TRUE(isRtf(stored));
    QTextDocument reread;
    readRtf(stored, reread);
    EXPECT_EQ(reread.toPlainText(), QString::fromUtf8("New Plain bold red café €\nbig\tx\ny"));
    EXPECT_FALSE(form.events.join(u' ').contains(QStringLiteral("Change")));

    // Edited plain text stays plain text.
    blockOf<RichTextBlock>(object).PlainText = true;
    QTest::keyClicks(edit, QStringLiteral("!"));
    EXPECT_EQ(blockOf<RichTextBlock>(object).Document,
              QByteArray("New !Plain bold red caf\xe9 \x80\r\nbig\tx\r\ny"));
}

// ---- ranges -------------------------------------------------------------

TEST_F(InputWidgets, ScrollBarKeepsTheLowBitsOfItsChangesAndCountsThePage) {
    TAuObject& object = add<ScrollBarBlock>(QStringLiteral("Scroll1"),
                                            [](ScrollBarBlock& b) {
                                                b.Kind = ScrollBarBlock::sbVertical;
                                                b.LargeChange = 0x1000A;
                                                b.PageSize = 10;
                                                b.Position = 20;
                                            },
                                            {10, 10, 17, 193});
    QScrollBar* bar = control<AuScrollBar>(object).scrollBar();
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->maximum(), 91);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(bar->geometry(), controlOf(object)->widget()->rect());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(blockOf<ScrollBarBlock>(object).Position, 30);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 180));
    EXPECT_EQ(form.count("Scroll1:Change"), 2);
    EXPECT_EQ(form.count("Scroll1:Click"), 0);
}

TEST_F(InputWidgets, TrackBarShowsItsRangeAndSelectionAndRaisesOnlyChange) {
    TAuObject& object = add<TrackBarBlock>(QStringLiteral("Track1"),
                                           [](TrackBarBlock& b) {
                                               b.Position = 3;
                                               b.SelStart = 2;
                                               b.SelEnd = 8;
                                               b.TickStyle = TrackBarBlock::tsNone;
                                           },
                                           {10, 10, 193, 33});
    QSlider* slider = control<AuTrackBar>(object).slider();
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    const QColor highlight = slider->palette().color(QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage shot = slider->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == highlight;
        return count;
    };
    const int withSelection = highlighted();
    blockOf<TrackBarBlock>(object).SelEnd = 0;
    controlOf(object)->applyBlock();
    EXPECT_GT(withSelection - highlighted(), 100);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(blockOf<TrackBarBlock>(object).Position, 4);
    QTest::mouseClick(slider, Qt::LeftButton, {}, middle(slider));
    EXPECT_EQ(form.count("Track1:Click"), 0);
    EXPECT_EQ(form.count("Track1:MouseDown"), 0);
    EXPECT_GE(form.count("Track1:Change"), 1);
}

TEST_F(InputWidgets, ProgressBarFillsFromItsMinimumInBlocksUnlessSmooth) {
    const QColor fill = toQColor(clHighlight);
    const QColor face = toQColor(clBtnFace);
    for (bool smooth : {false, true}) {
        TAuObject& object = add<ProgressBarBlock>(QStringLiteral("Progress%1").arg(smooth),
                                                  [&](ProgressBarBlock& b) {
                                                      b.Position = 50;
                                                      b.Smooth = smooth;
                                                  },
                                                  {10, 10, 193, 17});
        const QImage shot = control<AuProgressBar>(object).progressBar()->grab().toImage();
        const int y = shot.height() / 2;
        EXPECT_EQ(shot.pixelColor(5, y), fill);
        EXPECT_EQ(shot.pixelColor(150, y), face);
        int gaps = 0;
        for (int x = 3; x < 90; ++x)
            gaps += shot.pixelColor(x, y) == face && shot.pixelColor(x - 1, y) == fill;
        EXPECT_EQ(gaps > 0, !smooth);
    }
    TAuObject& vertical = add<ProgressBarBlock>(QStringLiteral("Upright"),
                                                [](ProgressBarBlock& b) {
                                                    b.Orientation = ProgressBarBlock::pbVertical;
                                                    b.Position = 30;
                                                    b.Smooth = true;
                                                },
                                                {300, 10, 17, 100});
    const QImage shot = control<AuProgressBar>(vertical).progressBar()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(8, 90), fill);
    EXPECT_EQ(shot.pixelColor(8, 10), face);
    EXPECT_TRUE(form.events.isEmpty());
}

// ---- timer --------------------------------------------------------------

TEST_F(InputWidgets, TimerTicksRaiseChangeAtRunTimeAndItShowsOnlyInTheDesigner) {
    TAuObject& object =
        add<TimerBlock>(QStringLiteral("Timer1"), [](TimerBlock& b) { b.Interval = 10; }, {10, 10, 40, 40});
    AuTimer& timer = control<AuTimer>(object);
    EXPECT_FALSE(timer.widget()->isVisible());
    EXPECT_EQ(timer.widget()->size(), QSize(24, 24));
    EXPECT_TRUE(timer.timer()->isActive());
    QTest::qWait(60);
    EXPECT_GE(form.count("Timer1:Change"), 2);

    form.design = true;
    TAuObject& designed =
        add<TimerBlock>(QStringLiteral("Timer2"), [](TimerBlock& b) { b.Interval = 10; }, {60, 10, 24, 24});
    AuTimer& symbol = control<AuTimer>(designed);
    EXPECT_TRUE(symbol.widget()->isVisible());
    EXPECT_FALSE(symbol.timer()->isActive());
    const QImage shot = symbol.widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(12, 16), QColor(Qt::white));
    EXPECT_EQ(form.count("Timer2:Change"), 0);
}

// ---- list view and tree view ----------------------------------------------

ListViewBlock sampleListView() {
    ListViewBlock view;
    ListColumnBlock name, size;
    name.Caption = QStringLiteral("Name");
    name.Width = 90;
    size.Caption = QStringLiteral("Size");
    size.Alignment = InputAlignment::taRightJustify;
    view.Columns = {name, size};
    view.Items = {listItem(QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("10")),
                  listItem(QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("20"))};
    view.Items[1].Icon = {QStringLiteral("TPngImage"), pngOf(Qt::blue)};
    view.ViewStyle = ListViewBlock::vsReport;
    view.Color = 0x00FFFF; // yellow
    return view;
}

TEST_F(InputWidgets, ListViewTakesItsStoredStyleOnlyAfterTheFormIsLoaded) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    EXPECT_EQ(list.viewStyle(), ListViewBlock::vsIcon);
    EXPECT_EQ(list.view(), list.iconView());
    // The form shows every list view again once the whole form is loaded.
    list.modelChanged();
    EXPECT_EQ(list.viewStyle(), ListViewBlock::vsReport);
    QTableView* report = list.reportView();
    EXPECT_EQ(list.view(), report);
    EXPECT_EQ(report->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(report->columnWidth(0), 90);
    EXPECT_EQ(report->model()->index(1, 1).data().toString(), QStringLiteral("20"));
    EXPECT_EQ(report->model()->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    EXPECT_FALSE(report->horizontalHeader()->sectionsClickable());
    // Columns changed later are shown in the report at once.
    blockOf<ListViewBlock>(object).Columns[0].Width = 120;
    list.modelChanged();
    EXPECT_EQ(report->columnWidth(0), 120);
}

TEST_F(InputWidgets, ListViewItemIconsFollowThePainterRules) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    // No icon and no transparent colour: the view colour, outlined.
    const QImage bare = list.itemImage(0);
    EXPECT_EQ(bare.size(), QSize(32, 32));
    EXPECT_EQ(bare.pixelColor(16, 16), QColor(255, 255, 0));
    EXPECT_EQ(bare.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(bare.pixelColor(31, 31), QColor(0, 0, 0));
    // An icon of its own is stretched over the whole image.
    const QImage blue = list.itemImage(1);
    EXPECT_EQ(blue.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(blue.pixelColor(31, 31), QColor(0, 0, 255));

    // A plain transparent colour clears its pixels; the tree painter insets.
    const TPicture red{QStringLiteral("TBitmap"), pngOf(Qt::red)};
    const QImage cleared = paintItemIcon(red, {8, 8}, clWindow, 0x0000FF, false);
    EXPECT_EQ(cleared.pixelColor(4, 4).alpha(), 0);
    const QImage inset = paintItemIcon({}, {18, 18}, clWindow, clNone, true);
    EXPECT_EQ(inset.pixelColor(0, 0).alpha(), 0);       // the frame of the mask
    EXPECT_EQ(inset.pixelColor(1, 1), QColor(0, 0, 0)); // the outline, inset
    EXPECT_EQ(inset.pixelColor(9, 9), QColor(255, 255, 255));
}

TEST_F(InputWidgets, ListViewRaisesItsChangeOnlyWhenTheSelectionMovesToAnotherItem) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    list.modelChanged();
    QTableView* report = list.reportView();
    const std::vector<TListViewItem>& items = blockOf<ListViewBlock>(object).Items;
    const auto clickRow = [&](int row) {
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                          report->visualRect(report->model()->index(row, 0)).center());
    };
    clickRow(0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 1);
    EXPECT_TRUE(items[0].Selected);

    clickRow(0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 1);
    EXPECT_EQ(form.count("ListView1:Click"), 2);

    clickRow(1);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 2);
    EXPECT_FALSE(items[0].Selected);
    EXPECT_TRUE(items[1].Selected);

    // A selection set on the block is shown without a change.
    blockOf<ListViewBlock>(object).Items[1].Selected = false;
    blockOf<ListViewBlock>(object).Items[0].Selected = true;
    list.modelChanged();
    EXPECT_EQ(report->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 2);
    // Enter and Space ask the form to follow the item to its tree node.
    report->setFocus();
    QTest::keyClick(report, Qt::Key_Return);
    QTest::keyClick(report, Qt::Key_A);
    EXPECT_EQ(form.count("ListView1:ListViewKeyDown"), 1);
}

TreeViewBlock sampleTree() {
    TreeViewBlock tree;
    TreeNodeData a, a1, a2, a1x, b;
    a.Item = listItem(QStringLiteral("a"), QStringLiteral("Animals"));
    a.Item.Icon = {QStringLiteral("TPngImage"), pngOf(Qt::green)};
    a1.Item = listItem(QStringLiteral("a1"), QStringLiteral("Cats"));
    a2.Item = listItem(QStringLiteral("a2"), QStringLiteral("Dogs"));
    a1x.Item = listItem(QStringLiteral("a1x"), QStringLiteral("Lions"));
    a1.Nodes = {a1x};
    a.Nodes = {a1, a2};
    // Three items: the first two stand for the children, the third for none.
    a.Item.ListViewItems = {listItem(QStringLiteral("i1"), QStringLiteral("ignored")),
                            listItem(QStringLiteral("i2"), QStringLiteral("ignored")),
                            listItem(QStringLiteral("i3"), QStringLiteral("Fish"), QStringLiteral("wet"))};
    b.Item = listItem(QStringLiteral("b"), QStringLiteral("Plants"));
    tree.Nodes = {a, b};
    tree.AssociatedListView = QStringLiteral("ListView1");
    return tree;
}

TEST_F(InputWidgets, TreeViewShowsNodesExpandedToItsLevelWithInsetIcons) {
    TAuObject& object =
        add<TreeViewBlock>(QStringLiteral("Tree1"), [](TreeViewBlock& b) { b = sampleTree(); });
    AuTreeView& tree = control<AuTreeView>(object);
    QTreeWidget* widget = tree.tree();
    ASSERT_EQ(widget->topLevelItemCount(), 2);
    QTreeWidgetItem* animals = widget->topLevelItem(0);
    EXPECT_EQ(animals->text(0), QStringLiteral("Animals"));
    EXPECT_EQ(animals->child(1)->text(0), QStringLiteral("Dogs"));
    EXPECT_TRUE(animals->isExpanded());
    EXPECT_FALSE(animals->child(0)->isExpanded());
    const QImage icon = tree.nodeImage(0);
    EXPECT_EQ(icon.size(), QSize(18, 18));
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(9, 9), QColor(0, 255, 0));
    EXPECT_EQ(tree.nodeImage(2).pixelColor(1, 1), QColor(0, 0, 0)); // Lions: no icon, outlined
    EXPECT_TRUE(form.events.isEmpty());
}

TEST_F(InputWidgets, TreeViewWritesTheChosenNodeAndShowsTheBlocksSelection) {
    TAuObject& object =
        add<TreeViewBlock>(QStringLiteral("Tree1"), [](TreeViewBlock& b) { b = sampleTree(); });
    QTreeWidget* tree = control<AuTreeView>(object).tree();
    TreeViewBlock& b = blockOf<TreeViewBlock>(object);
    QTreeWidgetItem* dogs = tree->topLevelItem(0)->child(1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dogs).center());
    EXPECT_TRUE(b.Nodes[0].Nodes[1].Item.Selected);
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dogs).center());
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);

    // The form selects a node on the block: the tree follows, keeping its
    // expansion, and raises nothing.
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    b.Nodes[0].Nodes[1].Item.Selected = false;
    b.Nodes[0].Nodes[0].Nodes[0].Item.Selected = true;
    controlOf(object)->modelChanged();
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Lions"));
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);
}

// The list and tree views in a running form: the form fills the list from
// the tree and runs the item actions; the views show and report.
class InputWidgetsInAForm : public ::testing::Test {
  protected:
    test::RuntimeFixture fixture;
    test::RecordingSink sink;
};

TEST_F(InputWidgetsInAForm, TreeDrivesTheListAndTheListLeadsBackToTheTree) {
    TFormModel model = test::newForm(QStringLiteral("Browse"));
    TAuObject* treeObject =
        test::addObject(*model.Root, otTreeView, QStringLiteral("Tree"), {0, 0, 150, 200});
    TAuObject* listObject =
        test::addObject(*model.Root, otListView, QStringLiteral("List"), {160, 0, 250, 200});
    treeObject->OnMouseUpActions = {test::say(QStringLiteral("tree change"))};
    listObject->OnMouseUpActions = {test::say(QStringLiteral("list change"))};
    TreeViewBlock tree = sampleTree();
    tree.AssociatedListView = QStringLiteral("List");
    tree.Nodes[0].Item.ObjectItemActions = {test::say(QStringLiteral("animals node"))};
    tree.Nodes[0].Nodes[0].Item.ObjectItemActions = {test::say(QStringLiteral("cats node"))};
    tree.Nodes[0].Item.ListViewItems[2].ObjectItemActions = {test::say(QStringLiteral("fish item"))};
    static_cast<TreeViewBlock&>(*treeObject->Block) = tree;
    auto& list = static_cast<ListViewBlock&>(*listObject->Block);
    list.Columns.resize(2);
    list.ViewStyle = ListViewBlock::vsReport;
    test::addProjectForm(QStringLiteral("Browse"), model);

    TAutoRunForm form;
    ASSERT_TRUE(LoadFormData(*project().Forms[0], form, false));
    form.show();
    auto& listView = dynamic_cast<AuListView&>(*controlOf(*form.findObject(QStringLiteral("List"))));
    QTreeWidget* treeWidget =
        dynamic_cast<AuTreeView&>(*controlOf(*form.findObject(QStringLiteral("Tree")))).tree();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView.viewStyle() == ListViewBlock::vsReport; }));
    QTableView* report = listView.reportView();
    const auto clickRow = [&](int row) {
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                          report->visualRect(report->model()->index(row, 0)).center());
    };

    // Once shown, the form selects the first node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeWidget->currentItem() == treeWidget->topLevelItem(0); }));
    const auto clickNode = [&](int index) {
        QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {},
                          treeWidget->visualItemRect(treeWidget->topLevelItem(index)).center());
    };
    test::probeLog().clear();
    clickNode(1);
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change"}));
    EXPECT_EQ(report->model()->rowCount(), 0);
    test::probeLog().clear();
    clickNode(0);
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change", "Browse:animals node"}));
    ASSERT_EQ(report->model()->rowCount(), 3);
    EXPECT_EQ(report->model()->index(0, 0).data().toString(), QStringLiteral("Cats"));
    EXPECT_EQ(report->model()->index(2, 0).data().toString(), QStringLiteral("Fish"));
    EXPECT_EQ(report->model()->index(2, 1).data().toString(), QStringLiteral("wet"));

    test::probeLog().clear();
    clickRow(2);
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:list change", "Browse:fish item"}));
    test::probeLog().clear();
    clickRow(2);
    EXPECT_TRUE(test::probeLog().isEmpty());

    // Double-clicking an item that stands for a node selects that node,
    // which fills the list from it.
    clickRow(0);
    test::probeLog().clear();
    QTest::mouseDClick(report->viewport(), Qt::LeftButton, {},
                       report->visualRect(report->model()->index(0, 0)).center());
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change", "Browse:cats node"}));
    EXPECT_EQ(treeWidget->currentItem()->text(0), QStringLiteral("Cats"));
    EXPECT_EQ(report->model()->rowCount(), 0); // Cats has no items of its own
    form.close();
}

// ---- the mouse ----------------------------------------------------------

TEST_F(InputWidgets, CompoundControlsRaiseEachMouseEventOnceAndKeepItFromTheirParent) {
    struct Case {
        std::function<TAuObject&()> make;
        std::function<QWidget*(TAuObject&)> target;
    };
    std::vector<Case> cases = {
        {[&]() -> TAuObject& {
             return add<SpinEditBlock>(QStringLiteral("X"), [](SpinEditBlock&) {}, {10, 10, 97, 21});
         },
         [&](TAuObject& o) -> QWidget* { return control<AuSpinEdit>(o).spinBox()->findChild<QLineEdit*>(); }},
        {[&]() -> TAuObject& { return add<MemoBlock>(QStringLiteral("X"), [](MemoBlock&) {}); },
         [&](TAuObject& o) -> QWidget* { return control<AuMemo>(o).edit()->viewport(); }},
        {[&]() -> TAuObject& {
             return add<DateTimePickerBlock>(QStringLiteral("X"), [](DateTimePickerBlock&) {},
                                             {10, 10, 150, 21});
         },
         [&](TAuObject& o) -> QWidget* {
             return control<AuDateTimePicker>(o).edit()->findChild<QLineEdit*>();
         }},
        {[&]() -> TAuObject& { return add<RichTextBlock>(QStringLiteral("X"), [](RichTextBlock&) {}); },
         [&](TAuObject& o) -> QWidget* { return control<AuRichText>(o).edit()->viewport(); }},
    };
    int seen = 0;
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++*count;
            return false;
        }
    } counter;
    counter.count = &seen;
    host.installEventFilter(&counter);
    for (Case& c : cases) {
        form.events.clear();
        TAuObject& object = c.make();
        QWidget* target = c.target(object);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(form.events, QStringList({"X:MouseDown", "X:MouseUp", "X:Click"}))
            << form.events.join(u' ').toStdString();
        root->takeChild(0);
    }
    EXPECT_EQ(seen, 0);
}

} // namespace
