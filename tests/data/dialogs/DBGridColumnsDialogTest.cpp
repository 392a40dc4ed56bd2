// The grid columns dialog over a SQLite table: the list entries, every
// question of "Add", the field selection, the web variant, the editors and
// the buttons, each change reaching the block and the callback at once.
#include "data/dialogs/DBGridColumnsDialog.h"
#include "data/EngineTestSupport.h"
#include "data/dialogs/GridDialogTestSupport.h"
#include "data/dialogs/SelectFieldsDialog.h"
#include "data/widgets/DBGridWidget.h"
#include "objects/ObjectControl.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <map>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Tests drive the grid columns editor against a real SQLite file that holds a two-row people
// table, reached through three dataset objects: one that opens, one naming a table that does not
// exist, and one with no database. The fixture's context looks datasets up by name, counts every
// change callback in changes, and routes each question to a scripted sink whose answers are used
// in order. The free functions appendGridColumns, addGridColumns and moveGridColumn are checked on
// a bare block. DBGridColumnsForm is checked by finding its widgets by object name, clicking or
// editing them, and then reading the block and the counter back.
QStringList fieldNames(const DBGridBlock& block) {
    QStringList names;
    for (const DBGridColumnBlock& c : block.Columns)
        names << c.FieldName;
    return names;
}

class GridColumns : public test::WithGuiApp, public ::testing::Test {
  protected:
    // Builds the database first, then the connection, then the datasets that use it; a fatal
    // failure in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("shop.db");
        auto setup = test::openSqlite(file);
        test::execAll(*setup, {"CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city TEXT)",
                               "INSERT INTO people VALUES (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome')"});
        // Drops the setup connection before the fixture's own DBConnection opens the same file, so
        // only that connection stays alive during the tests.
        setup.reset();
        connections.push_back(std::make_unique<DBConnection>(
            test::connectionData("Shop", "Provider=SQLite;Data Source=" + file), sink));
        ASSERT_TRUE(connections[0]->DoOpen(kSilent));
        dataContext.messages = &sink;
        // Datasets resolve their database name through this lookup over the single opened
        // connection, which is named Shop.
        dataContext.findConnection = [this](const QString& name) {
            return GetDBConnectionFromName(connections, name);
        };
        // People opens normally; Broken names a table that does not exist, so opening it fails
        // with the provider's error; Unconnected names no database, so it stays closed even after
        // being asked to open.
        table("People", "Shop", "people");
        table("Broken", "Shop", "no_such_table");
        table("Unconnected", "", "people");

        // A path found in datasets yields that dataset. Any other path yields null, with the
        // second value set only for Label1, and this is how Add tells an object that is not a
        // DataSet (Label1) from one that cannot be found (Missing).
        context.findDataset = [this](const QString& path) {
            if (auto it = datasets.find(path); it != datasets.end())
                return GridDatasetLookup{it->second.get()};
            return GridDatasetLookup{nullptr, path == "Label1"};
        };
        // Every change reported by the form or by Add increments changes, so tests can count edits
        // exactly.
        context.changed = [this] { ++changes; };
        context.messages = &sink;
        // The shared block points at People unless a test redirects it.
        block.DataSetName = "People";
    }

    // Wraps a DBTableBlock in a new object and builds a DatasetObject from it; objects keeps each
    // object alive for the fixture's lifetime after it has been handed over by reference.
    void table(const QString& name, const QString& database, const QString& tableName) {
        auto o = NewAuObject();
        o->ObjectName = name;
        o->ObjectType = otDBTable;
        auto b = std::make_unique<DBTableBlock>();
        b->DatabaseName = database;
        b->TableName = tableName;
        o->Block = std::move(b);
        datasets[name] = std::make_unique<DatasetObject>(*o, dataContext);
        objects.push_back(std::move(o));
    }

    Dataset& people() { return datasets["People"]->dataset(); }

    // Opens People without messages, as the tests that need real field names require.
    void openPeople() { ASSERT_TRUE(DoActive(*datasets["People"], true, kSilent)); }

    // Looks a widget up by type and object name; a missing one is reported with its name and comes
    // back as null.
    template <class W> static W* child(QWidget& form, const char* name) {
        W* w = form.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    static void click(QWidget& form, const char* name) {
        QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
    }

    QTemporaryDir dir;
    test::ScriptedSink sink;
    DBConnectionList connections;
    DataContext dataContext;
    std::vector<TAuObjectPtr> objects;
    // Keyed by object name, which is the same string findDataset receives as a path.
    std::map<QString, std::unique_ptr<DatasetObject>> datasets;
    GridColumnsContext context;
    // The block most form tests edit; the form changes it in place, so checks read it directly.
    DBGridBlock block;
    int changes = 0;
};

// The field selection must not be reached on the paths that add an empty column.
const GridFieldSelector kNoSelection = [](Dataset&, QStringList&) {
    ADD_FAILURE() << "the field selection was opened";
    return false;
};

TEST_F(GridColumns, EntriesShowTheFieldNameOrTheColumnIndex) {
    // An empty field name shows as [Column] followed by its index, so entries 0 and 2 read
    // [Column0] and [Column2] while entry 1 shows its field.
    appendGridColumns(block, {"", "name", ""}, false);
    EXPECT_EQ(gridColumnEntryText(block.Columns[0], 0), "[Column0]");
    EXPECT_EQ(gridColumnEntryText(block.Columns[1], 1), "name");
    EXPECT_EQ(gridColumnEntryText(block.Columns[2], 2), "[Column2]");

    DBGridColumnsForm form(block, context);
    EXPECT_EQ(form.windowTitle(), "DBGrid Columns");
    QListWidget* list = form.list();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "[Column0]");
    EXPECT_EQ(list->item(1)->text(), "name");
    EXPECT_EQ(list->item(2)->text(), "[Column2]");
    // The first column is current as soon as the form opens.
    EXPECT_EQ(form.current(), 0);
    // One image for columns with a field, another for empty ones.
    const QImage empty = list->item(0)->icon().pixmap(16).toImage();
    EXPECT_FALSE(empty.isNull());
    EXPECT_NE(list->item(1)->icon().pixmap(16).toImage(), empty);
    EXPECT_EQ(list->item(2)->icon().pixmap(16).toImage(), empty);
    // Only "Close" ends the dialog.
    QStringList buttons;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_FALSE(buttons.contains("&OK") || buttons.contains("OK") || buttons.contains("Cancel"));
    EXPECT_TRUE(buttons.contains("Close"));
}

TEST_F(GridColumns, AddAsksWhenTheDatasetIsMissingOrOfAnotherKind) {
    struct Case {
        QString path;
        QString question;
    };
    const Case cases[] = {
        {"", "The DataSet property is missing. Add column manually?"},
        {"Missing", "The DataSet \"Missing\" can not be found. Add column manually?"},
        {"Label1", "The Object \"Label1\" is not a DataSet object. Add column manually?"},
    };
    // Each missing-dataset case is asked twice: No leaves the grid untouched and Add returns -1,
    // while Yes appends one empty column and returns its index, 0.
    for (const Case& c : cases) {
        for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
            SCOPED_TRACE(c.path.toStdString() + (answer == MessageAnswer::Yes ? " yes" : " no"));
            DBGridBlock grid;
            grid.DataSetName = c.path;
            // The sink's lists are cleared each round, so each round sees exactly its own single
            // question.
            sink.messages.clear();
            sink.icons.clear();
            sink.buttonSets.clear();
            sink.answers = {answer};
            // kNoSelection fails the test if any of these paths reaches the field selection.
            const int first = addGridColumns(grid, context, kNoSelection);
            EXPECT_EQ(sink.messages, QStringList("Information: " + c.question));
            ASSERT_EQ(sink.icons.size(), 1u);
            EXPECT_EQ(sink.icons[0], MessageIcon::Question);
            EXPECT_EQ(sink.buttonSets[0], MessageButtons::YesNo);
            if (answer == MessageAnswer::Yes) {
                EXPECT_EQ(first, 0);
                EXPECT_EQ(fieldNames(grid), QStringList({""}));
            } else {
                EXPECT_EQ(first, -1);
                EXPECT_TRUE(grid.Columns.empty());
            }
        }
    }
}

TEST_F(GridColumns, AddOpensAClosedDatasetAndAddsTheSelectedFields) {
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web" : "desktop");
        // The previous round left People open, so each round closes it first to get the Open it?
        // question again.
        DoActive(*datasets["People"], false, kSilent);
        DBGridBlock grid;
        grid.DataSetName = "People";
        // The grid already holds name at index 0 and has its own colour, so added columns start at
        // index 1 and show whether they copy that colour.
        grid.Color = 0x123456;
        appendGridColumns(grid, {"name"}, web);
        context.webProject = web;
        sink.messages.clear();
        sink.answers = {MessageAnswer::Yes};
        QStringList offered;
        const int first = addGridColumns(grid, context, [&](Dataset& dataset, QStringList& chosen) {
            // The real selection form, driven as a user would.
            SelectFieldsForm form(dataset.fieldNames());
            for (int row = 0; row < form.list()->count(); ++row)
                offered << form.list()->item(row)->text();
            // City is clicked before id, yet the grid ends as name, id, city: the added order
            // follows the list, not the clicks.
            form.list()->item(2)->setSelected(true);
            form.list()->item(0)->setSelected(true);
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
            chosen = form.chosen();
            return form.result() == QDialog::Accepted;
        });
        EXPECT_EQ(sink.messages, QStringList("Information: The DataSet \"People\" is not active. Open it?"));
        EXPECT_TRUE(people().active());
        EXPECT_EQ(offered, QStringList({"id", "name", "city"}));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(fieldNames(grid), QStringList({"name", "id", "city"}));
        // Desktop columns take the grid's 0x123456, while web columns get clNone.
        for (const DBGridColumnBlock& c : grid.Columns)
            EXPECT_EQ(c.Color, web ? clNone : 0x123456);
    }
}

TEST_F(GridColumns, AddOnAnOpenDatasetGoesStraightToTheSelection) {
    openPeople();
    int selections = 0;
    // An open dataset asks nothing and hands People itself to the selector; a selector that
    // returns false adds nothing, and Add returns -1.
    EXPECT_EQ(addGridColumns(block, context,
                             [&](Dataset& dataset, QStringList&) {
                                 EXPECT_EQ(&dataset, &people());
                                 ++selections;
                                 return false;
                             }),
              -1);
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(block.Columns.empty());
}

TEST_F(GridColumns, AddEndsWhenTheDatasetIsNotOpened) {
    // Refusing to open ends Add at once: there is no second question and no selection, and the
    // dataset stays closed.
    sink.answers = {MessageAnswer::No};
    EXPECT_EQ(addGridColumns(block, context, kNoSelection), -1);
    EXPECT_EQ(sink.messages, QStringList("Information: The DataSet \"People\" is not active. Open it?"));
    EXPECT_FALSE(people().active());
    EXPECT_TRUE(block.Columns.empty());
}

TEST_F(GridColumns, AddOffersAnEmptyColumnWhenTheDatasetStaysClosed) {
    block.DataSetName = "Unconnected";
    // The first Yes answers the open question, which leaves Unconnected closed; the second accepts
    // an empty column, which lands at index 0.
    sink.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    EXPECT_EQ(addGridColumns(block, context, kNoSelection), 0);
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_EQ(sink.messages.first(), "Information: The DataSet \"Unconnected\" is not active. Open it?");
    EXPECT_EQ(sink.messages.last(),
              "Information: The DataSet \"Unconnected\" is not active. Add column manually?");
    EXPECT_EQ(fieldNames(block), QStringList({""}));
}

TEST_F(GridColumns, AFailureToOpenIsShownAndEndsAdd) {
    block.DataSetName = "Broken";
    // Broken fails to open: the second message is the error naming the table, and Add returns -1
    // without offering an empty column.
    sink.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    EXPECT_EQ(addGridColumns(block, context, kNoSelection), -1);
    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_EQ(sink.icons[1], MessageIcon::Error);
    EXPECT_TRUE(sink.messages[1].contains("no_such_table")) << sink.messages[1].toStdString();
    EXPECT_TRUE(block.Columns.empty());
}

TEST_F(GridColumns, MovingStopsAtTheEnds) {
    struct Case {
        int index, delta, result;
        QStringList order;
    };
    // Each case is index, delta, returned index and resulting order. For example, index 2 with
    // delta -1 swaps c and b and returns 1. A move past either end returns the index unchanged,
    // and index -1 returns -1.
    const Case cases[] = {
        {0, 1, 1, {"b", "a", "c"}}, {2, -1, 1, {"a", "c", "b"}},  {0, -1, 0, {"a", "b", "c"}},
        {2, 1, 2, {"a", "b", "c"}}, {-1, 1, -1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // A fresh grid per case, so no case builds on another's order.
        DBGridBlock grid;
        appendGridColumns(grid, {"a", "b", "c"}, false);
        EXPECT_EQ(moveGridColumn(grid, c.index, c.delta), c.result) << c.index << " " << c.delta;
        EXPECT_EQ(fieldNames(grid), c.order) << c.index << " " << c.delta;
    }
}

TEST_F(GridColumns, WebProjectsLinkACellInsteadOfAPickList) {
    openPeople();
    appendGridColumns(block, {"name"}, false);
    // The same column is shown once per variant: web hides the pick-list button, the drop-down
    // rows and their label, and shows the click link field and its label instead.
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web" : "desktop");
        context.webProject = web;
        DBGridColumnsForm form(block, context);
        auto* link = child<QComboBox>(form, "clickLinkField");
        EXPECT_EQ(link->isVisibleTo(&form), web);
        // Reports whether the label with exactly this text is visible; a missing label fails the
        // test.
        const auto labelShown = [&form](const QString& text) {
            for (QLabel* label : form.findChildren<QLabel*>())
                if (label->text() == text) return label->isVisibleTo(&form);
            ADD_FAILURE() << "no label " << text.toStdString();
            return false;
        };
        EXPECT_EQ(labelShown("Click Link Field:"), web);
        EXPECT_EQ(labelShown("DropDownRows:"), !web);
        EXPECT_EQ(child<QPushButton>(form, "pickList")->isVisibleTo(&form), !web);
        EXPECT_EQ(child<QSpinBox>(form, "dropDownRows")->isVisibleTo(&form), !web);
        // The open dataset fills both field drop-downs.
        auto* field = child<QComboBox>(form, "fieldName");
        ASSERT_EQ(field->count(), 3);
        EXPECT_EQ(field->itemText(2), "city");
        EXPECT_EQ(link->count(), 3);
        EXPECT_EQ(field->currentText(), "name");
    }

    // In a web form the chosen link field is stored as the column's only pick list entry, clearing
    // the text empties the list, and each edit reports one change.
    DBGridColumnsForm form(block, context);
    auto* link = child<QComboBox>(form, "clickLinkField");
    link->setCurrentIndex(2);
    EXPECT_EQ(block.Columns[0].PickList, QStringList({"city"}));
    EXPECT_EQ(changes, 1);
    link->setEditText("");
    EXPECT_TRUE(block.Columns[0].PickList.isEmpty());
    EXPECT_EQ(changes, 2);
}

TEST_F(GridColumns, FieldNamesAreOfferedOnlyForAnOpenDataset) {
    appendGridColumns(block, {"name"}, false);
    DBGridColumnsForm closed(block, context);
    // With People closed the field box has no items, yet it still shows the column's field name as
    // its text.
    EXPECT_EQ(child<QComboBox>(closed, "fieldName")->count(), 0);
    EXPECT_EQ(child<QComboBox>(closed, "fieldName")->currentText(), "name");
}

TEST_F(GridColumns, EditorsChangeTheSelectedColumnAtOnce) {
    appendGridColumns(block, {"", "name"}, false);
    DBGridColumnsForm form(block, context);
    EXPECT_EQ(changes, 0);
    // Selecting the second column only loads its values into the editors.
    form.list()->setCurrentRow(1);
    EXPECT_EQ(changes, 0) << "showing a column is no change";
    DBGridColumnBlock& c = block.Columns[1];

    // Each step edits one editor, then checks that the second column took the value and that
    // exactly one change was reported.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"width", [&] { child<QSpinBox>(form, "width")->setValue(120); }, [&] { return c.Width == 120; }},
        {"alignment", [&] { child<QComboBox>(form, "alignment")->setCurrentIndex(2); },
         [&] { return c.Alignment == taCenter; }},
        {"read only", [&] { QTest::mouseClick(child<QCheckBox>(form, "readOnly"), Qt::LeftButton); },
         [&] { return c.ReadOnly; }},
        {"drop-down rows", [&] { child<QSpinBox>(form, "dropDownRows")->setValue(12); },
         [&] { return c.DropDownRows == 12; }},
        {"title caption", [&] { child<QLineEdit>(form, "titleCaption")->setText("Who"); },
         [&] { return c.TitleCaption == "Who"; }},
        {"title alignment", [&] { child<QComboBox>(form, "titleAlignment")->setCurrentIndex(1); },
         [&] { return c.TitleAlignment == taRightJustify; }},
        {"field name", [&] { child<QComboBox>(form, "fieldName")->setEditText("city"); },
         [&] { return c.FieldName == "city" && form.list()->item(1)->text() == "city"; }},
    };
    // expected grows by one per step, so a step that reports no change or two changes fails at
    // that step.
    int expected = 0;
    for (const Step& s : steps) {
        s.act();
        EXPECT_TRUE(s.done()) << s.what;
        EXPECT_EQ(changes, ++expected) << s.what;
    }
    EXPECT_TRUE(form.changed());
    // The other column kept its values.
    EXPECT_EQ(block.Columns[0].Width, 64);
    EXPECT_TRUE(block.Columns[0].TitleCaption.isEmpty());

    // Emptying the field name turns the entry into its index.
    child<QComboBox>(form, "fieldName")->setEditText("");
    EXPECT_EQ(form.list()->item(1)->text(), "[Column1]");
    // The emptied entry also takes the empty-column icon that entry 0 shows.
    EXPECT_EQ(form.list()->item(1)->icon().pixmap(16).toImage(),
              form.list()->item(0)->icon().pixmap(16).toImage());
    // Showing the other column puts its values into the editors, without a change.
    form.list()->setCurrentRow(0);
    EXPECT_EQ(child<QSpinBox>(form, "width")->value(), 64);
    EXPECT_EQ(child<QLineEdit>(form, "titleCaption")->text(), "");
    // The one extra change is the emptied field name; selecting row 0 adds none.
    EXPECT_EQ(changes, expected + 1);
}

TEST_F(GridColumns, ButtonsMoveDeleteAndClear) {
    appendGridColumns(block, {"a", "b", "c"}, false);
    DBGridColumnsForm form(block, context);
    // Column a at row 0 is current at the start, so up is disabled.
    EXPECT_FALSE(child<QPushButton>(form, "up")->isEnabled());

    // Down moves the current column and keeps it current: a goes to row 1 and then to row 2, where
    // down is disabled, and up brings it back to row 1, giving three moves and three changes.
    click(form, "down");
    EXPECT_EQ(fieldNames(block), QStringList({"b", "a", "c"}));
    EXPECT_EQ(form.current(), 1);
    EXPECT_EQ(form.list()->item(0)->text(), "b");
    click(form, "down");
    EXPECT_EQ(fieldNames(block), QStringList({"b", "c", "a"}));
    EXPECT_EQ(form.current(), 2);
    EXPECT_FALSE(child<QPushButton>(form, "down")->isEnabled());
    click(form, "up");
    EXPECT_EQ(fieldNames(block), QStringList({"b", "a", "c"}));
    EXPECT_EQ(form.current(), 1);
    EXPECT_EQ(changes, 3);

    // Delete removes the current column, a, from b, a, c.
    click(form, "delete");
    EXPECT_EQ(fieldNames(block), QStringList({"b", "c"}));
    EXPECT_EQ(form.list()->count(), 2);
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(sink.messages.isEmpty()) << "deleting asks nothing";

    // Clear asks first; No keeps both columns and reports no change.
    sink.answers = {MessageAnswer::No};
    click(form, "clear");
    EXPECT_EQ(sink.messages, QStringList("Confirm: Are you sure you want to delete all the columns?"));
    EXPECT_EQ(block.Columns.size(), 2u);
    EXPECT_EQ(changes, 4);

    // Yes empties the grid, leaves no current column, and disables the editor groups and delete.
    sink.answers = {MessageAnswer::Yes};
    click(form, "clear");
    EXPECT_TRUE(block.Columns.empty());
    EXPECT_EQ(form.list()->count(), 0);
    EXPECT_EQ(form.current(), -1);
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(child<QGroupBox>(form, "general")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(form, "title")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "delete")->isEnabled());

    sink.messages.clear();
    click(form, "clear");
    EXPECT_TRUE(sink.messages.isEmpty()) << "nothing to clear, nothing asked";
    EXPECT_EQ(changes, 5);
}

TEST_F(GridColumns, AddButtonFeedsALiveGrid) {
    openPeople();
    // A DBGrid object whose block the form edits directly, turned into a live control bound to the
    // open People dataset.
    auto object = NewAuObject();
    object->ObjectName = "DBGrid1";
    object->ObjectType = otDBGrid;
    object->Block = std::make_unique<DBGridBlock>();
    auto& gridBlock = static_cast<DBGridBlock&>(*object->Block);
    gridBlock.DataSetName = "People";
    test::NoForm noForm(true);
    ControlPtr control = makeDBGridControl(*object, noForm);
    control->applyBlock();
    ASSERT_TRUE(bindDataControl(*control, &people(), nullptr));
    QTableView* view = static_cast<AuDBGrid&>(*control).view();
    EXPECT_EQ(view->model()->columnCount(), 3) << "default columns";

    context.webProject = true;
    // Each change reapplies the block to the control, so the view shows edits at once; web makes
    // the added columns clNone.
    context.changed = [&] {
        ++changes;
        control->applyBlock();
    };
    DBGridColumnsForm form(gridBlock, context);
    EXPECT_EQ(form.list()->count(), 0);

    bool selected = false;
    // When the selection form opens modally, city (row 2) and name (row 1) are chosen and
    // confirmed, and selected records that this ran.
    gridtest::whenModal<SelectFieldsForm>(
        [](SelectFieldsForm& f) {
            f.list()->item(2)->setSelected(true);
            f.list()->item(1)->setSelected(true);
            QTest::mouseClick(f.okButton(), Qt::LeftButton);
        },
        &selected);
    click(form, "add");
    EXPECT_TRUE(selected);
    EXPECT_EQ(fieldNames(gridBlock), QStringList({"name", "city"}));
    EXPECT_EQ(gridBlock.Columns[0].Color, clNone);
    // The first added column is current after Add, so the caption edit below renames the header of
    // name.
    EXPECT_EQ(form.current(), 0);
    EXPECT_EQ(form.list()->item(1)->text(), "city");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(view->model()->columnCount(), 2);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "city");

    child<QLineEdit>(form, "titleCaption")->setText("Person");
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Person");

    // Two deletes remove both columns, and with none left the view falls back to the dataset's
    // three; the four changes are Add, the caption and the two deletes.
    click(form, "delete");
    click(form, "delete");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(view->model()->columnCount(), 3) << "back to the default columns";
}

TEST_F(GridColumns, FontColourAndPickListDialogsApplyOnlyChanges) {
    appendGridColumns(block, {"name"}, false);
    DBGridColumnsForm form(block, context);
    DBGridColumnBlock& c = block.Columns[0];

    // Answers the colour dialog for one button with a colour and accepts; ran proves that the
    // dialog actually opened.
    const auto pickColor = [&](const char* button, QColor color) {
        bool ran = false;
        gridtest::whenModal<QColorDialog>(
            [color](QColorDialog& d) {
                d.setCurrentColor(color);
                d.accept();
            },
            &ran);
        click(form, button);
        EXPECT_TRUE(ran) << button;
    };
    // Colours are stored with red in the low byte: QColor(255, 0, 0) gives 0x0000FF, and QColor(1,
    // 2, 3) gives 0x030201.
    pickColor("backColor", QColor(255, 0, 0));
    EXPECT_EQ(c.Color, 0x0000FF);
    pickColor("fontColor", QColor(0, 0, 255));
    EXPECT_EQ(c.Font.Color, 0xFF0000);
    pickColor("titleBackColor", QColor(0, 128, 0));
    EXPECT_EQ(c.TitleColor, 0x008000);
    pickColor("titleFontColor", QColor(1, 2, 3));
    EXPECT_EQ(c.TitleFont.Color, 0x030201);
    EXPECT_EQ(changes, 4);
    // Red again on backColor equals the stored 0x0000FF.
    pickColor("backColor", QColor(255, 0, 0));
    EXPECT_EQ(changes, 4) << "the same colour again is no change";

    bool ran = false;
    gridtest::whenModal<QFontDialog>(
        [](QFontDialog& d) {
            QFont f = d.currentFont();
            // The effects are the dialog's own check boxes, whatever fonts the system has.
            f.setUnderline(true);
            f.setStrikeOut(true);
            d.setCurrentFont(f);
            d.accept();
        },
        &ran);
    click(form, "titleFont");
    EXPECT_TRUE(ran);
    // Only both bits of 12 are required, so other style bits the chosen font brings do not matter;
    // the body font's Style stays 0.
    EXPECT_EQ(c.TitleFont.Style & 12, 12);
    EXPECT_EQ(c.TitleFont.Color, 0x030201) << "the font dialog keeps the colour";
    EXPECT_EQ(c.Font.Style, 0);
    EXPECT_EQ(changes, 5);

    // Opens the pick-list text editor; a null text accepts the dialog with its given text
    // untouched.
    const auto editPickList = [&](const QString& text) {
        bool edited = false;
        gridtest::whenModal<QDialog>(
            [text](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Text Editor");
                auto* memo = d.findChild<QPlainTextEdit*>();
                ASSERT_TRUE(memo);
                if (!text.isNull()) memo->setPlainText(text);
                d.accept();
            },
            &edited);
        click(form, "pickList");
        EXPECT_TRUE(edited);
    };
    // The trailing newline adds no empty entry: two lines give two items.
    editPickList("Small\nLarge\n");
    EXPECT_EQ(c.PickList, QStringList({"Small", "Large"}));
    EXPECT_EQ(changes, 6);
    editPickList(QString());
    EXPECT_EQ(c.PickList, QStringList({"Small", "Large"}));
    EXPECT_EQ(changes, 6) << "an unchanged text is not applied";
}

} // namespace
