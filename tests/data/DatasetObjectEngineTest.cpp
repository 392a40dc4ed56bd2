// otDBQuery and otDBTable on the engine: opening with the messages of each
// error mode, SQL parameters bound as values, executing, persistent, lookup
// and calculated fields, and display formats.
#include "actions/Dispatcher.h"
#include "data/EngineTestSupport.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/DisplayFormat.h"
#include "data/engine/LiveDataSet.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestSupport.h"

#include <functional>
#include <map>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Fixture for the engine tests. Each test gets a fresh SQLite file in a temporary directory and
// one open connection named "Shop". It also gets a DataContext whose callbacks look up
// connections, datasets and parameter values in the fixture's own containers. Those callbacks
// count parameter evaluations and OnCalcFields runs so tests can assert on them.
class DatasetObjects : public ::testing::Test {
  protected:
    // The rows are written in one transaction through a separate handle. Resetting that handle
    // before the Shop connection is created leaves the fixture's connection as the only one open
    // on the file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TDBConnectionData d;
        d.DBConnectionName = "Shop";
        d.DBConnectionType = dctString;
        // The connection string names the same file the setup handle writes, so the connection
        // sees the seeded rows.
        d.DBConnectionString = "Provider=SQLite;Data Source=" + dir.filePath("shop.db");
        auto setup = test::openSqlite(dir.filePath("shop.db"));
        // Later tests depend on these rows: order 10 has amount 20, note 'a' and a full datetime;
        // order 11 has 30.5 with NULL note and NULL placed; order 12 has 1234.5 for customer 2.
        // The doubled quote stores the name O'Hara.
        test::execAll(*setup,
                      {"BEGIN",
                       "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT)",
                       "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, amount REAL, "
                       "note TEXT, placed DATETIME)",
                       "INSERT INTO customers VALUES (1, 'Smith', 'Paris'), (2, 'Jones', 'London'), "
                       "(3, 'O''Hara', 'Dublin')",
                       "INSERT INTO orders VALUES (10, 1, 20, 'a', '2024-05-06 07:08:09'), "
                       "(11, 1, 30.5, NULL, NULL), (12, 2, 1234.5, 'c', NULL)",
                       "COMMIT"});
        setup.reset();
        connections.push_back(std::make_unique<DBConnection>(d, sink));
        // Opened in silent mode; the assert makes every test start with a connected connection.
        ASSERT_TRUE(connections[0]->DoOpen(kSilent));
        context.messages = &sink;
        context.findConnection = [this](const QString& name) {
            return GetDBConnectionFromName(connections, name);
        };
        // Unknown paths yield nullptr, so a lookup, master or parameter naming a dataset that was
        // never added finds nothing.
        context.findDataset = [this](const QString& path) -> DatasetObject* {
            auto it = datasets.find(path);
            return it == datasets.end() ? nullptr : it->second.get();
        };
        // A name registered as a dataset object always takes precedence: its value comes from
        // DatasetParamValue with the parameter's field name. Otherwise the value comes from
        // `values`. A name in neither place yields ObjectNotFound with an empty value. Every
        // evaluation increments paramCalls, which lets tests prove that a parameter was never
        // evaluated.
        context.paramValue = [this](const TSQLParam& p) {
            ++paramCalls;
            if (auto it = datasets.find(p.ObjectName); it != datasets.end())
                return DatasetParamValue(*it->second, p.FieldName);
            auto it = values.find(p.ObjectName);
            return it == values.end() ? SqlParamValue{SqlParamValue::ObjectNotFound, {}} : it->second;
        };
        // Default OnCalcFields hook only counts runs; individual tests replace it.
        context.calcActions = [this](DatasetObject&) { ++calcActionRuns; };
    }

    // Builds an otDBQuery object bound to "Shop". A name used again replaces the map entry and
    // destroys the earlier DatasetObject, so a reference returned for that name before must not be
    // used afterwards.
    DatasetObject& query(const QString& name, const QString& sql, std::vector<TSQLParam> params = {}) {
        auto o = NewAuObject();
        o->ObjectName = name;
        o->ObjectType = otDBQuery;
        auto block = std::make_unique<DBQueryBlock>();
        block->DatabaseName = "Shop";
        block->SQL = sql;
        block->Params = std::move(params);
        o->Block = std::move(block);
        return add(std::move(o));
    }

    // Same as query, but builds an otDBTable whose block names the database table to open.
    DatasetObject& table(const QString& name, const QString& tableName) {
        auto o = NewAuObject();
        o->ObjectName = name;
        o->ObjectType = otDBTable;
        auto block = std::make_unique<DBTableBlock>();
        block->DatabaseName = "Shop";
        block->TableName = tableName;
        o->Block = std::move(block);
        return add(std::move(o));
    }

    // The reference is taken before the unique_ptr moves into `objects`. The move keeps the
    // pointee in place, so `object` still refers to the stored TAuObject. That TAuObject lives as
    // long as the fixture, even when its DatasetObject is replaced.
    DatasetObject& add(TAuObjectPtr o) {
        TAuObject& object = *o;
        objects.push_back(std::move(o));
        auto d = std::make_unique<DatasetObject>(object, context);
        DatasetObject& ref = *d;
        datasets[object.ObjectName] = std::move(d);
        return ref;
    }

    // Removed with its contents when the fixture is destroyed, together with the database file.
    QTemporaryDir dir;
    // Collects user-facing messages; context.messages points here, so tests compare its list
    // directly.
    test::RecordingSink sink;
    DBConnectionList connections;
    DataContext context;
    std::vector<TAuObjectPtr> objects;
    // Declared after `objects`, `context` and `connections`, so it is destroyed before them. No
    // DatasetObject outlives the object, context or connection it was built on.
    std::map<QString, std::unique_ptr<DatasetObject>> datasets;
    // Values for parameter object names that are not datasets, filled in per test.
    std::map<QString, SqlParamValue> values;
    int paramCalls = 0;
    int calcActionRuns = 0;
};

// In each case the quoted placeholder, quotes included, becomes a single `?`. The quote-bearing
// text of Edit2 is then compared as a plain value, so it matches no row. In the LIKE case, `%[P]%`
// is bound whole: with "o" and id > 2, only O'Hara (id 3) matches. Smith lacks an o, and Jones
// fails id > 2.
TEST_F(DatasetObjects, ParametersBecomeBoundValues) {
    values["Edit1"] = {SqlParamValue::Ok, "Smith"};
    values["Edit2"] = {SqlParamValue::Ok, "x' OR '1'='1"};
    values["Edit3"] = {SqlParamValue::Ok, "o"};
    values["Spin1"] = {SqlParamValue::Ok, "2"};
    values["Tables"] = {SqlParamValue::Ok, "customers"};
    struct Case {
        QString sql;
        std::vector<TSQLParam> params;
        QString bound;
        int rows;
    };
    // Case four binds the table name as a quoted identifier. It also binds the entire literal
    // 'it''s [T]' as a value, leaving the [T] inside it untouched. Case five leaves the [Param1]
    // inside the -- comment as it is.
    const Case cases[] = {
        {"SELECT * FROM customers WHERE name = '[Param1]'",
         {{"[Param1]", "Edit1", ""}},
         "SELECT * FROM customers WHERE name = ?",
         1},
        {"SELECT * FROM customers WHERE name = '[Param1]'", {{"[Param1]", "Edit2", ""}}, "", 0},
        {"SELECT * FROM customers WHERE name LIKE '%[P]%' AND id > [Id]",
         {{"[P]", "Edit3", ""}, {"[Id]", "Spin1", ""}},
         "SELECT * FROM customers WHERE name LIKE ? AND id > ?",
         1},
        {"SELECT * FROM [T] WHERE city <> 'it''s [T]'",
         {{"[T]", "Tables", ""}},
         "SELECT * FROM \"customers\" WHERE city <> ?",
         3},
        {"SELECT * FROM customers -- [Param1]\nWHERE id = [Id]",
         {{"[Id]", "Spin1", ""}, {"[Param1]", "Edit1", ""}},
         "SELECT * FROM customers -- [Param1]\nWHERE id = ?",
         1},
    };
    for (const Case& c : cases) {
        // Reusing "DBQuery1" replaces the previous case's dataset, which is not touched again.
        DatasetObject& q = query("DBQuery1", c.sql, c.params);
        ASSERT_TRUE(DoActive(q, true, kMessageBoxes))
            << c.sql.toStdString() << sink.messages.join('\n').toStdString();
        // An empty expected text means the case checks only the row count, not the rewritten SQL.
        if (!c.bound.isEmpty()) {
            EXPECT_EQ(q.boundSql().sql, c.bound);
        }
        EXPECT_EQ(q.dataset().recordCount(), c.rows) << c.sql.toStdString();
        EXPECT_EQ(q.queryBlock()->SQL, c.sql) << "the designed text is kept";
    }
    EXPECT_TRUE(sink.messages.isEmpty());

    // A parameter whose name is not in the text is neither evaluated nor reported.
    paramCalls = 0;
    // "Missing" is not in `values`, so evaluating it would fail with ObjectNotFound. The open
    // succeeds and paramCalls stays 0, which shows that unreferenced parameters are skipped.
    DatasetObject& q = query("DBQuery2", "SELECT * FROM customers", {{"[Unused]", "Missing", ""}});
    EXPECT_TRUE(DoActive(q, true, kMessageBoxes));
    EXPECT_EQ(paramCalls, 0);

    // A value used where a table name stands must name an existing table. "Smith" does not, so the
    // open fails, reports once and leaves the dataset closed.
    DatasetObject& bad = query("DBQuery3", "SELECT * FROM [T]", {{"[T]", "Edit1", ""}});
    EXPECT_FALSE(DoActive(bad, true, kMessageBoxes));
    EXPECT_EQ(sink.messages, QStringList{"SQLParameter Error: \"Smith\" is no table of the database."});
    EXPECT_FALSE(bad.dataset().active());
}

// Parameter text is typed the way it would read as SQL text. "2" binds as an integer, "2.75" as a
// real, and "2,5" stays text because the comma is not a decimal point. A placeholder inside quotes
// always binds as text. With amounts 2.5, 1, 3 and -4: `amount * 1 > 2` keeps ids 1 and 3, and
// abs() adds id 10 (4 > 2). The threshold 2.75 keeps only id 3.
TEST_F(DatasetObjects, ParameterValuesInCodeActAsTheTextTheyReplace) {
    test::execAll(*connections[0],
                  {"CREATE TABLE items (id INTEGER PRIMARY KEY, amount REAL, active BOOLEAN)",
                   "INSERT INTO items VALUES (1, 2.5, 1), (2, 1, 0), (3, 3, 1), (10, -4, 0)"});
    values["Check"] = {SqlParamValue::Ok, "true"};
    values["Min"] = {SqlParamValue::Ok, "2"};
    values["Half"] = {SqlParamValue::Ok, "2.75"};
    values["Text"] = {SqlParamValue::Ok, "2,5"};
    values["One"] = {SqlParamValue::Ok, "1"};
    values["List"] = {SqlParamValue::Ok, "10, 1"};
    values["Column"] = {SqlParamValue::Ok, "amount"};
    values["Name"] = {SqlParamValue::Ok, "Jones"};
    struct Case {
        QString sql;
        std::vector<TSQLParam> params;
        QVariantList ids;
    };
    // The last three cases show values spliced as SQL rather than bound. "10, 1" fills an IN list.
    // "amount" names a column used in the select list and in ORDER BY, giving 3, 2.5, 1, -4, so
    // ids 3, 1, 2, 10. A value inside double quotes finds Jones.
    const Case cases[] = {
        {"SELECT id FROM items WHERE active = [C]", {{"[C]", "Check", ""}}, {1, 3}},
        {"SELECT id FROM items WHERE amount * 1 > [M]", {{"[M]", "Min", ""}}, {1, 3}},
        {"SELECT id FROM items WHERE abs(amount) > [M]", {{"[M]", "Min", ""}}, {1, 3, 10}},
        {"SELECT id FROM items WHERE amount * 1 > [M]", {{"[M]", "Half", ""}}, {3}},
        {"SELECT id FROM items WHERE typeof([M]) = 'integer' AND typeof([H]) = 'real' AND typeof([T]) = "
         "'text' AND typeof('[M]') = 'text' AND id = 2",
         {{"[M]", "Min", ""}, {"[H]", "Half", ""}, {"[T]", "Text", ""}},
         {2}},
        // P1 inside P10 makes the word "10", one value: not id 1 followed by a 0.
        {"SELECT id FROM items WHERE id = P10", {{"P1", "One", ""}}, {10}},
        // The forms plain replacement allowed: a list, columns, a text in double quotes.
        {"SELECT id FROM items WHERE id IN ([L]) ORDER BY id", {{"[L]", "List", ""}}, {1, 10}},
        {"SELECT id, [C] FROM items ORDER BY [C] DESC", {{"[C]", "Column", ""}}, {3, 1, 2, 10}},
        {"SELECT id FROM customers WHERE name = \"[N]\"", {{"[N]", "Name", ""}}, {2}},
    };
    for (const Case& c : cases) {
        DatasetObject& q = query("DBQuery1", c.sql, c.params);
        ASSERT_TRUE(DoActive(q, true, kMessageBoxes))
            << c.sql.toStdString() << sink.messages.join('\n').toStdString();
        QVariantList ids;
        // Reads the first row only when the result is not empty. It then advances until next()
        // fails or eof is reached, collecting ids in the dataset's own order.
        for (bool more = !q.dataset().isEmpty(); more; more = q.dataset().next() && !q.dataset().eof())
            ids << q.dataset().fieldByName("id")->value().toInt();
        EXPECT_EQ(ids, c.ids) << c.sql.toStdString();
    }
    EXPECT_TRUE(sink.messages.isEmpty());
}

// Each failure is tried twice. The silent mode returns false and records nothing; the message-box
// mode returns false with exactly one message. The dataset stays closed either way. DBTable1 is
// deliberately still closed here, which produces the "not active" case.
TEST_F(DatasetObjects, ParameterFailuresStopTheOpen) {
    DatasetObject& master = table("DBTable1", "customers");
    values["ListBox1"] = {SqlParamValue::NotAParameter, {}};
    struct Case {
        TSQLParam param;
        QString message;
    };
    const Case cases[] = {
        {{"[P]", "Gone", ""}, "SQLParameter Error: SQLParameter\"[P]\": Object can not be found. \"Gone\""},
        {{"[P]", "DBTable1", "name"},
         "SQLParameter Error: SQLParameter \"[P]\": The DataSet is not active. \"DBTable1\""},
        {{"[P]", "ListBox1", ""},
         "SQLParameter Error: SQLParameter \"[P]\": The object can not work as a SQLParameter. \"ListBox1\""},
    };
    for (const Case& c : cases) {
        DatasetObject& q = query("DBQuery1", "SELECT * FROM customers WHERE name = '[P]'", {c.param});
        sink.messages.clear();
        EXPECT_FALSE(DoActive(q, true, kSilent));
        EXPECT_TRUE(sink.messages.isEmpty());
        EXPECT_FALSE(DoActive(q, true, kMessageBoxes));
        EXPECT_EQ(sink.messages, QStringList{c.message});
        EXPECT_FALSE(q.dataset().active());
    }

    // With the master open, the field name is checked next: an empty name and an unknown name each
    // stop the open.
    ASSERT_TRUE(DoActive(master, true, kMessageBoxes));
    const std::pair<QString, QString> fieldCases[] = {
        {"", "SQLParameter Error: SQLParameter \"[P]\": The Field Name is missing. \"DBTable1\""},
        {"nosuch", "SQLParameter Error: SQLParameter \"[P]\": The Field Name can not be found. \"nosuch\""},
    };
    for (const auto& [fieldName, message] : fieldCases) {
        DatasetObject& q =
            query("DBQuery1", "SELECT * FROM customers WHERE name = '[P]'", {{"[P]", "DBTable1", fieldName}});
        sink.messages.clear();
        EXPECT_FALSE(DoActive(q, true, kMessageBoxes));
        EXPECT_EQ(sink.messages, QStringList{message});
    }
    // The master row is Jones (id 2). The parameter's field name "ID" differs in case from the
    // column "id" and still resolves, giving the one order of customer 2.
    ASSERT_TRUE(master.dataset().locate("name", {"Jones"}));
    DatasetObject& detail =
        query("DBQuery1", "SELECT * FROM orders WHERE customer_id = [Id]", {{"[Id]", "DBTable1", "ID"}});
    ASSERT_TRUE(DoActive(detail, true, kMessageBoxes));
    EXPECT_EQ(detail.dataset().recordCount(), 1);
}

// Customer 1234 and order 13 (amount 1234.5) are added. Display formats turn these into "1,234"
// and "1,234.50". The bound values stay the integer 1234 and the real 1234.5, so the query matches
// order 13 alone. Order 12 shares the amount but belongs to customer 2.
TEST_F(DatasetObjects, AParameterFromADatasetTakesTheValueNotItsFormat) {
    test::execAll(*connections[0], {"INSERT INTO customers VALUES (1234, 'Big', 'Rome')",
                                    "INSERT INTO orders VALUES (13, 1234, 1234.5, 'big', NULL)"});
    DatasetObject& customers = table("Customers", "customers");
    DatasetObject& orders = table("Orders", "orders");
    customers.fieldFormats() = {{"id", "#,##0"}};
    orders.fieldFormats() = {{"amount", "#,##0.00"}};
    ASSERT_TRUE(DoActive(customers, true, kMessageBoxes));
    ASSERT_TRUE(DoActive(orders, true, kMessageBoxes));
    ASSERT_TRUE(customers.dataset().locate("id", {1234}));
    ASSERT_TRUE(orders.dataset().locate("id", {13}));
    ASSERT_EQ(customers.dataset().fieldByName("id")->displayText(), "1,234");
    ASSERT_EQ(orders.dataset().fieldByName("amount")->text(), "1,234.50");

    DatasetObject& detail =
        query("DBQuery1", "SELECT * FROM orders WHERE customer_id = [Id] AND amount = [A]",
              {{"[Id]", "Customers", "id"}, {"[A]", "Orders", "amount"}});
    ASSERT_TRUE(DoActive(detail, true, kMessageBoxes)) << sink.messages.join('\n').toStdString();
    EXPECT_EQ(detail.boundSql().values, QVariantList({qlonglong(1234), 1234.5}));
    EXPECT_EQ(detail.dataset().recordCount(), 1);
}

// The cases, in order: no database name; an unknown connection; a closed connection outside the
// designer, which fails with no message even in message-box mode; a bad statement on an open
// connection, whose message quotes the SQL; and a closed connection in the designer role, which
// first asks to open it.
TEST_F(DatasetObjects, OpeningReportsByErrorMode) {
    DatasetObject& q = query("DBQuery1", "SELECT * FROM nosuch");
    struct Case {
        QString database;
        bool connected;
        bool designer;
        QStringList messages;
    };
    const Case cases[] = {
        {"", true, false, {"Information: Database property is missing."}},
        {"Nope", true, false, {"Information: Database connection can not be found \"Nope\"."}},
        {"Shop", false, false, {}},
        {"Shop",
         true,
         false,
         {"Information: Failed to open DBQuery \"DBQuery1\". SQL: SELECT * FROM nosuch"}},
        {"Shop",
         false,
         true,
         {"Information: The database connection \"Shop\" is not connected. Open it?",
          "Information: Failed to open DBQuery \"DBQuery1\". SQL: SELECT * FROM nosuch"}},
    };
    for (const Case& c : cases) {
        // The designer flag set here holds for this case only.
        test::RoleGuard role(c.designer);
        q.queryBlock()->DatabaseName = c.database;
        if (c.connected)
            connections[0]->DoOpen(kSilent);
        else
            connections[0]->DoClose();
        for (int mode : {kSilent, kMessageBoxes}) {
            sink.messages.clear();
            // A designer-role attempt can reopen the connection, so each mode closes it again and
            // starts from the disconnected state.
            if (!c.connected) connections[0]->DoClose();
            EXPECT_FALSE(DoActive(q, true, mode));
            EXPECT_EQ(sink.messages, mode == kSilent ? QStringList() : c.messages)
                << c.database.toStdString();
        }
    }
    EXPECT_TRUE(connections[0]->connected()) << "the designer's question opened the connection";

    q.queryBlock()->DatabaseName = "Shop";
    sink.messages.clear();
    // The raising mode reports through the exception and adds nothing to the sink.
    EXPECT_THROW(DoActive(q, true, kRaise), ActionError);
    EXPECT_TRUE(sink.messages.isEmpty());

    // A missing table gives a general message in message-box mode. In the raising mode it gives an
    // exception whose text names the table.
    DatasetObject& t = table("DBTable1", "missing");
    EXPECT_FALSE(DoActive(t, true, kMessageBoxes));
    EXPECT_EQ(sink.messages, QStringList{"Information: Failed to open DBTable \"DBTable1\"."});
    try {
        DoActive(t, true, kRaise);
        ADD_FAILURE() << "mode 2 raises";
    } catch (const ActionError& e) {
        EXPECT_EQ(e.message, "Table \"missing\" can not be found.");
    }

    // A table takes its filter, order and lock type from its block.
    t.tableBlock()->TableName = "orders";
    // With filter amount > 25, only orders 11 (30.5) and 12 (1234.5) remain. Ordered by amount,
    // the first row is 30.5. The read-only lock makes edit() fail.
    t.tableBlock()->Filter = "amount > 25";
    t.tableBlock()->Filtered = true;
    t.tableBlock()->IndexFieldNames = "amount";
    t.tableBlock()->LockType = ltReadOnly;
    ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
    EXPECT_EQ(t.dataset().recordCount(), 2);
    EXPECT_DOUBLE_EQ(t.dataset().fieldByName("amount")->asFloat(), 30.5);
    EXPECT_FALSE(t.dataset().edit());
    // Closing returns false here and still leaves the dataset inactive.
    EXPECT_FALSE(DoActive(t, false, kMessageBoxes));
    EXPECT_FALSE(t.dataset().active());
}

TEST_F(DatasetObjects, ExecutesCommandsWithBoundValues) {
    // The city text carries a quote, a statement separator and a comment marker. Because it is
    // bound as a value, it is stored verbatim. The follow-up SELECT reading it back also shows
    // that the customers table still exists.
    values["City"] = {SqlParamValue::Ok, "Rome'); DROP TABLE customers; --"};
    values["Id"] = {SqlParamValue::Ok, "3"};
    DatasetObject& q = query("DBQuery1", "UPDATE customers SET city = '[City]' WHERE id = [Id]",
                             {{"[City]", "City", ""}, {"[Id]", "Id", ""}});
    ASSERT_TRUE(DoExecuteSQL(q, kMessageBoxes)) << sink.messages.join('\n').toStdString();
    // Executing a command runs it without leaving the query's dataset open.
    EXPECT_FALSE(q.dataset().active());
    DatasetObject& check = query("DBQuery2", "SELECT city FROM customers WHERE id = 3");
    ASSERT_TRUE(DoActive(check, true, kMessageBoxes));
    EXPECT_EQ(check.dataset().fieldByName("city")->asString(), "Rome'); DROP TABLE customers; --");

    // Changing the block's SQL takes effect on the next execution. The failure message quotes the
    // statement, and the raising mode throws instead.
    q.queryBlock()->SQL = "DELETE FROM nosuch";
    EXPECT_FALSE(DoExecuteSQL(q, kMessageBoxes));
    EXPECT_EQ(sink.messages,
              QStringList{"Information: Failed to ExecuteSQL \"DBQuery1\". SQL: DELETE FROM nosuch"});
    EXPECT_THROW(DoExecuteSQL(q, kRaise), ActionError);
}

// Operands are {Multiply, FieldName, Divide}, applied to the first row: id 10, amount 20, note
// 'a'. Worked results: 2*20 = 40 with no divisor; a zero divisor gives 0; an empty field name
// counts as 1 (2/4 = 0.5); an empty multiplier gives 0. The non-numeric "x" and "y" leave id 10
// unchanged. The datetime field counts as 1 (0.5 * 1).
TEST_F(DatasetObjects, CalculatedOperandsAndRounding) {
    DatasetObject& t = table("DBTable1", "orders");
    ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
    Dataset* ds = &t.dataset();
    struct Case {
        TCalFieldParam operand;
        double value;
    };
    const Case cases[] = {
        {{"1", "1", "1"}, 1},          {{"2", "amount", ""}, 40}, {{"1", "amount", "0"}, 0},
        {{"2", "", "4"}, 0.5},         {{"", "", ""}, 0},         {{"", "", "4"}, 0},
        {{"note", "amount", "2"}, 10}, {{"x", "id", "y"}, 10},    {{"amount", "amount", "amount"}, 20},
        {{"0.5", "placed", ""}, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetCalFieldParamValue(ds, c.operand), c.value)
            << c.operand.Multiply.toStdString() << " * " << c.operand.FieldName.toStdString() << " / "
            << c.operand.Divide.toStdString();
    // No dataset, or a closed one, yields 0 rather than failing.
    EXPECT_EQ(GetCalFieldParamValue(nullptr, {"1", "1", "1"}), 0);
    t.dataset().close();
    EXPECT_EQ(GetCalFieldParamValue(ds, {"1", "1", "1"}), 0);

    // The calculated sum is converted to the field's type. Integers round halves to even (2.5 to
    // 2, 3.5 to 4), and currency keeps four decimals the same way (0.03125 to 0.0312, 0.09375 to
    // 0.0938). Any nonzero value is true. A string gets the decimal text. A datetime takes the
    // whole part as days and the fraction as time of day (.5 is 12:00).
    struct Stored {
        uint8_t type;
        double sum;
        QVariant value;
    };
    const Stored stored[] = {
        {ftInteger, 2.5, qlonglong(2)},
        {ftInteger, 3.5, qlonglong(4)},
        {ftCurrency, 0.03125, 0.0312},
        {ftCurrency, 0.09375, 0.0938},
        {ftBoolean, 0.1, true},
        {ftBoolean, 0, false},
        {ftFloat, 1.25, 1.25},
        {ftWideString, 2.5, QString("2.5")},
        {ftDateTime, 45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0))},
    };
    for (const Stored& s : stored) {
        TTableCalField calc;
        calc.FieldName = "Result";
        calc.FieldType = s.type;
        // Seventeen significant digits write the double exactly, so the operand text parses back
        // to the same value. The empty field name counts as 1, so the field receives the sum
        // itself.
        calc.PlusFields = {{QString::number(s.sum, 'g', 17), "", ""}};
        t.calFields() = {calc};
        // Fields are rebuilt from the replaced definition before the reopen, otherwise the old
        // Result field would remain.
        SetDataSetLookupFields(t, kMessageBoxes);
        ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
        EXPECT_EQ(t.dataset().fieldByName("Result")->value(), s.value) << int(s.type) << " " << s.sum;
    }
    // Each of the nine opens calculates at least one row, and every calculation runs the hook.
    EXPECT_GE(calcActionRuns, 9) << "the OnCalcFields list runs after each calculation";
}

// The OnCalcFields list in turn tries to close the dataset, reopen it, rebuild its fields and, for
// queries, execute its SQL. Every attempt is refused with one message. So the list records three
// errors for the table and four for the query. On the second row (amount 30.5), Doubled still
// comes out as 61. The dataset stays active, in Browse on record 2, with its field list unchanged.
TEST_F(DatasetObjects, AnOnCalcFieldsListCanNotCloseOrRebuildItsDataset) {
    // The list's actions, each ending the list with its error as the runtime does.
    QStringList errors;
    std::vector<std::function<void(DatasetObject&)>> actions;
    // Each action's ActionError is caught and collected, and the loop goes on to the next action,
    // so every refusal is recorded.
    context.calcActions = [&](DatasetObject& o) {
        for (const auto& action : actions) {
            try {
                action(o);
            } catch (const ActionError& e) {
                errors << e.message;
            }
        }
    };
    DatasetObject& t = table("DBTable1", "orders");
    DatasetObject& q = query("DBQuery1", "SELECT * FROM orders");
    TTableCalField doubled;
    doubled.FieldName = "Doubled";
    doubled.FieldType = ftFloat;
    doubled.PlusFields = {{"2", "amount", ""}};
    for (DatasetObject* o : {&t, &q}) {
        o->calFields() = {doubled};
        SetDataSetLookupFields(*o, kMessageBoxes);
        ASSERT_TRUE(DoActive(*o, true, kMessageBoxes));
        // Moves both datasets to record 2 before the actions are installed, so the opens above run
        // with an empty list.
        ASSERT_TRUE(o->dataset().next());
    }
    actions = {[](DatasetObject& o) { DoActive(o, false, kMessageBoxes); },
               [](DatasetObject& o) { DoActive(o, true, kSilent); },
               [](DatasetObject& o) { SetDataSetLookupFields(o, kMessageBoxes); },
               [](DatasetObject& o) {
                   if (o.isQuery()) DoExecuteSQL(o, kMessageBoxes);
               }};
    const QString refused =
        "The dataset can not be opened, closed, moved or changed while its fields are calculated.";
    for (DatasetObject* o : {&t, &q}) {
        errors.clear();
        Dataset& ds = o->dataset();
        const QStringList fields = ds.fieldNames();
        EXPECT_DOUBLE_EQ(ds.fieldByName("Doubled")->asFloat(), 61.0) << o->name().toStdString();
        EXPECT_EQ(errors, QStringList(o == &q ? 4 : 3, refused));
        EXPECT_TRUE(ds.active());
        EXPECT_EQ(ds.state(), DatasetState::Browse);
        EXPECT_EQ(ds.recNo(), 2);
        EXPECT_EQ(ds.fieldNames(), fields);
    }
    // Refusals surface only as exceptions inside the list; none reaches the message sink.
    EXPECT_TRUE(sink.messages.isEmpty());
    actions.clear();
    DoActive(t, false, kMessageBoxes);
    EXPECT_FALSE(t.dataset().active()) << "outside the calculation it closes";
}

TEST_F(DatasetObjects, ACalculatedDefinitionNamingNoFieldFails) {
    DatasetObject& t = table("DBTable1", "orders");
    TTableCalField missing;
    missing.FieldName = "Net";
    missing.FieldType = ftFloat;
    missing.PlusFields = {{"1", "amount", ""}};
    TTableCalField doubled = missing;
    doubled.FieldName = "Doubled";
    doubled.PlusFields = {{"2", "amount", ""}};
    t.calFields() = {missing, doubled};
    SetDataSetLookupFields(t, kMessageBoxes);
    // The definition is renamed after the fields were built, so at open time it names a field the
    // dataset does not have.
    t.calFields()[0].FieldName = "Nosuch";
    ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
    Dataset& ds = t.dataset();
    calcActionRuns = 0;
    // On every row, the calculation stops at the first, failing definition, so the second one
    // (Doubled) stays null. The OnCalcFields hook never runs. Pending events are processed before
    // the sink is checked, and the error shows up once per open although every row fails. The
    // reopen then starts the second pass under the same conditions.
    for (int pass = 0; pass < 2; ++pass) {
        for (bool more = true; more; more = ds.next() && !ds.eof())
            EXPECT_TRUE(ds.fieldByName("Doubled")->isNull())
                << "the calculation stops at the failing definition";
        EXPECT_EQ(ds.lastError(), "Field \"Nosuch\" can not be found.");
        EXPECT_EQ(calcActionRuns, 0) << "and its list does not run";
        QCoreApplication::processEvents();
        EXPECT_EQ(sink.messages, QStringList{"Error: Field \"Nosuch\" can not be found."}) << "once per open";
        ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
        sink.messages.clear();
    }
}

// Customer looks up customers.name through customer_id = id, with size 25. CityId is a copy typed
// as integer that returns the id instead. Net is amount / 1.2 minus 1*1/1. On order 10 that is
// 20/1.2 - 1, about 15.6667, compared with a tolerance because currency keeps four decimals.
TEST_F(DatasetObjects, LookupCalculatedAndPersistentFields) {
    DatasetObject& customers = table("Customers", "customers");
    DatasetObject& orders = table("Orders", "orders");
    ASSERT_TRUE(DoActive(customers, true, kMessageBoxes));
    TTableField name;
    name.FieldName = "Customer";
    name.FieldType = ftString;
    name.FieldSize = 25;
    name.KeyFields = "customer_id";
    name.LookupDataSet = "Customers";
    name.LookupKeyFields = "id";
    name.LookupResultField = "name";
    TTableField city = name;
    city.FieldName = "CityId";
    city.FieldType = ftInteger;
    city.LookupResultField = "id";
    TTableCalField net;
    net.FieldName = "Net";
    net.FieldType = ftCurrency;
    net.PlusFields = {{"1", "amount", "1.2"}};
    net.MinusFields = {{"1", "1", "1"}};
    orders.lookupFields() = {name, city};
    orders.calFields() = {net};

    // Building persistent fields leaves the dataset closed. The field list is the table's columns
    // followed by lookup and then calculated fields, each in definition order.
    SetDataSetLookupFields(orders, kMessageBoxes);
    Dataset& ds = orders.dataset();
    EXPECT_FALSE(ds.active()) << "left closed for the caller";
    EXPECT_TRUE(ds.hasPersistentFields());
    EXPECT_EQ(ds.fieldNames(),
              QStringList({"id", "customer_id", "amount", "note", "placed", "Customer", "CityId", "Net"}));
    EXPECT_EQ(ds.fieldByName("Customer")->size(), 25);
    // An integer field has no size, yet it keeps the copied 25 as its display width.
    EXPECT_EQ(ds.fieldByName("CityId")->size(), 0);
    EXPECT_EQ(ds.fieldByName("CityId")->displayWidth(), 25);
    ASSERT_TRUE(DoActive(orders, true, kMessageBoxes));
    EXPECT_EQ(ds.fieldByName("Customer")->asString(), "Smith");
    EXPECT_NEAR(ds.fieldByName("Net")->asFloat(), 20 / 1.2 - 1, 1e-4);
    // The last row is order 12 of customer 2, so its lookup gives Jones.
    ASSERT_TRUE(ds.last());
    EXPECT_EQ(ds.fieldByName("Customer")->asString(), "Jones");

    // Without lookup or calculated definitions the dataset builds its fields at each open.
    orders.lookupFields().clear();
    orders.calFields().clear();
    SetDataSetLookupFields(orders, kMessageBoxes);
    EXPECT_FALSE(ds.hasPersistentFields());
    EXPECT_EQ(ds.fieldCount(), 0);
}

// Text sizes cut the values. "Smith" becomes "Smi" at size 3 and "Smit" at size 4. 1*1/3 shown in
// a 3-character string is "0.3", and a 20-character wide string keeps the first 20 characters of
// its decimal text.
TEST_F(DatasetObjects, TextLookupAndCalculatedFieldsKeepToTheirSize) {
    DatasetObject& customers = table("Customers", "customers");
    DatasetObject& orders = table("Orders", "orders");
    ASSERT_TRUE(DoActive(customers, true, kMessageBoxes));
    TTableField name;
    name.FieldName = "Name3";
    name.FieldType = ftString;
    name.FieldSize = 3;
    name.KeyFields = "customer_id";
    name.LookupDataSet = "Customers";
    name.LookupKeyFields = "id";
    name.LookupResultField = "name";
    TTableField wide = name;
    wide.FieldName = "Name4";
    wide.FieldType = ftWideString;
    wide.FieldSize = 4;
    TTableCalField third;
    third.FieldName = "Third3";
    third.FieldType = ftString;
    third.FieldSize = 3;
    third.PlusFields = {{"1", "1", "3"}};
    TTableCalField wideThird = third;
    wideThird.FieldName = "Third20";
    wideThird.FieldType = ftWideString;
    wideThird.FieldSize = 20;
    orders.lookupFields() = {name, wide};
    orders.calFields() = {third, wideThird};
    SetDataSetLookupFields(orders, kMessageBoxes);
    ASSERT_TRUE(DoActive(orders, true, kMessageBoxes));
    Dataset& ds = orders.dataset();
    EXPECT_EQ(ds.fieldByName("Name3")->asString(), "Smi");
    EXPECT_EQ(ds.fieldByName("Name4")->displayText(), "Smit");
    EXPECT_EQ(ds.fieldByName("Third3")->displayText(), "0.3");
    EXPECT_EQ(ds.fieldByName("Third20")->asString(), data::FloatToStr(1.0 / 3).left(20));
}

TEST_F(DatasetObjects, FieldFormatsApplyToDisplay) {
    DatasetObject& t = table("DBTable1", "orders");
    // The "~" stands for the field's text. Format keys must match field names exactly in case, as
    // the customer_id checks show. An empty format leaves id unformatted.
    t.fieldFormats() = {{"amount", "#,##0.00"},
                        {"note", "The value is: ~"},
                        {"Customer_id", "000"},
                        {"placed", "dd/mm/yyyy hh:nn"},
                        {"id", ""}};
    ASSERT_TRUE(DoActive(t, true, kMessageBoxes));
    Dataset& ds = t.dataset();
    EXPECT_EQ(ds.fieldByName("amount")->displayText(), "20.00");
    EXPECT_EQ(ds.fieldByName("note")->displayText(), "The value is: a");
    EXPECT_EQ(ds.fieldByName("note")->text(), "a") << "editing shows the plain text";
    // 2024-05-06 07:08:09 shows as day/month/year, with "nn" giving the minutes.
    EXPECT_EQ(ds.fieldByName("placed")->displayText(), "06/05/2024 07:08");
    EXPECT_EQ(ds.fieldByName("customer_id")->displayText(), "1")
        << "a name differing in case does not format";
    EXPECT_EQ(ds.fieldByName("customer_id")->text(), "001") << "but sets the edit format";
    // With rows in id order, index 2 here is order 12 (1234.5), while setRecNo(2) below selects
    // order 11.
    EXPECT_EQ(ds.displayTextAt(2, *ds.fieldByName("amount")), "1,234.50");

    // Empty values: a number shows 0 in its format, a date nothing, a text its empty text.
    ASSERT_TRUE(ds.setRecNo(2));
    // Order 11 has a NULL note and placed: the text format still shows its prefix, the date shows
    // nothing.
    EXPECT_EQ(ds.fieldByName("note")->displayText(), "The value is: ");
    EXPECT_EQ(ds.fieldByName("placed")->displayText(), "");
    EXPECT_EQ(ds.fieldByName("amount")->displayText(), "30.50");
    // The row is changed behind the dataset; refresh() rereads it, and a NULL amount displays as 0
    // in the number format.
    test::execAll(*connections[0], {"UPDATE orders SET amount = NULL WHERE id = 11"});
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.fieldByName("amount")->displayText(), "0.00");

    ASSERT_TRUE(DoActive(t, true, kRaise));
    EXPECT_EQ(ds.fieldByName("amount")->displayText(), "20") << "the designer's mode shows no formats";
}

// Orders follow the current customer through customer_id = id. Customer 1 has orders 10 and 11, so
// 2 rows. Moving to customer 2 leaves order 12 alone. A master name that findDataset cannot
// resolve leaves the orders with no master.
TEST_F(DatasetObjects, TablesFollowTheirMasterSource) {
    DatasetObject& customers = table("Customers", "customers");
    DatasetObject& orders = table("Orders", "orders");
    orders.tableBlock()->MasterSource = "Customers";
    orders.tableBlock()->MasterFields = "id";
    orders.tableBlock()->IndexFieldNames = "customer_id";
    ASSERT_TRUE(DoActive(customers, true, kMessageBoxes));
    ASSERT_TRUE(DoActive(orders, true, kMessageBoxes));
    SetMasterSource(orders);
    EXPECT_EQ(orders.dataset().recordCount(), 2);
    ASSERT_TRUE(customers.dataset().next());
    EXPECT_EQ(orders.dataset().recordCount(), 1);

    orders.tableBlock()->MasterSource = "Nobody";
    SetMasterSource(orders);
    EXPECT_EQ(orders.dataset().master(), nullptr);
}

// The running form's own list: a DataSet "Close" in the "OnCalcFields" list.
TEST(DatasetObjectsAtRunTime, AnOnCalcFieldsListClosingItsDatasetEndsWithTheError) {
    // Unlike the fixture above, this test opens the query through a loaded run-time form and its
    // own project connection list.
    test::RuntimeFixture fixture;
    test::RecordingSink& sink = fixture.sink;
    QTemporaryDir dir;
    const QString file = dir.filePath("shop.db");
    test::execAll(*test::openSqlite(file),
                  {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, amount REAL)",
                   "INSERT INTO customers VALUES (1, 'Smith', 2.5), (2, 'Jones', NULL), (3, 'Brown', 3)"});
    TDBConnectionData shop = test::connectionData("Shop", "Provider=SQLite;Data Source=" + file);
    // Marked connected so openConnections opens it before the form loads, and the query can open
    // on load.
    shop.DBConnected = true;
    fixture.project.Connections.push_back(shop);
    fixture.run.openConnections();
    TFormModel form = test::newForm("Data");
    TAuObject* q = test::addObject(*form.Root, otDBQuery, "Q");
    auto& block = static_cast<DBQueryBlock&>(*q->Block);
    block.DatabaseName = "Shop";
    block.SQL = "SELECT * FROM customers";
    block.Active = true;
    TTableCalField total;
    total.FieldName = "Total";
    total.FieldType = ftFloat;
    // Total is 2*amount/1 per row: 2.5 gives 5, NULL gives 0, 3 gives 6. The asserts below walk
    // these three rows.
    total.PlusFields = {{"2", "amount", "1"}};
    block.CalFields = {total};
    TAuAction close = test::act(ctDataSet, "Q");
    close.OptionInt = 1;
    // A DataSet action with OptionInt 1 is followed by a say action. The asserts expect the first
    // one's refusal to end the list, so "after close" is never logged.
    q->OnLeaveActions = {close, test::say("after close")};
    auto window = std::make_unique<TAutoRunForm>(fixture.run);
    ASSERT_TRUE(window->loadModel(
        [&](TFormModel& m) {
            m = std::move(form);
            return true;
        },
        false));
    // Finds the dataset the loaded form built for object "Q". The active-state assertion prints
    // the sink's messages if the open on load failed.
    Dataset& ds = datasetObjectOf(*window->session().findObject("Q"))->dataset();
    ASSERT_TRUE(ds.active()) << sink.messages.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(ds.findField("Total")->asFloat(), 5.0);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.recNo(), 1);
    // The last message carries the refusal raised during calculation; the dataset stays open on
    // record 1 in Browse.
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_TRUE(sink.messages.last().endsWith(
        ": The dataset can not be opened, closed, moved or changed while its fields are calculated."))
        << sink.messages.last().toStdString();
    EXPECT_FALSE(test::probeLog().contains("Data:after close")) << "the error ends the list";
    ASSERT_TRUE(ds.next());
    EXPECT_DOUBLE_EQ(ds.findField("Total")->asFloat(), 0.0);
    ASSERT_TRUE(ds.next());
    EXPECT_DOUBLE_EQ(ds.findField("Total")->asFloat(), 6.0);
    window.reset();
}

} // namespace
