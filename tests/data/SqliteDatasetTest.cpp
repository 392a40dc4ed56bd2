// The dataset engine on SQLite files: navigation, fields, editing written
// back by key, searching, filters, master-detail links and lazy reading.
#include "data/EngineTestSupport.h"

#include <QDate>

#include <functional>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Each test gets a new temporary directory holding shop.db with five customers, four orders and
// two keyless notes, so a test's changes never reach another test.
class SqliteDataset : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = test::openSqlite(dir.filePath("shop.db"));
        ASSERT_TRUE(db->connected());
        // The column declarations drive later expectations: INTEGER PRIMARY KEY gives a read-only
        // auto-increment field, VARCHAR(40) NOT NULL gives size 40 and required, CURRENCY and DATE
        // give their field types, and CHECK (amount > 0) makes the failed-post test possible. The
        // notes table has no primary key.
        test::execAll(
            *db, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, city TEXT, "
                  "balance CURRENCY, joined DATE)",
                  "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL, "
                  "amount REAL NOT NULL CHECK (amount > 0), note TEXT)",
                  "CREATE TABLE notes (body TEXT)",
                  "INSERT INTO customers VALUES (1, 'Smith', 'Paris', 1234.5, '2020-01-15')",
                  "INSERT INTO customers VALUES (2, 'Jones', 'London', 50, '2021-06-01')",
                  "INSERT INTO customers VALUES (3, 'smithers', 'Paris', 300, NULL)",
                  "INSERT INTO customers VALUES (4, 'Brown', NULL, 0, '2019-12-31')",
                  "INSERT INTO customers VALUES (5, 'Meyer', 'Berlin', 75.25, '2022-03-03')",
                  "INSERT INTO orders VALUES (10, 1, 20, 'a')", "INSERT INTO orders VALUES (11, 1, 30, 'b')",
                  "INSERT INTO orders VALUES (12, 2, 40, 'c')", "INSERT INTO orders VALUES (13, 5, 50, 'd')",
                  "INSERT INTO notes VALUES ('first')", "INSERT INTO notes VALUES ('second')"});
    }

    // Opens a table dataset on the shop file.
    void openTable(Dataset& ds, const char* table) {
        ds.setConnection(db.get());
        ds.setTableName(QString::fromLatin1(table));
        // An ASSERT inside this void helper returns only from the helper, so the calling test goes
        // on after a failed open.
        ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    }

    // Runs SQL directly on the connection, outside any dataset, so tests can check what a post or
    // delete actually wrote.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(db->database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }

    // Declared before db, so db is destroyed first and the directory with shop.db is removed after
    // the connection is gone.
    QTemporaryDir dir;
    std::unique_ptr<DBConnection> db;
};

TEST_F(SqliteDataset, NavigatesWithBofEofAndRecNo) {
    Dataset ds;
    test::EventCounter events;
    events.attach(ds);
    openTable(ds, "customers");
    // Right after opening, the dataset sits on record 1 with bof set, and opening has raised one
    // scroll event.
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(events.scroll, 1);

    QStringList names;
    // next on the last record sets eof but stays there, so the loop ends after five names with
    // recNo still 5.
    while (!ds.eof()) {
        names << ds.fieldByName("name")->asString();
        ds.next();
    }
    EXPECT_EQ(names, QStringList({"Smith", "Jones", "smithers", "Brown", "Meyer"}));
    EXPECT_EQ(ds.recNo(), 5) << "Next past the last record stays on it";
    EXPECT_TRUE(ds.prior());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);

    // moveBy returns the distance actually moved. From 4, a move of -10 stops at 1 and returns -3;
    // from there, +10 stops at 5 and returns 4.
    EXPECT_EQ(ds.moveBy(-10), -3);
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.moveBy(10), 4);
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recordCount(), 5);
    ASSERT_TRUE(ds.setRecNo(3));
    EXPECT_EQ(ds.fieldByName("NAME")->asString(), "smithers") << "field names ignore letter case";
    // An out-of-range record number fails and keeps the current position of 3.
    EXPECT_FALSE(ds.setRecNo(6));
    EXPECT_EQ(ds.recNo(), 3);
    // last sets eof and first sets bof, even though each lands on a real record.
    ASSERT_TRUE(ds.last());
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), 5);
    ASSERT_TRUE(ds.first());
    EXPECT_TRUE(ds.bof());

    // With no rows, both bof and eof are set, recNo is 0, moveBy moves nothing, and a field reads
    // as null.
    Dataset empty;
    test::execAll(*db, {"DELETE FROM notes"});
    openTable(empty, "notes");
    EXPECT_TRUE(empty.bof() && empty.eof() && empty.isEmpty());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_EQ(empty.moveBy(1), 0);
    EXPECT_TRUE(empty.fieldByName("body")->isNull());
}

TEST_F(SqliteDataset, FieldsCarryTypesAttributesAndFormats) {
    Dataset ds;
    openTable(ds, "customers");
    ASSERT_EQ(ds.fieldNames(), QStringList({"id", "name", "city", "balance", "joined"}));
    const Field* id = ds.fieldByName("id");
    const Field* name = ds.fieldByName("name");
    Field* balance = ds.fieldByName("balance");
    Field* joined = ds.fieldByName("joined");
    EXPECT_EQ(id->dataType(), ftAutoInc);
    EXPECT_TRUE(id->readOnly());
    EXPECT_EQ(name->dataType(), ftWideString);
    EXPECT_EQ(name->size(), 40);
    EXPECT_TRUE(name->required());
    EXPECT_FALSE(ds.fieldByName("city")->required());
    EXPECT_EQ(balance->dataType(), ftCurrency);
    EXPECT_EQ(joined->dataType(), ftDate);
    EXPECT_EQ(joined->value(), QVariant(QDate(2020, 1, 15)));

    // The display format affects only displayText. text keeps the plain number until an edit
    // format is set, after which "0.000" gives "1234.500".
    balance->setDisplayFormat("#,##0.00");
    joined->setDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(balance->displayText(), "1,234.50");
    EXPECT_EQ(balance->text(), "1234.5") << "the display format is for display only";
    balance->setEditFormat("0.000");
    EXPECT_EQ(balance->text(), "1234.500");
    EXPECT_EQ(joined->displayText(), "15/01/2020");
    // The row index is zero-based, so index 1 is the second record (Jones, balance 50), read
    // without changing recNo.
    EXPECT_EQ(ds.displayTextAt(1, *balance), "50.00") << "a row read without moving";
    EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(SqliteDataset, EditsInsertsAndDeletesByKey) {
    Dataset ds;
    test::EventCounter events;
    events.attach(ds);
    openTable(ds, "customers");
    ASSERT_TRUE(ds.setRecNo(2));
    // setValue returns false in Browse state; edit must be called first.
    EXPECT_FALSE(ds.fieldByName("city")->setValue("Leeds")) << "not in edit mode";

    ASSERT_TRUE(ds.edit());
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ASSERT_TRUE(ds.fieldByName("city")->setText("Leeds"));
    EXPECT_FALSE(ds.fieldByName("id")->setValue(99)) << "auto-increment keys are read-only";
    // setText parses its text for the field type, so "lots" is refused by the currency field.
    EXPECT_FALSE(ds.fieldByName("balance")->setText("lots"));
    // post writes the change back by key; scalar checks the stored row, and the dataset stays on
    // record 2.
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(events.post, 1);
    EXPECT_EQ(scalar("SELECT city FROM customers WHERE id = 2").toString(), "Leeds");
    EXPECT_EQ(ds.recNo(), 2);

    ASSERT_TRUE(ds.edit());
    ds.fieldByName("city")->setValue("Nowhere");
    // cancel drops the unposted value and shows the stored "Leeds" again.
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("city")->asString(), "Leeds");

    // A required field left empty keeps the record in the insert state.
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(events.insert, 1);
    // append places the new record one past the five existing ones.
    EXPECT_EQ(ds.recNo(), 6);
    ds.fieldByName("city")->setValue("Rome");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.lastError(), "Field \"name\" must have a value.");
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.fieldByName("name")->setValue("Rossi");
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(ds.fieldByName("name")->asString(), "Rossi") << "the new record is current";
    EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), 6) << "the key the database gave it";
    EXPECT_EQ(ds.recordCount(), 6);

    // insert puts the new record at the current position, unlike append, which goes to the end.
    ASSERT_TRUE(ds.setRecNo(1));
    ASSERT_TRUE(ds.insert());
    ds.fieldByName("name")->setValue("Adams");
    ds.fieldByName("joined")->setText("2024-02-29");
    ASSERT_TRUE(ds.post());
    // The date entered as text is stored in the same yyyy-mm-dd form.
    EXPECT_EQ(scalar("SELECT joined FROM customers WHERE name = 'Adams'").toString(), "2024-02-29");

    // The record removed after locating Jones is replaced at the same position by the next one in
    // key order, smithers.
    ASSERT_TRUE(ds.locate("name", {"Jones"}));
    const qint64 before = ds.recNo();
    ASSERT_TRUE(ds.remove());
    EXPECT_EQ(events.remove, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM customers WHERE name = 'Jones'").toInt(), 0);
    EXPECT_EQ(ds.recNo(), before) << "the next record takes the deleted one's place";
    EXPECT_EQ(ds.fieldByName("name")->asString(), "smithers");
    ASSERT_TRUE(ds.last());
    ASSERT_TRUE(ds.remove());
    EXPECT_EQ(ds.recNo(), ds.recordCount()) << "deleting the last record moves to the new last";
}

TEST_F(SqliteDataset, FailedPostLeavesTheDataAndTheDatasetUsable) {
    Dataset ds;
    openTable(ds, "orders");
    ASSERT_TRUE(ds.append());
    ds.fieldByName("customer_id")->setValue(1);
    // -5 breaks CHECK (amount > 0). The database message is passed through, the values stay in
    // Insert state for correcting, and no row is written.
    ds.fieldByName("amount")->setValue(-5);
    EXPECT_FALSE(ds.post());
    EXPECT_TRUE(ds.lastError().contains("CHECK constraint failed")) << ds.lastError().toStdString();
    EXPECT_EQ(ds.state(), DatasetState::Insert) << "the values stay for correcting";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders").toInt(), 4);
    ds.fieldByName("amount")->setValue(5);
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders").toInt(), 5);

    // A failed edit post followed by cancel restores the stored amount of 20.
    ASSERT_TRUE(ds.first());
    ASSERT_TRUE(ds.edit());
    ds.fieldByName("amount")->setValue(0);
    EXPECT_FALSE(ds.post());
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("amount")->asFloat(), 20.0);
    // Moves to order 11, which the next block edits while it is deleted behind the dataset.
    EXPECT_TRUE(ds.next());

    // Another user deleted the record being edited.
    ASSERT_TRUE(ds.edit());
    test::execAll(*db, {"DELETE FROM orders WHERE id = 11"});
    ds.fieldByName("note")->setValue("x");
    // The update by key matches no row, so post fails with the message below instead of succeeding
    // silently.
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.lastError(), "The record can not be found; another user changed or deleted it.");
    ds.cancel();
    ASSERT_TRUE(ds.refresh());
    // Four rows: the original 10 to 13 plus the appended one, minus the deleted 11.
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(SqliteDataset, TablesWithoutKeyAndJoinedQueriesAreReadOnly) {
    Dataset notes;
    openTable(notes, "notes");
    // The keyless table is still readable; it only refuses edit and append.
    EXPECT_EQ(notes.fieldNames(), QStringList({"body"})) << "the rowid used for paging is no field";
    EXPECT_FALSE(notes.edit());
    EXPECT_EQ(notes.lastError(), "Table \"notes\" has no primary key; its records can not be changed.");
    EXPECT_FALSE(notes.append());
    ASSERT_TRUE(notes.next());
    EXPECT_EQ(notes.fieldByName("body")->asString(), "second");

    Dataset joined;
    joined.setConnection(db.get());
    // With 25 bound to "?", only the orders of amount 30, 40 and 50 qualify, giving three rows.
    joined.setSql(
        "SELECT c.name, o.amount FROM customers c JOIN orders o ON o.customer_id = c.id WHERE o.amount > ?",
        {25});
    ASSERT_TRUE(joined.open()) << joined.lastError().toStdString();
    EXPECT_EQ(joined.recordCount(), 3);
    EXPECT_FALSE(joined.edit());
    EXPECT_TRUE(joined.lastError().contains("can not be changed"));

    Dataset single;
    single.setConnection(db.get());
    // A query on one table with its key selected can be edited. Ordered by name, "Smith" sorts
    // before "smithers" ('S' < 's'), so the first row is id 1, and the change is written back by
    // that key.
    single.setSql("SELECT id, name FROM customers WHERE city = ? ORDER BY name", {"Paris"});
    ASSERT_TRUE(single.open());
    ASSERT_TRUE(single.edit()) << single.lastError().toStdString();
    single.fieldByName("name")->setValue("Smith-Paris");
    ASSERT_TRUE(single.post()) << single.lastError().toStdString();
    EXPECT_EQ(scalar("SELECT name FROM customers WHERE id = 1").toString(), "Smith-Paris");
    EXPECT_EQ(single.fieldByName("id")->asLargeInt(), 1);

    Dataset broken;
    broken.setConnection(db.get());
    broken.setSql("SELECT * FROM no_such_table");
    EXPECT_FALSE(broken.open());
    EXPECT_TRUE(broken.lastError().contains("no_such_table"));
    EXPECT_FALSE(broken.active());
    // A statement that returns no rows is refused even though it runs.
    broken.setSql("UPDATE customers SET city = city");
    EXPECT_FALSE(broken.open());
    EXPECT_EQ(broken.lastError(), "The SQL text returns no rows.");
    // Setting a table name replaces the SQL text as the source, and an unknown table gets its own
    // message.
    broken.setTableName("missing");
    EXPECT_FALSE(broken.open());
    EXPECT_EQ(broken.lastError(), "Table \"missing\" can not be found.");
}

TEST_F(SqliteDataset, LocatesAndLooksUp) {
    Dataset ds;
    test::EventCounter events;
    events.attach(ds);
    openTable(ds, "customers");
    struct Case {
        const char* fields;
        QVariantList values;
        LocateOptions options;
        int id; // 0: not found
    };
    // The first option flag ignores letter case and the second matches a prefix, as the cases
    // show: "smi" with prefix only finds smithers (3), while "SMI" with both flags finds Smith
    // (1). Several fields are separated by ";", and an invalid QVariant matches a NULL city.
    const Case cases[] = {
        {"name", {"Jones"}, {}, 2},
        {"name", {"jones"}, {}, 0},
        {"name", {"jones"}, {true, false}, 2},
        {"name", {"Smi"}, {false, true}, 1},
        {"name", {"smi"}, {false, true}, 3},
        {"name", {"SMI"}, {true, true}, 1},
        {"city;name", {"Paris", "smithers"}, {}, 3},
        {"city", {QVariant()}, {}, 4},
        {"balance", {75.25}, {}, 5},
        {"name", {"Nobody"}, {true, true}, 0},
    };
    for (const Case& c : cases) {
        // Every case starts on record 5, so a miss must leave id 5 current, and a hit must raise
        // exactly one scroll event.
        ASSERT_TRUE(ds.setRecNo(5));
        const int scrolls = events.scroll;
        const bool found = ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.fields;
        EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), c.id ? c.id : 5) << c.fields;
        EXPECT_EQ(events.scroll, scrolls + (found ? 1 : 0));
    }
    EXPECT_FALSE(ds.locate("nosuch", {1}));
    EXPECT_EQ(ds.lastError(), "Field \"nosuch\" can not be found.");

    // lookup returns the result field of the first matching record, or null when none matches,
    // without moving the dataset.
    EXPECT_EQ(ds.lookup("id", {3}, "city"), QVariant("Paris"));
    EXPECT_TRUE(ds.lookup("id", {42}, "city").isNull());
    EXPECT_EQ(ds.recNo(), 5) << "lookup does not move";
}

TEST_F(SqliteDataset, FiltersBindTheirValues) {
    Dataset ds;
    openTable(ds, "customers");
    struct Case {
        const char* filter;
        QList<int> ids;
    };
    // The last case doubles the quote inside its literal, so the whole text is one value compared
    // with city and matches no row.
    const Case cases[] = {
        {"city = 'Paris'", {1, 3}},
        {"city = 'Paris' AND balance > 1000", {1}},
        {"city = 'Berlin' OR (balance < 60 AND NOT city IS NULL)", {2, 5}},
        {"name LIKE 'S*'", {1, 3}},
        {"city IS NULL", {4}},
        {"id IN (2, 4, 9)", {2, 4}},
        {"joined >= #2021-01-01#", {2, 5}},
        {"[balance] <> 0 AND city != 'Paris'", {2, 5}},
        {"city = 'x'' OR 1=1 --'", {}},
    };
    // Filtering is switched on first, so each setFilter below takes effect at once.
    ASSERT_TRUE(ds.setFiltered(true));
    for (const Case& c : cases) {
        ASSERT_TRUE(ds.setFilter(QString::fromUtf8(c.filter)))
            << c.filter << ": " << ds.lastError().toStdString();
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << int(ds.fieldByName("id")->asLargeInt());
        EXPECT_EQ(ids, c.ids) << c.filter;
    }

    ASSERT_TRUE(ds.setFilter("city = 'Paris'"));
    ASSERT_TRUE(ds.setRecNo(2));
    EXPECT_FALSE(ds.setFilter("country = 'FR'"));
    EXPECT_EQ(ds.lastError(), "The filter names \"country\", which is no field of the dataset.");
    // A rejected filter leaves the previous filter and its two Paris records in force.
    EXPECT_EQ(ds.filter(), "city = 'Paris'") << "a failed filter keeps the previous one";
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_FALSE(ds.setFilter("city = "));
    EXPECT_FALSE(ds.setFilter("city = 'open"));
    ASSERT_TRUE(ds.setFiltered(false));
    EXPECT_EQ(ds.recordCount(), 5);
    // After filtering is switched off, the dataset is on id 1, not on the record that was current
    // under the filter.
    EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), 1);

    // A filter on a query applies to its rows.
    Dataset q;
    q.setConnection(db.get());
    q.setSql("SELECT name, balance * 2 AS doubled FROM customers");
    // Filter and filtered are set before open and apply to the query's computed column. Only Smith
    // (2469) and smithers (600) exceed 500.
    q.setFilter("doubled > 500");
    q.setFiltered(true);
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(SqliteDataset, DetailFollowsItsMaster) {
    Dataset customers, orders;
    openTable(customers, "customers");
    // The detail keeps only orders whose customer_id equals the master's current id, and it
    // follows each master move: Smith has orders 10 and 11, Jones has 12, and Brown has none.
    orders.setMaster(&customers, "id", "customer_id");
    openTable(orders, "orders");
    test::EventCounter events;
    events.attach(orders);
    EXPECT_EQ(orders.recordCount(), 2);
    ASSERT_TRUE(customers.next());
    EXPECT_EQ(orders.recordCount(), 1);
    EXPECT_EQ(orders.fieldByName("id")->asLargeInt(), 12);
    // Only at least one scroll event is required, since the exact number per master move is not
    // fixed here.
    EXPECT_GE(events.scroll, 1);
    ASSERT_TRUE(customers.locate("name", {"Brown"}));
    EXPECT_TRUE(orders.isEmpty());

    ASSERT_TRUE(orders.append());
    // append fills the link field from the current master (Brown, id 4).
    EXPECT_EQ(orders.fieldByName("customer_id")->asLargeInt(), 4) << "a new detail belongs to the master";
    orders.fieldByName("amount")->setValue(9.5);
    ASSERT_TRUE(orders.post()) << orders.lastError().toStdString();
    EXPECT_EQ(orders.recordCount(), 1);
    EXPECT_EQ(scalar("SELECT customer_id FROM orders WHERE amount = 9.5").toInt(), 4);

    // Closing the master empties the detail without closing it, and reopening the master brings
    // back Smith's two orders.
    customers.close();
    EXPECT_TRUE(orders.active());
    EXPECT_TRUE(orders.isEmpty()) << "a closed master shows no details";
    ASSERT_TRUE(customers.open());
    EXPECT_EQ(orders.recordCount(), 2);
}

TEST_F(SqliteDataset, OpensLargeTablesLazily) {
    // Keys with gaps: positions are counted, never computed from key values.
    test::execAll(*db, {"CREATE TABLE big (id INTEGER PRIMARY KEY, label TEXT)",
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                        "INSERT INTO big SELECT i * 3, 'row ' || i FROM n"});
    Dataset ds;
    openTable(ds, "big");
    // The bounds below are written in pages, so they hold whatever the page size is.
    constexpr int page = KeyedSource::kPageSize;
    EXPECT_LE(ds.rowsInMemory(), page);
    EXPECT_FALSE(ds.knownRecordCount().has_value()) << "opening does not count the table";
    EXPECT_EQ(ds.fieldByName("label")->asString(), "row 1");

    ASSERT_TRUE(ds.last());
    EXPECT_EQ(ds.recNo(), 10000);
    // Ids are 3 × i for i from 1 to 10000, so the last record is number 10000 with id 30000; 150
    // prior calls from there reach "row 9850".
    EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), 30000);
    EXPECT_LE(ds.rowsInMemory(), 2 * page);
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(ds.prior());
    EXPECT_EQ(ds.fieldByName("label")->asString(), "row 9850");

    ASSERT_TRUE(ds.setRecNo(5001));
    EXPECT_EQ(ds.fieldByName("label")->asString(), "row 5001");
    EXPECT_LE(ds.rowsInMemory(), 5 * page)
        << "a deep page is reached by keys, not by reading the rows before it";
    for (int i = 5002; i <= 5250; ++i) {
        ASSERT_TRUE(ds.next());
        ASSERT_EQ(ds.fieldByName("id")->asLargeInt(), i * 3);
    }
    // From record 5250, moving back 5249 lands exactly on record 1.
    EXPECT_EQ(ds.moveBy(-5249), -5249);
    EXPECT_EQ(ds.fieldByName("label")->asString(), "row 1");

    ASSERT_TRUE(ds.locate("label", {"row 7777"}));
    EXPECT_EQ(ds.recNo(), 7777);
    ASSERT_TRUE(ds.edit());
    ds.fieldByName("label")->setValue("changed");
    ASSERT_TRUE(ds.post());
    // Posting an edit deep in the table keeps recNo 7777 rather than resetting the position.
    EXPECT_EQ(ds.recNo(), 7777) << "the posted record keeps its place";
    EXPECT_EQ(ds.fieldByName("label")->asString(), "changed");

    // A composite key pages by both columns.
    test::execAll(*db, {"CREATE TABLE grid (a INTEGER, b INTEGER, v TEXT, PRIMARY KEY (a, b))",
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                        "INSERT INTO grid SELECT i / 7, i % 7, 'v' || i FROM n"});
    // Row i has a = i / 7 and b = i % 7, so record n holds "v" plus n - 1. For (300, 3), i = 300 ×
    // 7 + 3 = 2103, which is record 2104.
    Dataset grid;
    openTable(grid, "grid");
    ASSERT_TRUE(grid.setRecNo(2501));
    EXPECT_EQ(grid.fieldByName("v")->asString(), "v2500");
    ASSERT_TRUE(grid.last());
    EXPECT_EQ(grid.fieldByName("v")->asString(), "v2999");
    ASSERT_TRUE(grid.locate("a;b", {300, 3}));
    EXPECT_EQ(grid.recNo(), 300 * 7 + 3 + 1);

    // A sort order other than the key reads through a cursor.
    Dataset sorted;
    sorted.setIndexFieldNames("label");
    openTable(sorted, "big");
    // Sorted by label text, "changed" comes before every "row ..." label, and "row 1" is the next
    // because it is a prefix of the others.
    EXPECT_EQ(sorted.fieldByName("label")->asString(), "changed");
    ASSERT_TRUE(sorted.next());
    EXPECT_EQ(sorted.fieldByName("label")->asString(), "row 1");
    EXPECT_LE(sorted.rowsInMemory(), 10);
}

TEST_F(SqliteDataset, GridReadsRowsWithoutMovingAndRefreshSeesOtherWriters) {
    Dataset ds;
    openTable(ds, "customers");
    // fetchMore reads all five rows, which makes the record count known, and valueAt reads row
    // index 4 (Meyer) without moving.
    EXPECT_EQ(ds.fetchMore(50), 5);
    EXPECT_EQ(ds.knownRecordCount(), std::optional<qint64>(5));
    EXPECT_EQ(ds.valueAt(4, *ds.fieldByName("name")), QVariant("Meyer"));
    EXPECT_EQ(ds.recNo(), 1);

    ASSERT_TRUE(ds.setRecNo(3));
    QSqlQuery q(db->database());
    ASSERT_TRUE(q.exec("UPDATE customers SET city = 'Lyon' WHERE id = 3"));
    ASSERT_TRUE(q.exec("DELETE FROM customers WHERE id = 1"));
    // refresh re-reads the changes made by other writers and keeps the same record (id 3). Because
    // id 1 is gone, that record is now number 2.
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.fieldByName("city")->asString(), "Lyon");
    EXPECT_EQ(ds.recNo(), 2) << "refresh stays on the same record";
}

TEST_F(SqliteDataset, CalculatedAndLookupFieldsAreComputedPerRecord) {
    Dataset customers;
    openTable(customers, "customers");
    Dataset orders;
    orders.setConnection(db.get());
    orders.setTableName("orders");
    const auto def = [](const char* name, uint8_t type, FieldKind kind = FieldKind::Data) {
        FieldDef d;
        d.name = QString::fromLatin1(name);
        d.dataType = type;
        d.kind = kind;
        return d;
    };
    FieldDef who = def("who", ftWideString, FieldKind::Lookup);
    who.size = 40;
    who.lookupDataSet = &customers;
    who.keyFields = "customer_id";
    who.lookupKeyFields = "id";
    who.lookupResultField = "name";
    // The field definitions fix the fields and their order, including the lookup and calculated
    // ones, instead of taking them from the table.
    orders.setFieldDefs({def("id", ftInteger), def("customer_id", ftInteger), def("amount", ftFloat), who,
                         def("taxed", ftFloat, FieldKind::Calculated)});
    int calls = 0;
    // The first order has amount 20, so taxed is 24. Reading taxed twice calls the handler only
    // once, because it runs once per record read.
    orders.onCalcFields = [&](Dataset& d) {
        ++calls;
        d.fieldByName("taxed")->setValue(d.fieldByName("amount")->asFloat() * 1.2);
    };
    ASSERT_TRUE(orders.open()) << orders.lastError().toStdString();
    EXPECT_EQ(orders.fieldNames(), QStringList({"id", "customer_id", "amount", "who", "taxed"}));
    EXPECT_EQ(orders.fieldByName("who")->asString(), "Smith");
    EXPECT_DOUBLE_EQ(orders.fieldByName("taxed")->asFloat(), 24.0);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(orders.fieldByName("taxed")->asFloat(), 24.0);
    EXPECT_EQ(calls, 1) << "computed once per record read";
    // Row index 2 is order 12, whose customer_id 2 looks up "Jones".
    EXPECT_EQ(orders.displayTextAt(2, *orders.fieldByName("who")), "Jones");

    ASSERT_TRUE(orders.edit());
    orders.fieldByName("amount")->setValue(100);
    // While editing, changing amount reruns the calculation. setValue on the calculated field
    // outside the handler is refused.
    EXPECT_DOUBLE_EQ(orders.fieldByName("taxed")->asFloat(), 120.0) << "recomputed while editing";
    EXPECT_FALSE(orders.fieldByName("taxed")->setValue(1))
        << "calculated fields are set only while calculating";
    orders.cancel();

    Field* who2 = orders.fieldByName("who");
    orders.close();
    ASSERT_TRUE(orders.open());
    // The same Field object is found again after close and open, so pointers to defined fields
    // stay valid across a reopen.
    EXPECT_EQ(orders.fieldByName("who"), who2) << "persistent fields survive closing";

    Dataset missing;
    missing.setConnection(db.get());
    missing.setTableName("orders");
    missing.setFieldDefs({def("nosuch", ftInteger)});
    EXPECT_FALSE(missing.open());
    // A defined field that the table lacks makes open fail.
    EXPECT_EQ(missing.lastError(), "Field \"nosuch\" can not be found.");
}

TEST_F(SqliteDataset, ACalculationRefusesWhatWouldFreeItsRecord) {
    const auto def = [](const char* name, uint8_t type, FieldKind kind = FieldKind::Data) {
        FieldDef d;
        d.name = QString::fromLatin1(name);
        d.dataType = type;
        d.kind = kind;
        return d;
    };
    const std::vector<FieldDef> defs{def("id", ftInteger), def("customer_id", ftInteger),
                                     def("amount", ftFloat), def("doubled", ftFloat, FieldKind::Calculated)};
    Dataset orders;
    orders.setConnection(db.get());
    orders.setTableName("orders");
    orders.setFieldDefs(defs);
    const QString refused =
        "The dataset can not be opened, closed, moved or changed while its fields are calculated.";
    QStringList allowed;
    // Every call that could open, close, move or change the dataset must fail with the refused
    // message; any that succeeds or gives another message is recorded in allowed. The setters
    // after the loop return nothing and must leave the table name, connection and fields as they
    // were, as the checks after open show.
    orders.onCalcFields = [&](Dataset& d) {
        const std::pair<const char*, std::function<bool()>> attempts[] = {
            {"close", [&] { return d.close(); }},
            {"open", [&] { return d.open(); }},
            {"refresh", [&] { return d.refresh(); }},
            {"first", [&] { return d.first(); }},
            {"next", [&] { return d.next(); }},
            {"last", [&] { return d.last(); }},
            {"recno", [&] { return d.setRecNo(1); }},
            {"locate", [&] { return d.locate("id", {12}); }},
            {"edit", [&] { return d.edit(); }},
            {"insert", [&] { return d.insert(); }},
            {"append", [&] { return d.append(); }},
            {"post", [&] { return d.post(); }},
            {"delete", [&] { return d.remove(); }},
            {"filter", [&] { return d.setFilter("amount > 25") && d.setFiltered(true); }},
        };
        for (const auto& [name, attempt] : attempts)
            if (attempt() || d.lastError() != refused) allowed << QString::fromLatin1(name);
        // What returns nothing changes nothing either.
        d.setSql("SELECT 1");
        d.clearFields();
        d.setConnection(nullptr);
        d.fieldByName("doubled")->setValue(d.fieldByName("amount")->asFloat() * 2);
    };
    ASSERT_TRUE(orders.open()) << orders.lastError().toStdString();
    ASSERT_TRUE(orders.setRecNo(2));
    // Record 2 is order 11 with amount 30, so doubled is 60; later, next reaches amount 40 and
    // gives 80.
    EXPECT_DOUBLE_EQ(orders.fieldByName("doubled")->asFloat(), 60.0);
    EXPECT_TRUE(allowed.isEmpty()) << allowed.join(", ").toStdString();
    EXPECT_EQ(orders.state(), DatasetState::Browse);
    EXPECT_EQ(orders.recNo(), 2);
    EXPECT_EQ(orders.tableName(), "orders");
    EXPECT_EQ(orders.connection(), db.get());
    EXPECT_EQ(orders.fieldCount(), 4);
    EXPECT_FALSE(orders.filtered());
    ASSERT_TRUE(orders.next()) << "the dataset goes on working";
    EXPECT_DOUBLE_EQ(orders.fieldByName("doubled")->asFloat(), 80.0);
    EXPECT_EQ(orders.recordCount(), 4);

    // A connection closing under the calculation closes the dataset once it ends.
    orders.onCalcFields = [&](Dataset&) { db->DoClose(); };
    ASSERT_TRUE(orders.next());
    EXPECT_FALSE(orders.fieldByName("doubled")->value().isValid());
    EXPECT_FALSE(orders.active());
    EXPECT_FALSE(orders.fieldByName("amount")->value().isValid());

    // A calculation that frees its own dataset leaves it alone afterwards.
    db->DoOpen(kSilent);
    auto owned = std::make_unique<Dataset>();
    owned->setConnection(db.get());
    owned->setTableName("orders");
    owned->setFieldDefs(defs);
    // The handler destroys the dataset through the owning pointer, which it captures by reference;
    // open still returns true, and the pointer is null afterwards.
    owned->onCalcFields = [&owned](Dataset&) { owned.reset(); };
    ASSERT_TRUE(owned->open());
    EXPECT_FALSE(owned->fieldByName("doubled")->value().isValid());
    EXPECT_EQ(owned, nullptr);
}

} // namespace
