// The data-bound controls on a SQLite file: the grid reads a large table
// lazily, the navigator moves its dataset, and edits typed into a control
// are posted to the database when the control is left.
#include "data/EngineTestSupport.h"
#include "data/objects/DBListBlocks.h"
#include "data/widgets/DBGridWidget.h"
#include "objects/ObjectControl.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

class DataWidgets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::ensureApp(); }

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    void openTable(Dataset& ds, const char* table) {
        ds.setConnection(db.get());
        ds.setTableName(QString::fromLatin1(table));
        ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    }

    template <class Block>
    ObjectControl& add(const std::function<void(Block&)>& setup, Dataset* dataset, Dataset* list = nullptr,
                       QRect bounds = {10, 10, 400, 200}) {
        auto block = std::make_unique<Block>();
        setup(*block);
        auto object = NewAuObject();
        object->ObjectType = block->kind();
        object->ObjectName = QStringLiteral("Control%1").arg(++count);
        object->Block = std::move(block);
        object->Left = bounds.left();
        object->Top = bounds.top();
        object->Width = bounds.width();
        object->Height = bounds.height();
        TAuObject* added = root->appendChild(std::move(object));
        EXPECT_TRUE(CreateObjectControl(*added, &host, form, true));
        ObjectControl* control = controlOf(*added);
        EXPECT_TRUE(bindDataControl(*control, dataset, list));
        return *control;
    }

    QVariant scalar(const QString& sql) {
        QSqlQuery q(db->database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }

    QTemporaryDir dir;
    std::unique_ptr<DBConnection> db;
    // Declared before the form's objects: the controls go first.
    Dataset ds, cities;
    test::NoForm form;
    QWidget host;
    std::unique_ptr<TAuObject> root;
    int count = 0;
};

TEST_F(DataWidgets, GridShowsTheFirstRowsOfALargeTableWithoutReadingItAll) {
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
    EXPECT_LT(ds.loadedRowCount(), 5000);
    EXPECT_LT(ds.rowsInMemory(), 5000);
    EXPECT_EQ(view->currentIndex().row(), 0);

    // Scrolling to the end of the loaded rows reads a further page, not the rest.
    const int before = model->rowCount();
    view->scrollToBottom();
    QCoreApplication::processEvents();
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
            name.Color = 0x0000FF; // red
            DBGridColumnBlock missing;
            missing.FieldName = QStringLiteral("nothing");
            b.Columns = {name, missing};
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
    EXPECT_EQ(combo->currentText(), QStringLiteral("S"));
    combo->setCurrentIndex(1);
    emit view->itemDelegate()->commitData(combo);
    emit view->itemDelegate()->closeEditor(combo);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT size FROM people WHERE id = 1").toString(), QStringLiteral("M"));

    // A column without a pick list edits as plain text.
    view->edit(model->index(0, 0));
    EXPECT_EQ(view->findChild<QComboBox*>(), nullptr);
    EXPECT_NE(view->findChild<QLineEdit*>(), nullptr);
    QTest::keyClick(view->findChild<QLineEdit*>(), Qt::Key_Escape);

    // Ctrl+Delete asks first (the default answer keeps the record), then deletes.
    test::RecordingSink sink;
    ASSERT_TRUE(ds.setRecNo(2));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Confirm: Delete record?")});
    EXPECT_EQ(scalar("SELECT count(*) FROM people").toInt(), 3);
    grid.block().Options &= ~(1 << dgConfirmDelete);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(scalar("SELECT count(*) FROM people WHERE name = 'Bob'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM people").toInt(), 2);
}

TEST_F(DataWidgets, DataTextIsOutlinedOnlyOnTheDesignersForm) {
    const QColor grey(0x80, 0x80, 0x80);
    ObjectControl& running = add<DBTextBlock>([](DBTextBlock& b) { b.Color = 0xFFFFFF; }, nullptr);
    EXPECT_NE(running.widget()->grab().toImage().pixelColor(0, 0), grey);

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
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white)) << "dotted: every other pixel";
    EXPECT_EQ(image.pixelColor(2, 0), grey);
}

TEST_F(DataWidgets, NavigatorMovesItsDatasetAndEnablesItsButtons) {
    openTable(ds, "people");
    ObjectControl& navigator = add<DBNavigatorBlock>([](DBNavigatorBlock&) {}, &ds);
    const auto button = [&](const char* name) {
        auto* b = navigator.widget()->findChild<QToolButton*>(QLatin1String(name));
        EXPECT_TRUE(b) << name;
        return b;
    };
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

    QTest::mouseClick(button("nbEdit"), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_TRUE(button("nbPost")->isEnabled());
    EXPECT_TRUE(button("nbCancel")->isEnabled());
    EXPECT_FALSE(button("nbEdit")->isEnabled());
    QTest::mouseClick(button("nbCancel"), Qt::LeftButton);
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    ds.close();
    for (const char* name : {"nbFirst", "nbNext", "nbInsert", "nbRefresh"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
}

TEST_F(DataWidgets, EditShowsTheCurrentRecordAndPostsWhenLeft) {
    openTable(ds, "people");
    ObjectControl& edit = add<DBEditBlock>([](DBEditBlock& b) { b.DataField = QStringLiteral("name"); }, &ds,
                                           nullptr, {10, 10, 120, 21});
    ObjectControl& other = add<DBEditBlock>([](DBEditBlock& b) { b.DataField = QStringLiteral("id"); }, &ds,
                                            nullptr, {10, 40, 120, 21});
    auto* line = qobject_cast<QLineEdit*>(edit.widget());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("Ann"));
    ds.next();
    EXPECT_EQ(line->text(), QStringLiteral("Bob"));

    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Bert"));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(line->text(), QStringLiteral("Bert"));
    EXPECT_EQ(scalar("SELECT name FROM people WHERE id = 2").toString(), QStringLiteral("Bob"));

    other.widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT name FROM people WHERE id = 2").toString(), QStringLiteral("Bert"));
    EXPECT_EQ(line->text(), QStringLiteral("Bert"));
}

TEST_F(DataWidgets, CheckBoxAndRadioGroupMapFieldValues) {
    openTable(ds, "people");
    ObjectControl& check = add<DBCheckBoxBlock>(
        [](DBCheckBoxBlock& b) {
            b.DataField = QStringLiteral("active");
            b.ValueChecked = QStringLiteral("Y;yes");
            b.ValueUnchecked = QStringLiteral("N");
        },
        &ds, nullptr, {10, 10, 120, 21});
    ObjectControl& radio = add<DBRadioGroupBlock>(
        [](DBRadioGroupBlock& b) {
            b.DataField = QStringLiteral("size");
            b.Items = {QStringLiteral("Small"), QStringLiteral("Large")};
            b.Values = {QStringLiteral("S"), QStringLiteral("L")};
        },
        &ds, nullptr, {10, 40, 200, 100});
    auto* box = qobject_cast<QCheckBox*>(check.widget());
    ASSERT_TRUE(box);
    const QList<QRadioButton*> buttons = radio.widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 2);
    const auto shown = [&] {
        return QString::number(box->isChecked()) + u'/' + QString::number(buttons[0]->isChecked()) +
               QString::number(buttons[1]->isChecked());
    };
    EXPECT_EQ(shown(), QStringLiteral("1/10"));
    ds.next();
    EXPECT_EQ(shown(), QStringLiteral("0/01"));
    ds.next(); // nulls: nothing checked
    EXPECT_EQ(shown(), QStringLiteral("0/00"));

    ds.first();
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
    EXPECT_EQ(combo->currentText(), QStringLiteral("Oslo"));

    combo->setCurrentIndex(0);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(scalar("SELECT city_id FROM people WHERE id = 2").toInt(), 1);

    // A lookup without its list keeps its data binding and shows an empty list.
    bindDataControl(lookup, &ds, nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(ds.findField(QStringLiteral("city_id"))->asLargeInt(), 1);
}

} // namespace
