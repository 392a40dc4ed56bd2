// The property inspector: the selected object's rows from its kind's field
// list, each editor kind driven through the grid, the model, the control and
// the tree following, one undo step per change back to the identical form
// stream, and a refused number.
#include "designer/DesignerFixture.h"
#include "designer/FormSnapshot.h"
#include "designer/InspectorTable.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyInspector.h"
#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "objects/containers/PanelBlock.h"
#include "objects/inputs/EditBlocks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Test fixture over the designer window from DesignerFixture. Its helpers drive the inspector only
// through the editors a user would reach, so each test checks the grid, the model and the controls
// together.
class Inspector : public DesignerFixture {
  protected:
    // The inspector of the fixture's window. The rows it shows follow the selection, so helpers
    // look a row up by caption every time rather than keeping a row number.
    PropertyInspector& grid() { return window->inspector(); }

    // Opens the row's editor, types the text and presses Return.
    void type(const QString& caption, const QString& text) {
        // editValue opens the editor of the row found by caption. A null cast means that row's
        // editor is not a line edit, and the test fails naming the caption.
        auto* line = qobject_cast<QLineEdit*>(grid().editValue(grid().rowOf(caption)));
        ASSERT_NE(line, nullptr) << caption.toStdString();
        // Selecting all first makes the typed text replace the current value instead of being
        // inserted into it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The grid commits a Return once the key's event is over.
        QCoreApplication::processEvents();
    }
    // Opens the row's drop-down and picks the word by typing it, as the
    // keyboard search of a closed list does.
    void choose(const QString& caption, const QString& word) {
        // Same lookup as type, but the row must open a drop-down.
        auto* box = qobject_cast<QComboBox*>(grid().editValue(grid().rowOf(caption)));
        ASSERT_NE(box, nullptr) << caption.toStdString();
        QTest::keyClicks(box, word);
        // The typing must land exactly on the word; a partial match would leave another value
        // chosen and the later checks would test the wrong change.
        ASSERT_EQ(box->currentText(), word);
    }
    // Column 0 captions from top to bottom, so a test can compare the whole row order at once.
    QStringList captions() {
        QStringList all;
        for (int row = 0; row < grid().rowCount(); ++row)
            all << grid().item(row, 0)->text();
        return all;
    }
};

} // namespace

// Checks the static row table against the model for every object kind, without a window.
TEST(InspectorTable, EveryRegisteredRowNamesAnEditableFieldOfItsKind) {
    // Field kinds an inspector editor can edit; a row naming a field of any other kind fails.
    const StoredKind editable[] = {StoredKind::String,   StoredKind::Lines,  StoredKind::Int32,
                                   StoredKind::Int16,    StoredKind::Byte,   StoredKind::Boolean,
                                   StoredKind::Color,    StoredKind::Double, StoredKind::Extended,
                                   StoredKind::DateTime, StoredKind::Font,   StoredKind::Picture};
    // Counted so an empty table cannot pass by never entering the loop; the count is checked after
    // the loop.
    int rows = 0;
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = TObjectType(k);
        for (const InspectorRow& row : inspectorTable().rows(kind)) {
            ++rows;
            // A structure row brings its own editor instead of a field.
            if (row.edit) {
                EXPECT_TRUE(row.show) << row.caption;
                continue;
            }
            // A fresh block of the kind supplies the fields that row.field is looked up in.
            const std::unique_ptr<ObjectBlock> block = CreateObjectBlock(kind);
            ASSERT_NE(block, nullptr) << k;
            const StoredField field = findStoredField(*block, QString::fromLatin1(row.field));
            EXPECT_NE(std::find(std::begin(editable), std::end(editable), field.kind), std::end(editable))
                << KindDisplayName(k).toStdString() << " " << row.caption;
            // Words stand for the values of a byte or a number.
            if (!row.choices.empty()) {
                EXPECT_TRUE(field.kind == StoredKind::Byte || field.kind == StoredKind::Int32) << row.caption;
            }
            if (row.use == RowUse::FontColour) {
                EXPECT_EQ(field.kind, StoredKind::Font) << row.caption;
            }
            if (row.use == RowUse::File || row.use == RowUse::Folder) {
                EXPECT_EQ(field.kind, StoredKind::String) << row.caption;
            }
        }
    }
    EXPECT_GT(rows, 0);
}

TEST_F(Inspector, ShowsTheNameTheKindsRowsAndTheCommonSections) {
    EXPECT_TRUE(grid().showsForm());
    // Adding an object selects it, so the grid switches from the form to the edit.
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(grid().object(), edit);
    EXPECT_EQ(
        captions(),
        QStringList({"Name",         "Text",    "Font",      "FontColor", "AutoHeight",    "CharCase",
                     "MaxLength",    "TabStop", "BackColor", "Border",    "Align",         "Enabled",
                     "Visible",      "Locked",  "Cursor",    "Hint",      "PopupMenu",     "Left",
                     "Top",          "Width",   "Height",    "OnClick",   "OnDoubleClick", "OnMouseEnter",
                     "OnMouseLeave", "OnChange"}));
    EXPECT_EQ(grid().horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(grid().horizontalHeaderItem(1)->text(), "Value");
    // Row 0 is the Name row and shows the generated name of the first edit.
    EXPECT_EQ(grid().item(0, 1)->text(), "Edit1");
    EXPECT_EQ(grid().choices(grid().rowOf("CharCase")), QStringList({"Normal", "UpperCase", "LowerCase"}));
    EXPECT_EQ(grid().choices(grid().rowOf("TabStop")), QStringList({"False", "True"}));
    EXPECT_EQ(grid().valueText(grid().rowOf("Cursor")), "Default");
    // Left shows the x position given to add, 40.
    EXPECT_EQ(grid().valueText(grid().rowOf("Left")), "40");

    // A timer has a place but no look; a panel's rows reach into its background record.
    TAuObject* timer = add(otTimer, {200, 200});
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(captions(),
              QStringList({"Name", "Enabled", "Interval", "Left", "Top", "Width", "Height", "OnTimer"}));
    TAuObject* panel = add(otPanel, {200, 40});
    ASSERT_NE(panel, nullptr);
    // Only the first 13 panel rows are compared; rows after them are not checked here.
    EXPECT_EQ(captions().mid(0, 13),
              QStringList({"Name", "Caption", "Font", "FontColor", "Alignment", "Layout", "BackColor",
                           "GradientStyle", "GradientColor", "BackImage", "BackImageStyle", "BorderStyle",
                           "ShadowColor"}));
    EXPECT_EQ(grid().choices(grid().rowOf("BorderStyle")), QStringList({"Flat", "Lowered", "Raised"}));

    // Selecting on the surface or in the tree shows that object's rows.
    window->surface().select(edit);
    // The signal is emitted by hand after select, so the grid updates the way it does for a
    // selection made on the surface.
    emit window->surface().selectionChanged();
    EXPECT_EQ(grid().object(), edit);
    // The form node shows the form's rows.
    window->tree().selectForm(0);
    // The form node has no object behind it, so object() is null while the form's rows are shown.
    EXPECT_EQ(grid().object(), nullptr);
    EXPECT_EQ(captions().mid(0, 3), QStringList({"FormName", "Caption", "FormIcon"}));
}

TEST_F(Inspector, EachEditorChangesTheModelAndTheControlAsOneUndoStep) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    // Form stream before any edit, compared byte for byte after every step is undone.
    const QByteArray before = takeSnapshot(window->workingForm());
    QUndoStack& undo = window->undoStack();
    // Steps already on the stack from adding the edit; each change is counted from here.
    const int steps = undo.count();
    auto& block = static_cast<EditBlock&>(*edit->Block);
    auto* line = qobject_cast<QLineEdit*>(controlOf(*edit)->widget());
    ASSERT_NE(line, nullptr);

    type("Text", "Hello");
    EXPECT_EQ(block.Text, "Hello");
    EXPECT_EQ(line->text(), "Hello");
    EXPECT_EQ(undo.count(), steps + 1);

    // "$60" is read as hexadecimal: 0x60 = 96. The model and the control move to 96, and the cell
    // is rewritten in decimal.
    type("Left", "$60");
    EXPECT_EQ(edit->Left, 96);
    EXPECT_EQ(line->x(), 96);
    EXPECT_EQ(grid().item(grid().rowOf("Left"), 1)->text(), "96");

    choose("Enabled", "False");
    EXPECT_FALSE(edit->Enable);
    EXPECT_FALSE(line->isEnabled());

    choose("CharCase", "UpperCase");
    EXPECT_EQ(block.CharCase, InputCharCase::ecUpperCase);
    // Four changes (Text, Left, Enabled, CharCase) made exactly four steps.
    EXPECT_EQ(undo.count(), steps + 4);
    EXPECT_TRUE(window->projectEditChanged());

    // The same value again is no change and no step.
    type("Text", "Hello");
    EXPECT_EQ(undo.count(), steps + 4);

    // One undo per change brings back the exact bytes of the snapshot.
    for (int i = 0; i < 4; ++i)
        undo.undo();
    EXPECT_EQ(takeSnapshot(window->workingForm()), before);
    EXPECT_EQ(grid().object(), nullptr); // the rows read objects that were loaded again
    // Redo reapplies the first step, the Text change; the object is read again from root() rather
    // than through edit, since the objects were loaded again.
    undo.redo();
    const TAuObject& again = *root().Objects[0];
    EXPECT_EQ(static_cast<const EditBlock&>(*again.Block).Text, "Hello");
}

TEST_F(Inspector, NameRenamesTheObjectAndItsTreeNode) {
    TAuObject* panel = add(otPanel, {40, 40});
    ASSERT_NE(panel, nullptr);
    // The Name row belongs to the panel because adding selected it; the tree's current node takes
    // the new name too.
    type("Name", "Header");
    EXPECT_EQ(panel->ObjectName, "Header");
    EXPECT_EQ(window->tree().currentItem()->text(0), "Header");

    type("Caption", "Totals");
    // The panel's caption row writes into the PanelBack record inside its block, not into a
    // top-level field.
    EXPECT_EQ(static_cast<PanelBlock&>(*panel->Block).PanelBack.Caption, "Totals");
}

TEST_F(Inspector, ARefusedNumberKeepsTheValueWithItsMessage) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    const int steps = window->undoStack().count();
    const int width = edit->Width;
    // Text that is not a number is refused.
    type("Width", "wide");
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0], "Information: \"wide\" is not a valid value.");
    EXPECT_EQ(edit->Width, width);
    // The cell is put back to the old width, and no undo step is pushed.
    EXPECT_EQ(grid().item(grid().rowOf("Width"), 1)->text(), QString::number(width));
    EXPECT_EQ(window->undoStack().count(), steps);

    // Out-of-range numbers are clamped to what the field holds, never refused.
    type("MaxLength", "99999999999");
    // 99999999999 does not fit an Int32 and becomes 2147483647, the largest value an Int32 holds;
    // the message count stays at one.
    EXPECT_EQ(static_cast<EditBlock&>(*edit->Block).MaxLength, 2147483647);
    EXPECT_EQ(sink.messages.size(), 1);
}

TEST_F(Inspector, AColourRowShowsTheColoursNameAndTakesTheDialogsColour) {
    TAuObject* label = add(otSimpleText, {40, 40});
    ASSERT_NE(label, nullptr);
    const QByteArray before = takeSnapshot(window->workingForm());
    const int row = grid().rowOf("BackColor");
    // A fresh label's BackColor is a named colour, shown by its name.
    EXPECT_EQ(grid().valueText(row), "Button Face");

    std::optional<TColor> answer;
    TColor offered = 0;
    // This function replaces the colour dialog: it records the colour the row offers and returns
    // answer, where nullopt stands for Cancel.
    grid().dialogs.colour = [&](TColor current) {
        offered = current;
        return answer;
    };
    const int steps = window->undoStack().count();
    auto* ellipsis = qobject_cast<QToolButton*>(grid().editValue(row));
    ASSERT_NE(ellipsis, nullptr);
    // Cancel, and the colour it already has, change nothing.
    ellipsis->click();
    // offered now holds the current colour, so the second click answers with the value already
    // there.
    answer = offered;
    ellipsis->click();
    EXPECT_EQ(window->undoStack().count(), steps);

    // TColor keeps red in the low byte, so 0x0000FF is pure red: the row names it Red and paints a
    // QColor(255, 0, 0) swatch.
    answer = 0x0000FF;
    ellipsis->click();
    EXPECT_EQ(grid().valueText(row), "Red");
    EXPECT_EQ(grid().item(row, 1)->data(Qt::DecorationRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(window->undoStack().count(), steps + 1);
    // A colour matching no name is shown as Custom, and the value is stored unchanged in the
    // block's Color field.
    answer = 0x030201;
    ellipsis->click();
    EXPECT_EQ(grid().valueText(row), "Custom");
    EXPECT_EQ(findStoredField(*label->Block, u"Color").as<TColor>(), 0x030201);

    // Two undos for the two colour changes restore the snapshot.
    window->undoStack().undo();
    window->undoStack().undo();
    EXPECT_EQ(takeSnapshot(window->workingForm()), before);
}

TEST_F(Inspector, TheCursorIsTypedOrChosenAndAWebProjectOffersTheFirstEight) {
    TAuObject* button = add(otStandardButton, {40, 40});
    ASSERT_NE(button, nullptr);
    const int row = grid().rowOf("Cursor");
    // A standard button outside a web project offers 22 cursor names.
    EXPECT_EQ(grid().choices(row).size(), 22);
    auto* box = qobject_cast<QComboBox*>(grid().editValue(row));
    ASSERT_NE(box, nullptr);
    // The drop-down is editable, so a name can also be typed into its line edit.
    ASSERT_NE(box->lineEdit(), nullptr);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(button->Cursor, -21); // HandPoint, two places below Default
    box->lineEdit()->selectAll();
    // A typed name is matched against the cursor names on Return; processEvents lets the deferred
    // commit run.
    QTest::keyClicks(box->lineEdit(), "SQLWait");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->Cursor, -17);
    // A name the table lacks is the default cursor.
    type("Hint", "Saves");
    box = qobject_cast<QComboBox*>(grid().editValue(row));
    ASSERT_NE(box, nullptr);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "Pointer");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->Cursor, 0);
    EXPECT_EQ(grid().valueText(row), "Default");
    EXPECT_EQ(button->Hint, "Saves");

    // After a new web project is made, the button added to it is offered only the first eight
    // cursor names.
    window->newProject(atWebStandAlone);
    TAuObject* web = add(otStandardButton, {40, 40});
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(grid().choices(grid().rowOf("Cursor")),
              QStringList({"Default", "Arrow", "HandPoint", "IBeam", "Help", "HourGlass", "Cross", "Size"}));
}

TEST_F(Inspector, ACommandAppliesTheValueBeingTypedAndARefusedOneStopsIt) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    // Found by its text among the window's actions, so the test runs the same command as the
    // window's menu entry.
    QAction* addForm = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == "Add Form") addForm = action;
    ASSERT_NE(addForm, nullptr);
    const size_t forms = window->project().Forms.size();
    const int width = edit->Width;

    auto* line = qobject_cast<QLineEdit*>(grid().editValue(grid().rowOf("Width")));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    // Typed but not committed: no Return is pressed.
    QTest::keyClicks(line, "1x");
    // Triggering the command first commits the pending text. "1x" is refused, so the command stops
    // and no form is added.
    addForm->trigger();
    EXPECT_EQ(sink.messages, QStringList({"Information: \"1x\" is not a valid value."}));
    EXPECT_EQ(window->project().Forms.size(), forms);
    EXPECT_EQ(edit->Width, width);
    // The line edit shows the old width again.
    EXPECT_EQ(line->text(), QString::number(width));

    line->selectAll();
    QTest::keyClicks(line, "150");
    // This time the pending value is valid, so it is applied and then the form is added.
    addForm->trigger();
    EXPECT_EQ(window->project().Forms.size(), forms + 1);
    // The form stored on leaving it holds the typed width.
    window->showForm(0);
    ASSERT_EQ(root().Objects.size(), 1u);
    EXPECT_EQ(root().Objects[0]->Width, 150);
}
