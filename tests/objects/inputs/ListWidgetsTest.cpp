// List boxes, combo boxes and colour boxes.
#include "objects/inputs/ListWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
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

// Checks the list box, combo box and colour box against their blocks. Each test adds a block
// through the InputWidgets fixture, reads the Qt widget built from it, drives that widget with a
// simulated click or key, and checks both the value written back into the block and the events the
// form recorded. The list box and combo box write the chosen index to ItemIndex and raise Click.
// The colour box writes a colour value to Selected and raises Change, and labels its entries with
// colorBoxName, which is checked on its own first.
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
    // MultiSelect on the block maps to extended selection, so the preset row 1 is both current and
    // selected.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(blockOf<ListBoxBlock>(object).ItemIndex, 2);
    // One click yields the whole sequence in this order: press, release, then Click, with no
    // separate Change.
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
    // Not editable, so the user can only pick among Items; DropDownCount becomes the popup's row
    // limit.
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("one"));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    combo->setFocus();
    // Down arrow on a focused, closed combo moves from index 0 to 1 without opening the popup,
    // which is enough to write ItemIndex and raise Click once.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(blockOf<ComboBoxBlock>(object).ItemIndex, 1);
    EXPECT_EQ(form.events, QStringList({"Combo1:Click"}));
}

TEST_F(InputWidgets, ColorBoxNamesItsColoursAndWritesTheChoiceBack) {
    // The second argument picks the naming: true gives readable names and false the cl-prefixed
    // constant names; a colour with no name gives an empty string.
    EXPECT_EQ(colorBoxName(0xF0CAA6, true), QStringLiteral("Sky Blue"));
    EXPECT_EQ(colorBoxName(clBtnFace, false), QStringLiteral("clBtnFace"));
    EXPECT_EQ(colorBoxName(clNone, true), QStringLiteral("None"));
    EXPECT_EQ(colorBoxName(0x123456, true), QString());

    TAuObject& pretty = add<ColorBoxBlock>(
        QStringLiteral("Colors1"), [](ColorBoxBlock& b) { b.Selected = 0x0000FF; }, {10, 10, 193, 25});
    QComboBox* box = control<AuColorBox>(pretty).comboBox();
    // With the default style the custom entry comes first, so the named colours start at index 1.
    EXPECT_EQ(box->itemText(0), QStringLiteral("Custom..."));
    // Colours keep red in the low byte: 0x0000FF is stored for red and the swatch centre reads
    // back as Qt red.
    EXPECT_EQ(box->currentText(), QStringLiteral("Red"));
    const QImage swatch = box->itemIcon(box->currentIndex()).pixmap(box->iconSize()).toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
    // The swatch is outlined in black, so its corners are black and only its inside carries the
    // colour.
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
    // An unnamed colour is listed as $ plus eight hex digits, and colorAt maps that entry back to
    // the exact value.
    EXPECT_EQ(second->currentText(), QStringLiteral("$00123456"));
    EXPECT_EQ(control<AuColorBox>(plain).colorAt(second->currentIndex()), 0x123456);
}

} // namespace
