// Buttons, check boxes and radio buttons.
#include "objects/inputs/ButtonWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/DateWidgets.h"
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

// The bold style flag and the caption reach the push button, and one press gives exactly one
// Click.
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

    // A mouse click raises MouseDown, MouseUp and Click, in that order.
    QTest::mouseClick(button, Qt::LeftButton, {}, middle(button));
    EXPECT_EQ(form.events, QStringList({"Button1:MouseDown", "Button1:MouseUp", "Button1:Click"}));

    form.events.clear();
    button->setFocus();
    // Space from the keyboard raises Click only, with no mouse events.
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
    // Default maps onto the push button's isDefault.
    EXPECT_TRUE(control<AuStandardButton>(ok).button()->isDefault());

    QLineEdit* line = control<AuEdit>(edit).lineEdit();
    line->setFocus();
    // The line edit does not use Return or Escape, so they reach the Default and Cancel buttons.
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(form.count("Ok:Click"), 1);
    EXPECT_EQ(form.count("Cancel:Click"), 1);

    // A memo keeps its Enter.
    form.events.clear();
    QPlainTextEdit* text = control<AuMemo>(memo).edit();
    text->setFocus();
    // The memo consumes Return for itself, so the default button is not clicked.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(form.count("Ok:Click"), 0);
}

TEST_F(InputWidgets, WordWrappedCaptionsBreakAtTheWidth) {
    // A width of 10000 fits everything on one line; a width of 1 puts each word on its own line.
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
    // Only the breaking spaces become newlines; the words are otherwise kept.
    EXPECT_EQ(QString(shown).replace(u'\n', u' '), QStringLiteral("a rather long caption that wraps"));
}

// State decides what is shown and Checked is ignored: Checked with cbGrayed shows partial even
// when AllowGrayed is off, and unchecked with cbChecked shows checked.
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
        // Distinct names and tops 40, 70 and 100 keep the three objects apart.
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

// With AllowGrayed, clicks cycle checked, grayed, unchecked; Checked holds only in cbChecked.
// Clicks raise Click but never Change.
TEST_F(InputWidgets, CheckBoxClicksGoRoundThePlatformStatesAndAreWrittenBack) {
    TAuObject& object = add<CheckBoxBlock>(QStringLiteral("Check1"),
                                           [](CheckBoxBlock& b) {
                                               b.Caption = QStringLiteral("Agree");
                                               b.AllowGrayed = true;
                                               // Left-justified text sits left of the box, which
                                               // the control shows as right-to-left layout.
                                               b.Alignment = CheckAlignment::taLeftJustify;
                                               b.Color = 0x00FF00; // green
                                           },
                                           {10, 10, 120, 24});
    QCheckBox* box = control<AuCheckBox>(object).checkBox();
    const CheckBoxBlock& b = blockOf<CheckBoxBlock>(object);
    EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
    // The background colour covers the control's corner.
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
    // Clicking B checks B and unchecks A in their blocks, not only on screen.
    QTest::mouseClick(other, Qt::LeftButton, {}, middle(other));
    EXPECT_TRUE(blockOf<RadioButtonBlock>(b).Checked);
    EXPECT_FALSE(blockOf<RadioButtonBlock>(a).Checked);
    EXPECT_EQ(form.events, QStringList({"RadioB:MouseDown", "RadioB:MouseUp", "RadioB:Click"}));

    // A stored unchecked state unchecks even the group's checked button.
    blockOf<RadioButtonBlock>(b).Checked = false;
    // applyBlock pushes the block's stored state onto the widget.
    controlOf(b)->applyBlock();
    EXPECT_FALSE(other->isChecked());
}

} // namespace
