// The item editors on their own: what OK gives (nothing when nothing
// changed), the colour dialog's palette, recent and custom colours and their
// place in the settings file, the picture editor's formats, and the text and
// date-time editors.
#include "designer/DesignerSettings.h"
#include "designer/editors/ColourDialog.h"
#include "designer/editors/DateTimeDialog.h"
#include "designer/editors/MenuEditorDialog.h"
#include "designer/editors/PanelListDialog.h"
#include "designer/editors/PictureEditorDialog.h"
#include "designer/editors/TextEditorDialog.h"
#include "model/StreamPrimitives.h"
#include "objects/inputs/DateWidgets.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Fixture with a GUI application; dir holds the files the tests write, and sink collects the
// messages the dialogs report.
class ItemEditors : public WithGuiApp, public ::testing::Test {
  protected:
    QTemporaryDir dir;
    ScriptedSink sink;
};

} // namespace

TEST_F(ItemEditors, TheColourDialogPicksFromItsPaletteButNotOnTheGridLines) {
    // Recent and custom colours, shared by every dialog built with this memory.
    ColourMemory memory;
    ColourDialog dialog(clBtnFace, memory);
    // The palette is read back as an image so the expected colour comes from the pixel actually
    // drawn.
    const QImage palette = dialog.palette()->pixmap().toImage();
    // Lines lie on every 25th column and 17th row; a click within a pixel of one picks nothing.
    for (const QPoint line : {QPoint(25, 8), QPoint(26, 8), QPoint(24, 8), QPoint(12, 17), QPoint(12, 16)}) {
        dialog.clickPalette(line);
        EXPECT_EQ(dialog.colour(), clBtnFace) << line.x() << "," << line.y();
    }
    dialog.clickPalette({37, 25});
    const QColor cell = palette.pixelColor(37, 25);
    // The pixel is packed with red in the low byte, green next and blue above, as TColor stores
    // it.
    EXPECT_EQ(dialog.colour(), TColor(cell.red() | cell.green() << 8 | cell.blue() << 16));
    EXPECT_NE(dialog.colour(), clBtnFace);
    dialog.setColour(0x336699);
    // 0x336699 splits into blue 0x33 = 51, green 0x66 = 102 and red 0x99 = 153; the text lists R,
    // G, B, then the value as eight hex digits.
    EXPECT_EQ(dialog.componentsText(), "R: 153 G: 102 B: 51 00336699");
}

TEST_F(ItemEditors, TheColourDialogReportsAChangeOnlyForANewColourAndRemembersIt) {
    ColourMemory memory;
    {
        // The same colour again is no change and leaves the recent colours.
        ColourDialog dialog(0x0000FF, memory);
        dialog.setColour(0x00FF00);
        dialog.setColour(0x0000FF);
        // A final colour equal to the starting one gives nullopt, even after passing through
        // another colour.
        EXPECT_EQ(dialog.result(), std::nullopt);
        // recent[0] still holds clWhite, as in the fresh memory.
        EXPECT_EQ(memory.recent[0], clWhite);
    }
    {
        ColourDialog dialog(0x0000FF, memory);
        dialog.setColour(0x00FF00);
        // A different final colour is the result and becomes the first recent colour.
        EXPECT_EQ(dialog.result(), std::optional<TColor>(0x00FF00));
        EXPECT_EQ(memory.recent[0], 0x00FF00);
    }
    {
        // A colour already among the recent ones keeps its place.
        ColourDialog dialog(clNone, memory);
        dialog.setColour(0x123456);
        // 0x123456 is taken before the second dialog opens and ends up first among the recent
        // colours, pushing 0x00FF00 to second and clWhite to third.
        dialog.result();
        ColourDialog again(0x0000FF, memory);
        again.setColour(0x00FF00);
        EXPECT_EQ(again.result(), std::optional<TColor>(0x00FF00));
        // 0x00FF00 was already recent, so choosing it again leaves the order 0x123456, 0x00FF00,
        // clWhite.
        EXPECT_EQ(memory.recent[0], 0x123456);
        EXPECT_EQ(memory.recent[1], 0x00FF00);
        EXPECT_EQ(memory.recent[2], clWhite);
        // A recent swatch selects its colour; "Add ->" puts it in front of the custom ones.
        again.recentSwatch(1)->click();
        EXPECT_EQ(again.colour(), 0x00FF00);
        // Adding 0x00FF00 and then 0xABCDEF leaves the custom order 0xABCDEF, 0x00FF00.
        again.addCustom();
        again.setColour(0xABCDEF);
        again.addCustom();
        EXPECT_EQ(memory.custom[0], 0xABCDEF);
        EXPECT_EQ(memory.custom[1], 0x00FF00);
        again.customSwatch(1)->click();
        EXPECT_EQ(again.colour(), 0x00FF00);
    }
    // Both lists live in the settings file.
    const QString file = dir.filePath("quellmaker.ini");
    // Saved, then loaded through a fresh settings object; both lists must come back equal.
    DesignerSettings settings;
    settings.colours = memory;
    settings.save(file);
    DesignerSettings read;
    read.load(file);
    EXPECT_EQ(read.colours.recent, memory.recent);
    EXPECT_EQ(read.colours.custom, memory.custom);
}

TEST_F(ItemEditors, TheTextEditorGivesTheLinesOnlyWhenTheyChanged) {
    // Unchanged lines give no result.
    TextEditorDialog same({"one", "two"});
    EXPECT_EQ(same.result(), std::nullopt);
    TextEditorDialog edited({"one", "two"});
    edited.memo()->setPlainText("one\ntwo\nthree\n");
    // The trailing line break adds no empty fourth line.
    EXPECT_EQ(edited.result(), std::optional<QStringList>({"one", "two", "three"}));
    // Saved with Windows line ends, loaded back as the same lines.
    const QString file = dir.filePath("lines.txt");
    ASSERT_TRUE(edited.saveFile(file));
    TextEditorDialog loaded({});
    ASSERT_TRUE(loaded.loadFile(file));
    EXPECT_EQ(loaded.result(), std::optional<QStringList>({"one", "two", "three"}));
    TextEditorDialog cleared({"x"});
    cleared.memo()->clear();
    // Clearing the memo is a change to an empty list, not nullopt.
    EXPECT_EQ(cleared.result(), std::optional<QStringList>(QStringList()));
}

TEST_F(ItemEditors, ThePictureEditorLoadsSavesAndClearsPictures) {
    const QString png = dir.filePath("four.png");
    // A 4 by 3 blue picture written as PNG for the editor to load.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png));

    // With no picture loaded, Save and Clear start disabled and there is nothing to give.
    PictureEditorDialog dialog({}, false, sink);
    EXPECT_EQ(dialog.formatText(), "[None]");
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_FALSE(dialog.clearButton()->isEnabled());
    EXPECT_EQ(dialog.result(), std::nullopt);
    ASSERT_TRUE(dialog.loadFile(png));
    // The text names the format and the size in pixels, width then height.
    EXPECT_EQ(dialog.formatText(), "PngImage  [4 X 3]");
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->ClassName, "TPngImage");
    QFile original(png);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The result holds the file's bytes exactly as read, compared byte for byte.
    EXPECT_EQ(dialog.result()->Data, original.readAll());
    // Shown at its own size: a small picture is never enlarged.
    EXPECT_EQ(dialog.box()->pixmap().size(), QSize(4, 3));

    const QString copy = dir.filePath("copy.png");
    ASSERT_TRUE(dialog.saveFile(copy));
    // The saved copy decodes to the same blue.
    EXPECT_EQ(QImage(copy).pixelColor(1, 1), QColor(Qt::blue));

    // Clearing a picture that was there is a change to no picture.
    PictureEditorDialog clearing(*dialog.result(), false, sink);
    clearing.clear();
    ASSERT_TRUE(clearing.result());
    EXPECT_TRUE(clearing.result()->isEmpty());

    // An icon row takes icons only.
    PictureEditorDialog icon({}, true, sink);
    // An icon row refuses the PNG, reports an error through the sink and keeps no result.
    EXPECT_FALSE(icon.loadFile(png));
    EXPECT_EQ(sink.messages, QStringList({"Error: Failed to load Icon file."}));
    EXPECT_EQ(icon.result(), std::nullopt);
}

TEST_F(ItemEditors, TheDateTimeDialogShowsItsModesAndGivesOnlyAChangedValue) {
    // Noon on 29 February 2024, turned into the day count the dialogs work in.
    const double noon = daysFromDateTime(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    DateTimeDialog both(DateTimeDialog::DateAndTime, noon);
    ASSERT_NE(both.dateEdit(), nullptr);
    ASSERT_NE(both.timeEdit(), nullptr);
    EXPECT_EQ(both.windowTitle(), "Date Time");
    // Unchanged, the dialog gives no result.
    EXPECT_EQ(both.result(), std::nullopt);
    both.timeEdit()->setTime(QTime(18, 30));
    ASSERT_TRUE(both.result());
    // The changed time comes back with the date kept.
    EXPECT_EQ(dateTimeFromDays(*both.result()), QDateTime(QDate(2024, 2, 29), QTime(18, 30)));

    // A time-only dialog keeps the date.
    DateTimeDialog time(DateTimeDialog::TimeOnly, noon);
    // A time-only dialog has no date editor.
    EXPECT_EQ(time.dateEdit(), nullptr);
    time.timeEdit()->setTime(QTime(9, 15));
    EXPECT_EQ(dateTimeFromDays(*time.result()), QDateTime(QDate(2024, 2, 29), QTime(9, 15)));

    // The date-only dialog, left unchanged, gives no result.
    DateDialog date(noon);
    EXPECT_EQ(date.windowTitle(), "Select Date");
    EXPECT_EQ(date.result(), std::nullopt);
}

TEST_F(ItemEditors, TheMenuEditorNamesNewItemsAndDropsTheAmpersandsOfAnEditedMenu) {
    // An empty menu, left unchanged, gives no result.
    MenuEditorDialog empty({}, sink);
    EXPECT_EQ(empty.result(), std::nullopt);
    // The sub item goes under the root just added, giving one top-level item with one child; names
    // are numbered in the order items are made.
    empty.addRootItem();
    empty.addSubItem();
    QTreeWidget* tree = empty.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(empty.itemName(tree->topLevelItem(0)), "MenuItem1");
    EXPECT_EQ(empty.itemName(tree->topLevelItem(0)->child(0)), "MenuItem2");
    // The selected item's properties.
    empty.captionEdit()->setText("Open");
    emit empty.captionEdit()->textEdited("Open");
    empty.shortcutBox()->setCurrentText("Ctrl+O");
    emit empty.shortcutBox()->activated(empty.shortcutBox()->currentIndex());
    empty.flag("Checked")->setChecked(true);
    const std::optional<std::vector<TMenuItemData>> made = empty.result();
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 1u);
    // The root item keeps its generated name as its caption.
    EXPECT_EQ((*made)[0].Caption, "MenuItem1");
    ASSERT_EQ((*made)[0].Items.size(), 1u);
    const TMenuItemData& open = (*made)[0].Items[0];
    EXPECT_EQ(open.Caption, "Open");
    // The test expects Ctrl+O as the 0x4000 bit together with the character 'O'.
    EXPECT_EQ(open.ShortCut, 0x4000 | 'O');
    EXPECT_TRUE(open.Checked);
    EXPECT_TRUE(open.Enabled);
    // The item's name is kept packed in its Hint and read back with GetPackedName.
    EXPECT_EQ(GetPackedName(open.Hint), "MenuItem2");

    // A stored menu keeps its names; once edited its captions lose the "&".
    std::vector<TMenuItemData> stored = *made;
    stored[0].Caption = "&File";
    MenuEditorDialog edit(stored, sink);
    // Opening a stored menu and changing nothing gives no result.
    EXPECT_EQ(edit.result(), std::nullopt);
    edit.tree()->setCurrentItem(edit.tree()->topLevelItem(0)->child(0));
    // With the child selected, addRootItem still adds at top level, giving two roots; the new one
    // is MenuItem3, after the names already in the menu.
    edit.addRootItem();
    const std::optional<std::vector<TMenuItemData>> edited = edit.result();
    ASSERT_TRUE(edited);
    ASSERT_EQ(edited->size(), 2u);
    // The edited result drops the "&" from "&File".
    EXPECT_EQ((*edited)[0].Caption, "File");
    EXPECT_EQ(GetPackedName((*edited)[1].Hint), "MenuItem3");
    edit.tree()->setCurrentItem(edit.tree()->topLevelItem(0));
    // Deleting the first root takes its child with it, leaving one item.
    edit.deleteItem();
    EXPECT_EQ(edit.result()->size(), 1u);
    // The expected count of shortcut entries is written as a sum, 1 + 26 + 26 + 48 + 8 = 109.
    EXPECT_EQ(menuShortcuts().size(), 1u + 26 + 26 + 48 + 8);
}

TEST_F(ItemEditors, ThePanelEditorAddsDeletesAndEditsEntriesInOrder) {
    // Starts with one status panel: caption Ready, alignment 0, width 80.
    PanelListDialog dialog(PanelListDialog::StatusPanels, {{"Ready", 0, 80}});
    EXPECT_EQ(dialog.windowTitle(), "Status Bar Panels Editor");
    EXPECT_EQ(dialog.result(), std::nullopt);
    dialog.addButton()->click();
    // A new panel has the caption "New Panel", alignment 0 and width 100.
    EXPECT_EQ(dialog.entries().back(), (PanelEntry{"New Panel", 0, 100}));
    dialog.captionEdit()->setText("Total");
    emit dialog.captionEdit()->textEdited("Total");
    dialog.alignmentBox()->setCurrentText("Right");
    emit dialog.alignmentBox()->activated(dialog.alignmentBox()->currentIndex());
    // A width of 0 comes back as 1, and Right is stored as alignment 1.
    dialog.widthBox()->setValue(0); // below the least width
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(*dialog.result(), (std::vector<PanelEntry>{{"Ready", 0, 80}, {"Total", 1, 1}}));
    // Selecting the first entry and deleting it leaves only the edited one.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(0));
    dialog.deleteButton()->click();
    EXPECT_EQ(*dialog.result(), (std::vector<PanelEntry>{{"Total", 1, 1}}));
    // Clear empties the list; with no entry left, the caption edit and the Clear button are
    // disabled.
    dialog.clearButton()->click();
    EXPECT_TRUE(dialog.result()->empty());
    EXPECT_FALSE(dialog.captionEdit()->isEnabled());
    EXPECT_FALSE(dialog.clearButton()->isEnabled());

    // In column mode, started empty, a new entry is named "New Column".
    PanelListDialog columns(PanelListDialog::ListColumns, {});
    EXPECT_EQ(columns.windowTitle(), "ListView Column Editor");
    columns.addButton()->click();
    EXPECT_EQ(columns.entries().back().caption, "New Column");
}
