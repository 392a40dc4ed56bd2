// The runtime form's data wiring: dataset objects opened at load from the
// project's connections, their event lists, the data commands and field
// values read through the value engine, and closing with the form.
#include "actions/ValueSources.h"
#include "data/EngineTestSupport.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "runtime/RuntimeDataSupport.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Fixture that writes a SQLite file with three customers (ids 1 to 3: Smith, Jones, Brown) and
// opens it as the project connection "Shop". It then builds a form holding an active query
// "Customers", an edit "Edit1" and a closed query "Insert1". Tests may add more objects to the
// form model, but only before load().
class DataWiring : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("shop.db");
        auto setup = openSqlite(file);
        execAll(*setup, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL)",
                         "INSERT INTO customers VALUES (1, 'Smith'), (2, 'Jones'), (3, 'Brown')"});
        // The rows are already written, so the setup handle is dropped before the project opens
        // its own connection on the same file.
        setup.reset();
        openProjectSqlite(fixture, "Shop", file);
        // Later tests reach the database through connections()[0], so exactly one connected
        // connection is required here.
        ASSERT_EQ(fixture.run.connections().size(), 1u);
        ASSERT_TRUE(fixture.run.connections()[0]->connected());

        form = newForm("Data");
        TAuObject* customers = addObject(*form.Root, otDBQuery, "Customers");
        auto& query = static_cast<DBQueryBlock&>(*customers->Block);
        query.DatabaseName = "Shop";
        query.SQL = "SELECT id, name FROM customers ORDER BY id";
        query.Active = true;
        // The query's mouse-up list serves as its after-scroll list: each logged "Data:scroll"
        // marks one cursor move.
        customers->OnMouseUpActions = {say("scroll")};
        TAuObject* edit = addObject(*form.Root, otEdit, "Edit1");
        // The apostrophe shows later that the value is bound as a parameter and not pasted into
        // the SQL text.
        static_cast<EditBlock&>(*edit->Block).Text = "O'Neil";
        TAuObject* insert = addObject(*form.Root, otDBQuery, "Insert1");
        auto& command = static_cast<DBQueryBlock&>(*insert->Block);
        command.DatabaseName = "Shop";
        // Active is left unset, so this query stays closed at load and only runs through
        // ExecuteSQL; the [Who] token in its SQL is filled from Edit1.
        command.SQL = "INSERT INTO customers (id, name) VALUES (9, '[Who]')";
        command.Params = {{"[Who]", "Edit1", ""}};
    }

    // Builds the running window from the form model, so every change to the model must come before
    // this call.
    void load() { window = loadRunningForm(fixture.run, form); }

    // Finds the runtime object by name through the session and returns the dataset it wraps.
    data::Dataset& customers() {
        data::DatasetObject* object = data::datasetObjectOf(*window->session().findObject("Customers"));
        EXPECT_NE(object, nullptr);
        return object->dataset();
    }

    // Reads the name field of the current record through the value engine, as a check on where the
    // cursor sits.
    QString name() {
        TAuValue value;
        // A string partner reads the field as text.
        EXPECT_TRUE(
            GetAuObjectValue(&window->session(), "Customers", "name", value, "[Constant String]", "-"));
        EXPECT_EQ(value.Id, vidString);
        return value.StringValue;
    }

    void run(const TAuActions& list) { RunActions(&window->session(), list); }

    // Builds a dataset command on Customers; the operation code travels in OptionInt and the tests
    // pin its meaning by what each code does.
    static TAuAction dataSet(int operation) {
        TAuAction a = act(ctDataSet, "Customers");
        a.OptionInt = operation;
        return a;
    }

    // Locate on the name field: Param2 gives the key's type, Param4 the key and Param3 the field,
    // and the third act argument chooses a partial match.
    static TAuAction locate(const QString& key, bool partial) {
        TAuAction a = act(ctDataSetLocate, "Customers", partial);
        a.Param2 = "[Constant String]";
        a.Param4 = key;
        a.Param3 = "name";
        return a;
    }

    RuntimeFixture fixture;
    // Alias of the fixture's sink, which collects the error messages the runtime reports.
    RecordingSink& sink = fixture.sink;
    QTemporaryDir dir;
    TFormModel form;
    // Owns the running form; resetting it frees the window together with its objects.
    std::unique_ptr<TAutoRunForm> window;
};

TEST_F(DataWiring, OpensAtLoadAndRunsAfterScrollOnMoves) {
    load();
    ASSERT_TRUE(customers().active()) << sink.messages.join('\n').toStdString();
    EXPECT_FALSE(data::datasetObjectOf(*window->session().findObject("Insert1"))->dataset().active())
        << "a query stored as closed stays closed";
    // Only the load's move onto the first record has been logged at this point.
    EXPECT_EQ(probeLog(), QStringList{"Data:scroll"}) << "opening puts the cursor on the first record";
    EXPECT_EQ(name(), "Smith");

    // Two forward moves: Smith, then Jones, then Brown.
    run({dataSet(5), dataSet(5)});
    EXPECT_EQ(name(), "Brown");
    run({dataSet(5)});
    EXPECT_EQ(name(), "Brown") << "Next on the last record stays there";
    run({dataSet(4)});
    EXPECT_EQ(name(), "Jones");
    // 1 scroll at load, 2 for the forward moves and 1 for the step back make 4, so the Next that
    // stayed on the last record logged nothing.
    EXPECT_EQ(probeLog().size(), 4) << probeLog().join(',').toStdString();

    run({dataSet(1)});
    EXPECT_FALSE(customers().active());
    // Once closed, a move throws ActionError, while code 11 passes quietly and code 0 reopens the
    // dataset.
    EXPECT_THROW(run({dataSet(5)}), ActionError) << "navigating a closed dataset ends the list";
    EXPECT_NO_THROW(run({dataSet(11)})) << "cancelling on a closed dataset has nothing to cancel";
    run({dataSet(0)});
    EXPECT_TRUE(customers().active());
}

// A table without a master logs its scroll exactly once at load. Closing and reopening it through
// commands 1 and 0 logs a second one.
TEST_F(DataWiring, AnOpenTableWithoutAMasterScrollsOnceAtLoad) {
    TAuObject* table = addObject(*form.Root, otDBTable, "Table1");
    auto& block = static_cast<DBTableBlock&>(*table->Block);
    block.DatabaseName = "Shop";
    block.TableName = "customers";
    block.Active = true;
    table->OnMouseUpActions = {say("table scroll")};
    load();
    EXPECT_EQ(probeLog().filter("table scroll").size(), 1) << probeLog().join(',').toStdString();
    TAuAction close = act(ctDataSet, "Table1");
    close.OptionInt = 1;
    TAuAction open = act(ctDataSet, "Table1");
    open.OptionInt = 0;
    run({close, open});
    EXPECT_EQ(probeLog().filter("table scroll").size(), 2) << probeLog().join(',').toStdString();
}

// A data-bound edit shows the current record's field and updates when its dataset moves.
TEST_F(DataWiring, BoundControlsFollowTheirDataset) {
    TAuObject* edit = addObject(*form.Root, otDBEdit, "DBEdit1");
    auto& block = static_cast<DBEditBlock&>(*edit->Block);
    block.DataSetName = "Customers";
    block.DataField = "name";
    load();
    auto* line = qobject_cast<QLineEdit*>(controlOf(*window->session().findObject("DBEdit1"))->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Smith");
    // Code 3 jumps from Smith straight to Brown, the last record.
    run({dataSet(3)});
    EXPECT_EQ(line->text(), "Brown");
    // The edit comes after the dataset in child order: freeing the window
    // frees the dataset first.
    window.reset();
}

// A whole-key locate for "Jo" fails and leaves the cursor put, while a partial one reaches Jones.
TEST_F(DataWiring, LocateMatchesWholeOrPartialKeys) {
    load();
    run({locate("Jo", false)});
    EXPECT_EQ(name(), "Smith") << "no whole match: the cursor stays";
    run({locate("Jo", true)});
    EXPECT_EQ(name(), "Jones");
    run({locate("Brown", false)});
    EXPECT_EQ(name(), "Brown");
    // A lowercase "brown" finds nothing without ending the list, so the next locate still runs and
    // moves to Smith.
    run({locate("brown", false), locate("Smith", false)});
    EXPECT_EQ(name(), "Smith") << "case matters; the list goes on";
}

TEST_F(DataWiring, FieldsAreWrittenInEditStateAndPosted) {
    load();
    // Code 10 posts the record, and in browse state the dataset itself refuses it.
    EXPECT_THROW(run({dataSet(10)}), ActionError) << "Post in browse state is the dataset's error";
    ActionDataSet* live = dataSetOf(*window->session().findObject("Customers"));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->recordCount(), 3);
    EXPECT_TRUE(live->isFirstRecord());
    // The field is named "name" in the SQL, so this uppercase lookup finding it shows that field
    // names match regardless of case.
    ActionField* field = live->findField("NAME");
    ASSERT_NE(field, nullptr);
    EXPECT_THROW(field->setString("Smythe"), ActionError) << "writing needs the edit state";
    // Code 6 puts the dataset into edit state, which setString needs; code 10 then writes the row
    // back to the database.
    run({dataSet(6)});
    field->setString("Smythe");
    run({dataSet(10)});
    // The row is read back through a separate query on the project's connection to show the post
    // reached the file.
    QSqlQuery q(fixture.run.connections()[0]->database());
    ASSERT_TRUE(q.exec("SELECT name FROM customers WHERE id = 1") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Smythe");
}

// Four more event lists of the first object, Customers, stand for the dataset's insert, post,
// delete and calc events.
TEST_F(DataWiring, DatasetEventsRunTheObjectsLists) {
    TAuObject* object = form.Root->Objects.front().get();
    object->OnMouseDownActions = {say("insert")};
    object->OnEnterActions = {say("post")};
    object->OnDblClickActions = {say("delete")};
    object->OnLeaveActions = {say("calc")};
    TTableCalField doubled;
    doubled.FieldName = "Doubled";
    doubled.FieldType = data::ftInteger;
    // The calculated field is built from the id column; on the first record, id 1, it reads 2.
    doubled.PlusFields = {{"2", "id", ""}};
    static_cast<DBQueryBlock&>(*object->Block).CalFields.push_back(doubled);
    load();
    ASSERT_TRUE(customers().active()) << sink.messages.join('\n').toStdString();
    TAuValue value;
    ASSERT_TRUE(
        GetAuObjectValue(&window->session(), "Customers", "Doubled", value, "[Constant Integer]", "0"));
    EXPECT_EQ(value.IntegerValue, 2);
    // Working out the calculated field when the dataset opens runs the calc list.
    EXPECT_TRUE(probeLog().contains("Data:calc"));

    // The key is the table's own row id: the database gives it.
    TAuAction setName = act(ctSetPropertyValue, "Customers");
    setName.Param3 = "name";
    setName.Param2 = "[Constant String]";
    setName.Param4 = "Green";
    probeLog().clear();
    // Insert, set the name and post: each event fires once, and the cursor ends on the new record.
    run({dataSet(7), setName, dataSet(10)});
    EXPECT_EQ(probeLog().filter("insert").size(), 1) << probeLog().join(',').toStdString();
    EXPECT_EQ(probeLog().filter("post").size(), 1);
    EXPECT_EQ(name(), "Green");
    probeLog().clear();
    // Deleting the inserted record brings the count from 4 back to 3.
    run({dataSet(9)});
    EXPECT_EQ(probeLog().filter("delete").size(), 1) << probeLog().join(',').toStdString();
    EXPECT_EQ(customers().recordCount(), 3);
}

// ExecuteSQL replaces each [Who] with a ? placeholder and binds Edit1's text as the value.
TEST_F(DataWiring, ExecuteSqlBindsParameterValuesFromObjects) {
    load();
    run({act(ctExecuteSQL, "Insert1")});
    // An empty sink means the statement ran without a reported error.
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();
    data::DatasetObject* insert = data::datasetObjectOf(*window->session().findObject("Insert1"));
    EXPECT_EQ(insert->boundSql().sql, "INSERT INTO customers (id, name) VALUES (9, ?)");
    QSqlQuery q(fixture.run.connections()[0]->database());
    ASSERT_TRUE(q.exec("SELECT name FROM customers WHERE id = 9") && q.next());
    EXPECT_EQ(q.value(0).toString(), "O'Neil") << "the quote travels inside the bound value";
    // ExecuteSQL on the open Customers query closes it afterward.
    run({act(ctExecuteSQL, "Customers")});
    EXPECT_FALSE(customers().active()) << "ExecuteSQL leaves the query closed";
}

// Assigning [Filter] on an open table applies the filter at once, with no reopen needed.
TEST_F(DataWiring, AFilterAssignedToAnOpenTableFiltersItAtOnce) {
    TAuObject* people = addObject(*form.Root, otDBTable, "People");
    auto& table = static_cast<DBTableBlock&>(*people->Block);
    table.DatabaseName = "Shop";
    table.TableName = "customers";
    table.Active = true;
    load();
    data::Dataset& ds = data::datasetObjectOf(*window->session().findObject("People"))->dataset();
    ASSERT_TRUE(ds.active()) << sink.messages.join('\n').toStdString();
    ASSERT_EQ(ds.recordCount(), 3);

    TAuAction filter = act(ctSetPropertyValue, "People");
    filter.Param3 = "[Filter]";
    filter.Param2 = "[Constant String]";
    filter.Param4 = "name = 'Jones'";
    run({filter});
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName("name")->asString(), "Jones");

    // The malformed filter throws ActionError, but the table stays open.
    filter.Param4 = "name = ";
    EXPECT_THROW(run({filter}), ActionError) << "a filter the database refuses ends the list";
    EXPECT_TRUE(ds.active());

    // An empty filter clears filtering and brings back all three rows.
    filter.Param4 = "";
    run({filter});
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 3);
}

// Saves Panel1's child objects to a file, then loads them back into Panel1. The reloaded edit must
// get its own control and be bound to the dataset again.
TEST_F(DataWiring, LoadedChildObjectsGetControlsAndTheirData) {
    TAuObject* panel = addObject(*form.Root, otPanel, "Panel1");
    TAuObject* edit = addObject(*panel, otDBEdit, "DBEdit1");
    auto& block = static_cast<DBEditBlock&>(*edit->Block);
    block.DataSetName = "Customers";
    block.DataField = "name";
    load();
    // The window is shown so that visibility and focus can be checked later.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString file = dir.filePath("objects.bin");
    TAuAction save = act(ctSaveToFile, "Panel1");
    save.Param2 = "[Constant String]";
    save.Param3 = "[Objects]";
    save.Param4 = file;
    run({save});
    ASSERT_TRUE(QFile::exists(file));
    TAuObject* before = window->session().findObject("Panel1.DBEdit1");

    TAuAction reload = act(ctLoadChildObjects, file);
    reload.Param2 = "Panel1";
    // The move after the reload puts Jones on the cursor; only a reloaded edit that is bound again
    // would show it.
    run({reload, dataSet(5)});
    TAuObject* loaded = window->session().findObject("Panel1.DBEdit1");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, before) << "the path finds the loaded object";
    ASSERT_NE(loaded->Control, nullptr) << "a loaded object gets its control";
    auto* line = qobject_cast<QLineEdit*>(controlOf(*loaded)->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "Jones") << "and follows its dataset";

    TAuAction focus = act(ctSetFocus, "Panel1.DBEdit1");
    // Focus only lands in an active window, so the test waits for activation before sending
    // ctSetFocus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    run({focus});
    EXPECT_TRUE(line->hasFocus());
}

// At load only Customers is open, because Insert1 was stored as closed.
TEST_F(DataWiring, ClosingTheFormClosesItsDatasets) {
    load();
    data::DBConnection& shop = *fixture.run.connections()[0];
    EXPECT_EQ(shop.openDatasetCount(), 1u);
    window->close();
    // Closing the window closes its open dataset, while the connection stays up.
    EXPECT_EQ(shop.openDatasetCount(), 0u);
    EXPECT_TRUE(shop.connected()) << "the connection belongs to the project, not the form";
}

// ctDatabase with OptionInt 1 disconnects the named connection; with the default it connects. An
// unknown name does not end the list.
TEST_F(DataWiring, DatabaseCommandOpensAndClosesProjectConnections) {
    load();
    data::DBConnection& shop = *fixture.run.connections()[0];
    TAuAction close = act(ctDatabase, "Shop");
    close.OptionInt = 1;
    run({close});
    EXPECT_FALSE(shop.connected());
    EXPECT_FALSE(customers().active()) << "the connection's datasets close with it";
    run({act(ctDatabase, "Shop"), act(ctDatabase, "Unknown")});
    EXPECT_TRUE(shop.connected());

    // The run's connections go; the form's dataset lets go of its own.
    fixture.run.connections().clear();
    // Clearing the run's connections leaves the form's dataset closed.
    EXPECT_FALSE(customers().active());
    // Freeing the window after its connections are gone must still complete.
    window.reset();
}

} // namespace
