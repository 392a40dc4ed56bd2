// The data-bound controls on a SQLite file: the grid reads a large table
// lazily, the navigator moves its dataset, and edits typed into a control
// stay in the record's edit state until navigation or Post writes them.
#include "data/EngineTestSupport.h"
#include "data/objects/DBListBlocks.h"
#include "data/widgets/DBGridWidget.h"
#include "model/RoleState.h"
#include "objects/ObjectControl.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Exercises the data-bound controls against a SQLite file created fresh for each test in a
// temporary directory. SetUp builds the people and cities tables, an empty root object and a shown
// host window. Each test opens one or both Dataset members with openTable, then calls add, which
// builds a block, hangs an object for it under root, creates its control on host and binds it to a
// dataset and an optional list dataset. Assertions compare the controls' Qt widgets with the
// dataset's state, while scalar queries the database directly to see what has really been written.
class DataWidgets : public ::testing::Test {
  protected:
    // Runs once before any test of the suite, so every widget below is created with the
    // application already in place.
    static void SetUpTestSuite() { test::ensureApp(); }

    // Every test starts from the same three people rows (Ann, Bob, Cid) and two cities; Cid's
    // active and size are NULL so tests can check how controls show nulls.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = test::openSqlite(dir.filePath("data.db"));
        ASSERT_TRUE(db->connected());
        test::execAll(*db, {"CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city_id INTEGER, active "
                            "TEXT, size TEXT)",
                            "CREATE TABLE cities (id INTEGER PRIMARY KEY, city TEXT)",
                            "INSERT INTO cities VALUES (1, 'Paris'), (2, 'Oslo')",
                            "INSERT INTO people VALUES (1, 'Ann', 1, 'Y', 'S'), (2, 'Bob', 2, 'N', 'L'), (3, "
                            "'Cid', 1, NULL, NULL)"});
        root = NewAuObject();
        root->ObjectName = QStringLiteral("Form");
        host.resize(640, 480);
        host.show();
        // The host must really be on screen: later tests grab its pixels, move focus and send key
        // and mouse clicks to its children.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Points the dataset at the shared connection and opens one whole table. A failed open stops
    // only this helper, and the message carries the dataset's last error.
    void openTable(Dataset& ds, const char* table) {
        ds.setConnection(db.get());
        ds.setTableName(QString::fromLatin1(table));
        ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    }

    // Builds a control the way a form would: the setup callback fills a fresh block, the block
    // moves into a new object, and the object is appended under root before its control is created
    // and bound. The bounds become the object's Left, Top, Width and Height, defaulting to a 400
    // by 200 box at 10,10.
    template <class Block>
    ObjectControl& add(const std::function<void(Block&)>& setup, Dataset* dataset, Dataset* list = nullptr,
                       QRect bounds = {10, 10, 400, 200}) {
        auto block = std::make_unique<Block>();
        setup(*block);
        auto object = NewAuObject();
        object->ObjectType = block->kind();
        // The running count gives each object a distinct name, Control1, Control2 and so on, even
        // when one test adds several controls of the same kind.
        object->ObjectName = QStringLiteral("Control%1").arg(++count);
        object->Block = std::move(block);
        object->Left = bounds.left();
        object->Top = bounds.top();
        object->Width = bounds.width();
        object->Height = bounds.height();
        TAuObject* added = root->appendChild(std::move(object));
        EXPECT_TRUE(CreateObjectControl(*added, &host, form, true));
        ObjectControl* control = controlOf(*added);
        // The list dataset is only passed for lookups and the edit test that binds its own dataset
        // twice; everything else binds with nullptr.
        EXPECT_TRUE(bindDataControl(*control, dataset, list));
        return *control;
    }

    // Reads the first column of the first row through a separate query on the same database,
    // bypassing the dataset, so tests can tell whether a change was actually written or is still
    // only in the record's edit state.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(db->database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }

    QTemporaryDir dir;
    std::unique_ptr<DBConnection> db;
    // Declared before the form's objects: the controls go first.
    Dataset ds, cities;
    // The boxes sink of this form records every message shown by controls created with it, which
    // lets tests check confirmations and error boxes.
    test::NoForm form;
    QWidget host;
    std::unique_ptr<TAuObject> root;
    int count = 0;
};

TEST_F(DataWidgets, GridShowsTheFirstRowsOfALargeTableWithoutReadingItAll) {
    // Fills big with 100000 rows labelled 'row 1' to 'row 100000' through a recursive CTE, so any
    // full read would show up in the row counts checked below.
    test::execAll(*db, {"CREATE TABLE big (id INTEGER PRIMARY KEY, label TEXT)",
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                        "INSERT INTO big SELECT i, 'row ' || i FROM n"});
    openTable(ds, "big");
    auto& grid = dynamic_cast<AuDBGrid&>(add<DBGridBlock>([](DBGridBlock&) {}, &ds));
    QTableView* view = grid.view();
    QAbstractItemModel* model = view->model();

    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("label"));
    ASSERT_GT(model->rowCount(), 0);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("row 1"));
    // Both the rows read and the rows held must stay under 5000 of the 100000, proving the grid
    // opened with only a first page.
    EXPECT_LT(ds.loadedRowCount(), 5000);
    EXPECT_LT(ds.rowsInMemory(), 5000);
    EXPECT_EQ(view->currentIndex().row(), 0);

    // Scrolling to the end of the loaded rows reads a further page, not the rest.
    const int before = model->rowCount();
    view->scrollToBottom();
    QCoreApplication::processEvents();
    // If scrolling alone did not trigger a fetch, this asks the model for the next page directly;
    // either way the row count must grow by a page and still stay far below the table size.
    if (model->canFetchMore({})) model->fetchMore({});
    EXPECT_GT(model->rowCount(), before);
    EXPECT_LT(model->rowCount(), 5000);

    // The grid follows the dataset, also past the rows it had.
    ASSERT_TRUE(ds.setRecNo(20000));
    EXPECT_EQ(view->currentIndex().row(), 19999);
    EXPECT_EQ(model->index(19999, 1).data().toString(), QStringLiteral("row 20000"));

    // And the dataset follows the grid.
    view->setCurrentIndex(model->index(4, 0));
    EXPECT_EQ(ds.recNo(), 5);
}

TEST_F(DataWidgets, GridShowsItsCustomisedColumns) {
    openTable(ds, "people");
    auto& grid = dynamic_cast<AuDBGrid&>(add<DBGridBlock>(
        [](DBGridBlock& b) {
            DBGridColumnBlock name;
            name.FieldName = QStringLiteral("name");
            name.TitleCaption = QStringLiteral("Person");
            name.Width = 120;
            // The test expects this stored colour to come out as QColor(255, 0, 0) in the cell's
            // background role.
            name.Color = 0x0000FF; // red
            // A column naming a field the table lacks still gets a column, with the field name as
            // its header and empty cells.
            DBGridColumnBlock missing;
            missing.FieldName = QStringLiteral("nothing");
            b.Columns = {name, missing};
            // With ReadOnly set, no cell may report Qt::ItemIsEditable.
            b.ReadOnly = true;
        },
        &ds));
    QAbstractItemModel* model = grid.view()->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Person"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("nothing"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Bob"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QString());
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(grid.view()->columnWidth(0), 120);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);

    // The model follows the dataset's open state: zero rows while closed, all three back after
    // reopening.
    ds.close();
    EXPECT_EQ(model->rowCount(), 0);
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(DataWidgets, GridEditsThroughPickListsAndDeletesOnCtrlDelete) {
    openTable(ds, "people");
    auto& grid = dynamic_cast<AuDBGrid&>(add<DBGridBlock>(
        [](DBGridBlock& b) {
            DBGridColumnBlock name;
            name.FieldName = QStringLiteral("name");
            DBGridColumnBlock size;
            size.FieldName = QStringLiteral("size");
            // Bob's stored size is L and Ann's S, both in this list; DropDownRows limits how many
            // entries the popup shows at once.
            size.PickList = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
            size.DropDownRows = 2;
            b.Columns = {name, size};
        },
        &ds));
    QTableView* view = grid.view();
    QAbstractItemModel* model = view->model();

    // The size column edits in a drop-down of its pick list that also takes typed text.
    view->setCurrentIndex(model->index(0, 1));
    view->edit(model->index(0, 1));
    auto* combo = view->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->maxVisibleItems(), 2);
    // The editor starts on the current field value, Ann's 'S'.
    EXPECT_EQ(combo->currentText(), QStringLiteral("S"));
    // Index 1 selects 'M'; committing and closing the editor by hand mirrors what the delegate
    // does when editing ends.
    combo->setCurrentIndex(1);
    emit view->itemDelegate()->commitData(combo);
    emit view->itemDelegate()->closeEditor(combo);
    // Closed editors are deleted later; flushing deferred deletes removes the combo so the
    // findChild checks below see only the next editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT size FROM people WHERE id = 1").toString(), QStringLiteral("M"));

    // A column without a pick list edits as plain text.
    view->edit(model->index(0, 0));
    EXPECT_EQ(view->findChild<QComboBox*>(), nullptr);
    EXPECT_NE(view->findChild<QLineEdit*>(), nullptr);
    // Escape closes the line editor without committing, leaving the name unchanged.
    QTest::keyClick(view->findChild<QLineEdit*>(), Qt::Key_Escape);

    // Ctrl+Delete asks first (the default answer keeps the record), then deletes.
    test::RecordingSink& sink = form.boxes;
    sink.messages.clear();
    // Record 2 is Bob, the row both Ctrl+Delete presses below target.
    ASSERT_TRUE(ds.setRecNo(2));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    // The first press only shows the confirmation; the sink's default answer keeps the record, so
    // the count stays at 3.
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Confirm: Delete record?")});
    EXPECT_EQ(scalar("SELECT count(*) FROM people").toInt(), 3);
    // Clearing the dgConfirmDelete bit in Options makes the next Ctrl+Delete delete Bob without
    // asking.
    grid.block().Options &= ~(1 << dgConfirmDelete);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(scalar("SELECT count(*) FROM people WHERE name = 'Bob'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM people").toInt(), 2);
}

TEST_F(DataWidgets, DataTextIsOutlinedOnlyOnTheDesignersForm) {
    const QColor grey(0x80, 0x80, 0x80);
    // Created on the fixture's form, the white data text shows no grey at its corner.
    ObjectControl& running = add<DBTextBlock>([](DBTextBlock& b) { b.Color = 0xFFFFFF; }, nullptr);
    EXPECT_NE(running.widget()->grab().toImage().pixelColor(0, 0), grey);

    // This second form, built with true, is the designer's form the test contrasts with the
    // fixture's.
    test::NoForm designer(true);
    auto object = NewAuObject();
    object->ObjectType = otDBText;
    object->ObjectName = QStringLiteral("Designed");
    auto block = std::make_unique<DBTextBlock>();
    block->Color = 0xFFFFFF;
    object->Block = std::move(block);
    object->Width = 80;
    object->Height = 20;
    TAuObject* added = root->appendChild(std::move(object));
    ASSERT_TRUE(CreateObjectControl(*added, &host, designer, true));
    const QImage image = controlOf(*added)->widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), grey);
    // The outline alternates grey and the white background pixel by pixel along the top edge,
    // which the three samples at x 0, 1 and 2 check.
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white)) << "dotted: every other pixel";
    EXPECT_EQ(image.pixelColor(2, 0), grey);
}

TEST_F(DataWidgets, ADatasetOrConnectionThatGoesFirstLeavesItsUsersUnhooked) {
    // The dataset lives on the heap here so it can be destroyed while the edit control is still
    // bound to it, both as data and as list dataset.
    auto owned = std::make_unique<Dataset>();
    openTable(*owned, "people");
    ObjectControl& edit = add<DBEditBlock>([](DBEditBlock& b) { b.DataField = QStringLiteral("name"); },
                                           owned.get(), owned.get());
    auto* line = qobject_cast<QLineEdit*>(edit.widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Ann"));
    // Destroying the dataset must clear the control's pointer and empty its text rather than leave
    // it pointing at freed memory.
    owned.reset();
    EXPECT_EQ(static_cast<DataControl&>(edit).dataset(), nullptr);
    EXPECT_EQ(line->text(), QString()) << "an unbound control shows nothing";

    // A closed dataset still points at its connection until the connection goes.
    Dataset closed;
    auto other = test::openSqlite(dir.filePath("other.db"));
    closed.setConnection(other.get());
    // Destroying the connection clears the closed dataset's pointer to it; the dataset can then be
    // given another connection and opened as usual.
    other.reset();
    EXPECT_EQ(closed.connection(), nullptr);
    closed.setConnection(db.get());
    openTable(closed, "people");
    EXPECT_EQ(closed.recordCount(), 3);
}

TEST_F(DataWidgets, NavigatorMovesItsDatasetAndEnablesItsButtons) {
    openTable(ds, "people");
    ObjectControl& navigator = add<DBNavigatorBlock>([](DBNavigatorBlock&) {}, &ds);
    const auto button = [&](const char* name) {
        auto* b = navigator.widget()->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_TRUE(b) << name;
        return b;
    };
    // On record 1 in Browse state, First and Prior have nowhere to go and Post has nothing to
    // write, while Next does.
    EXPECT_FALSE(button("nbFirst")->isEnabled());
    EXPECT_FALSE(button("nbPrior")->isEnabled());
    EXPECT_TRUE(button("nbNext")->isEnabled());
    EXPECT_FALSE(button("nbPost")->isEnabled());

    QTest::mouseClick(button("nbNext"), Qt::LeftButton);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(button("nbPrior")->isEnabled());

    QTest::mouseClick(button("nbLast"), Qt::LeftButton);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(button("nbNext")->isEnabled());
    EXPECT_FALSE(button("nbLast")->isEnabled());

    // Edit puts the dataset into Edit state, which enables Post and Cancel and disables Edit
    // itself; Cancel returns it to Browse.
    QTest::mouseClick(button("nbEdit"), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_TRUE(button("nbPost")->isEnabled());
    EXPECT_TRUE(button("nbCancel")->isEnabled());
    EXPECT_FALSE(button("nbEdit")->isEnabled());
    QTest::mouseClick(button("nbCancel"), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    ds.close();
    // Once the dataset is closed even Insert and Refresh are disabled, not just the moving
    // buttons.
    for (const char* name : {"nbFirst", "nbNext", "nbInsert", "nbRefresh"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
}

TEST_F(DataWidgets, LeavingAControlKeepsTheRecordInItsEditState) {
    // Both name and city are NOT NULL, so a post made as soon as the first control loses focus
    // would fail with city still empty.
    test::execAll(*db,
                  {"CREATE TABLE members (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT NOT NULL, "
                   "active TEXT)"});
    openTable(ds, "members");
    ObjectControl& name = add<DBEditBlock>([](DBEditBlock& b) { b.DataField = QStringLiteral("name"); }, &ds,
                                           nullptr, {10, 10, 120, 21});
    ObjectControl& city = add<DBMemoBlock>([](DBMemoBlock& b) { b.DataField = QStringLiteral("city"); }, &ds,
                                           nullptr, {10, 40, 120, 60});
    ObjectControl& active = add<DBCheckBoxBlock>(
        [](DBCheckBoxBlock& b) {
            b.DataField = QStringLiteral("active");
            b.ValueChecked = QStringLiteral("Y");
            b.ValueUnchecked = QStringLiteral("N");
        },
        &ds, nullptr, {10, 110, 120, 21});
    auto* line = qobject_cast<QLineEdit*>(name.widget());
    auto* memo = qobject_cast<QPlainTextEdit*>(city.widget());
    auto* box = qobject_cast<QCheckBox*>(active.widget());
    ASSERT_TRUE(line && memo && box);
    // Without an active window the setFocus calls below would not deliver the focus changes the
    // controls react to.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    test::RecordingSink& sink = form.boxes;
    sink.messages.clear();

    // A new record filled in over several controls stays new while the focus
    // moves on: its second NOT NULL field is still empty when the first is left.
    ASSERT_TRUE(ds.append());
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("Cid"));
    memo->setFocus();
    // Lets the focus change be processed so any focus-out handling of the line edit has run before
    // the state is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(memo->hasFocus());
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    QTest::keyClicks(memo, QStringLiteral("Rome"));
    // Clicks near the left edge, where the check indicator sits; checking writes ValueChecked,
    // 'Y'.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    line->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
    // Nothing reaches the table until the explicit post, which then writes all three fields typed
    // over three controls.
    EXPECT_EQ(scalar("SELECT count(*) FROM members").toInt(), 0);
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT name || city || active FROM members").toString(), QStringLiteral("CidRomeY"));

    // A change to a stored record waits for navigation too.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Dan"));
    memo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(scalar("SELECT name FROM members").toString(), QStringLiteral("Cid"));
    EXPECT_EQ(line->text(), QStringLiteral("Dan"));
    // Moving to the first record, even though it is the same single record, posts the pending
    // change and returns to Browse.
    ASSERT_TRUE(ds.first());
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT name FROM members").toString(), QStringLiteral("Dan"));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

TEST_F(DataWidgets, GridPostsTheEditedRowWhenItsCurrentRowChanges) {
    openTable(ds, "people");
    auto& grid = dynamic_cast<AuDBGrid&>(add<DBGridBlock>([](DBGridBlock&) {}, &ds));
    QTableView* view = grid.view();
    QAbstractItemModel* model = view->model();
    view->setCurrentIndex(model->index(0, 1));
    // Setting data through the model only starts an Edit; the table still holds Ann.
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Anna"), Qt::EditRole));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(scalar("SELECT name FROM people WHERE id = 1").toString(), QStringLiteral("Ann"));

    // Changing the current row to record 3 posts the edit before the dataset moves.
    view->setCurrentIndex(model->index(2, 1));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(scalar("SELECT name FROM people WHERE id = 1").toString(), QStringLiteral("Anna"));
}

TEST_F(DataWidgets, NavigatorPostsBeforeMovingAndStaysWhenThePostFails) {
    test::execAll(*db, {"CREATE TABLE members (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
                        "INSERT INTO members VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cid')"});
    openTable(ds, "members");
    ObjectControl& navigator = add<DBNavigatorBlock>([](DBNavigatorBlock&) {}, &ds);
    // The error box title is taken from the application title, so the test sets a known one and
    // puts the old one back at the end.
    const QString savedTitle = roleState().ApplicationTitle;
    roleState().ApplicationTitle = QStringLiteral("Members");
    test::RecordingSink& sink = form.boxes;
    sink.messages.clear();
    // The field reference stays valid across the loop, since the dataset is never closed in it.
    Field& name = *ds.findField(QStringLiteral("name"));

    for (const char* button : {"nbFirst", "nbPrior", "nbNext", "nbLast"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(ds.setRecNo(2));
        ASSERT_TRUE(ds.edit());
        // Clearing the NOT NULL name makes every post of this record fail.
        ASSERT_TRUE(name.setValue(QVariant()));
        sink.messages.clear();
        // Each navigation button first tries to post; the failure must show one box titled Members
        // with the dataset's error, keep the Edit state and leave the cursor on record 2.
        QTest::mouseClick(navigator.widget()->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
        ASSERT_FALSE(ds.lastError().isEmpty());
        EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Members: ") + ds.lastError()});
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        EXPECT_EQ(ds.recNo(), 2);
        // Cancel drops the failed change so the next button starts from a clean record 2.
        ds.cancel();
    }

    // A change that posts is written before the cursor moves.
    sink.messages.clear();
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(name.setValue(QStringLiteral("Bert")));
    // A valid change posts first, so Next both writes Bert to id 2 and moves to record 3 without
    // any message.
    QTest::mouseClick(navigator.widget()->findChild<QToolButton*>(QStringLiteral("nbNext")), Qt::LeftButton);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT name FROM members WHERE id = 2").toString(), QStringLiteral("Bert"));
    EXPECT_TRUE(sink.messages.isEmpty());
    roleState().ApplicationTitle = savedTitle;
}

TEST_F(DataWidgets, DataTextShowsMarkupInItsFieldAsPlainText) {
    openTable(ds, "people");
    ASSERT_TRUE(ds.edit());
    // The stored name holds markup and an entity, which the label must show literally.
    ASSERT_TRUE(ds.findField(QStringLiteral("name"))->setValue(QStringLiteral("<b>Ann</b> &amp; co")));
    ASSERT_TRUE(ds.post());
    ObjectControl& text = add<DBTextBlock>([](DBTextBlock& b) { b.DataField = QStringLiteral("name"); }, &ds);
    auto* label = qobject_cast<QLabel*>(text.widget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Ann</b> &amp; co"));
    QLabel plain(QStringLiteral("<b>Ann</b> &amp; co"));
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    plain.setWordWrap(label->wordWrap());
    // The size hint must match a plain-text label with the same font and wrapping, so the control
    // is sized by the literal text, not by rendered rich text.
    EXPECT_EQ(label->sizeHint(), plain.sizeHint());
}

TEST_F(DataWidgets, DataEditFitsItsHeightToItsFontWhenItSizesItself) {
    openTable(ds, "people");
    // Each pass adds a fresh edit at the same 21-pixel-high bounds, one with AutoSize and one
    // without.
    for (const bool autoSize : {true, false}) {
        ObjectControl& edit = add<DBEditBlock>(
            [autoSize](DBEditBlock& b) {
                b.DataField = QStringLiteral("name");
                b.AutoSize = autoSize;
                // A 26-point font makes the line edit's preferred height exceed 21, so the two
                // passes can be told apart.
                b.Font.Size = 26;
            },
            &ds, nullptr, {10, 10, 120, 21});
        auto* line = qobject_cast<QLineEdit*>(edit.widget());
        ASSERT_TRUE(line);
        ASSERT_GT(line->sizeHint().height(), 21);
        // Only the auto-sized edit takes its size hint's height; the other keeps the 21 pixels it
        // was given.
        EXPECT_EQ(line->height(), autoSize ? line->sizeHint().height() : 21) << autoSize;
    }
}

TEST_F(DataWidgets, CheckBoxAndRadioGroupMapFieldValues) {
    openTable(ds, "people");
    ObjectControl& check = add<DBCheckBoxBlock>(
        [](DBCheckBoxBlock& b) {
            b.DataField = QStringLiteral("active");
            // Row 1 stores 'Y', which this checked list must match to show the box checked.
            b.ValueChecked = QStringLiteral("Y;yes");
            b.ValueUnchecked = QStringLiteral("N");
        },
        &ds, nullptr, {10, 10, 120, 21});
    ObjectControl& radio = add<DBRadioGroupBlock>(
        [](DBRadioGroupBlock& b) {
            b.DataField = QStringLiteral("size");
            b.Items = {QStringLiteral("Small"), QStringLiteral("Large")};
            // Values pair with Items by position: 'S' selects Small and 'L' selects Large.
            b.Values = {QStringLiteral("S"), QStringLiteral("L")};
        },
        &ds, nullptr, {10, 40, 200, 100});
    auto* box = qobject_cast<QCheckBox*>(check.widget());
    ASSERT_TRUE(box);
    const QList<QRadioButton*> buttons = radio.widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // Encodes the check box and both radio buttons as one string, for example '1/10' for checked
    // box and Small selected.
    const auto shown = [&] {
        return QString::number(box->isChecked()) + u'/' + QString::number(buttons[0]->isChecked()) +
               QString::number(buttons[1]->isChecked());
    };
    // Row 1 (Y, S) gives '1/10'; row 2 (N, L) gives '0/01'.
    EXPECT_EQ(shown(), QStringLiteral("1/10"));
    ds.next();
    EXPECT_EQ(shown(), QStringLiteral("0/01"));
    ds.next(); // nulls: nothing checked
    EXPECT_EQ(shown(), QStringLiteral("0/00"));

    ds.first();
    // Unchecking writes ValueUnchecked 'N' and choosing Large writes 'L', so row 1 posts as 'NL'
    // and then shows like row 2.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(8, buttons[1]->height() / 2));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar("SELECT active || size FROM people WHERE id = 1").toString(), QStringLiteral("NL"));
    EXPECT_EQ(shown(), QStringLiteral("0/01"));
}

TEST_F(DataWidgets, UnboundControlsShowNothingAndLookupsWriteTheKey) {
    openTable(ds, "people");
    openTable(cities, "cities");
    ObjectControl& unbound =
        add<DBEditBlock>([](DBEditBlock& b) { b.DataField = QStringLiteral("name"); }, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(unbound.widget())->text(), QString());

    ObjectControl& lookup = add<DBLookupComboBoxBlock>(
        [](DBLookupComboBoxBlock& b) {
            b.DataField = QStringLiteral("city_id");
            b.KeyField = QStringLiteral("id");
            b.ListField = QStringLiteral("city");
        },
        &ds, &cities);
    auto* combo = qobject_cast<QComboBox*>(lookup.widget());
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Paris"));
    ds.next();
    // Bob's city_id 2 maps to Oslo.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Oslo"));

    // Selecting Paris, index 0, writes its key 1 into city_id and starts an Edit.
    combo->setCurrentIndex(0);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar("SELECT city_id FROM people WHERE id = 2").toInt(), 1);

    // A lookup without its list keeps its data binding and shows an empty list.
    bindDataControl(lookup, &ds, nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(ds.findField(QStringLiteral("city_id"))->asLargeInt(), 1);
}

TEST_F(DataWidgets, LookupsClearTheirFieldOnTheNullValueKey) {
    openTable(ds, "people");
    openTable(cities, "cities");
    // Kept as a separate constant so the test can check the lambda set this same value on the
    // block.
    const int16_t ctrlDelete = 0x4000 | 0x2E;
    // A generic lambda, so one setup fills both the combo and the list box blocks, which share
    // these field names.
    const auto lookup = [](auto& b) {
        b.DataField = QStringLiteral("city_id");
        b.KeyField = QStringLiteral("id");
        b.ListField = QStringLiteral("city");
        b.NullValueKey = 0x4000 | 0x2E;
    };
    ObjectControl& combo = add<DBLookupComboBoxBlock>(lookup, &ds, &cities, {10, 10, 150, 24});
    ObjectControl& list = add<DBLookupListBoxBlock>(lookup, &ds, &cities, {10, 40, 150, 80});
    auto* comboBox = qobject_cast<QComboBox*>(combo.widget());
    auto* listBox = qobject_cast<QListWidget*>(list.widget());
    ASSERT_TRUE(comboBox && listBox);
    Field& city = *ds.findField(QStringLiteral("city_id"));
    ASSERT_EQ(ctrlDelete, static_cast<DBLookupComboBoxBlock&>(*combo.object().Block).NullValueKey);

    for (ObjectControl* control : {&combo, &list}) {
        SCOPED_TRACE(control == &combo ? "combo box" : "list box");
        ASSERT_EQ(city.asLargeInt(), 1);
        // Another key, or the key without its modifier, changes nothing.
        QTest::keyClick(control->widget(), Qt::Key_Delete);
        QTest::keyClick(control->widget(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(ds.state(), DatasetState::Browse);

        // The configured key nulls city_id, which starts an Edit and clears the selection in both
        // controls, since both show the same field.
        QTest::keyClick(control->widget(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        EXPECT_TRUE(city.isNull());
        EXPECT_EQ(comboBox->currentIndex(), -1);
        EXPECT_EQ(listBox->currentRow(), -1);
        // Cancel restores city_id 1, which both controls show again before the next pass.
        ds.cancel();
        EXPECT_EQ(comboBox->currentIndex(), 0);
    }

    // A read-only lookup keeps its value.
    static_cast<DBLookupListBoxBlock&>(*list.object().Block).ReadOnly = true;
    QTest::keyClick(listBox, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(city.asLargeInt(), 1);
}

TEST_F(DataWidgets, LookupComboDropsDownAtItsOwnWidthAndAlignment) {
    openTable(ds, "people");
    openTable(cities, "cities");
    // Each case gives the drop-down width and alignment and the expected left offset and width of
    // the popup.
    const struct {
        int32_t width;
        uint8_t align;
        int left; // from the box's left edge
        int shown;
    } cases[] = {
        {0, daLeft, 0, 150},       {0, daRight, 0, 150},      {260, daLeft, 0, 260},
        {260, daRight, -110, 260}, {260, daCenter, -55, 260}, {90, daRight, 60, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " align " << int(c.align));
        ObjectControl& combo = add<DBLookupComboBoxBlock>(
            [&c](DBLookupComboBoxBlock& b) {
                b.DataField = QStringLiteral("city_id");
                b.KeyField = QStringLiteral("id");
                b.ListField = QStringLiteral("city");
                b.DropDownWidth = c.width;
                b.DropDownAlign = c.align;
            },
            &ds, &cities, {200, 10, 150, 24});
        auto* box = qobject_cast<QComboBox*>(combo.widget());
        ASSERT_TRUE(box);
        box->showPopup();
        const QWidget* popup = box->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->width(), c.shown);
        // The offset is measured from the box's left edge in global coordinates, since the popup
        // is its own window.
        EXPECT_EQ(popup->x(), box->mapToGlobal(QPoint(0, 0)).x() + c.left);
        // Hiding the popup before the next case keeps only one popup window open at a time.
        box->hidePopup();
    }
}

} // namespace
