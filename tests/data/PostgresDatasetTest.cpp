// The dataset engine on the PostgreSQL server that scripts/test starts on
// loopback: connection strings with the password taken from the
// environment, keyset paging, keys the server assigns, constraint
// violations, and a connection that drops.
#include "actions/Dispatcher.h"
#include "data/EngineTestSupport.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/SqlText.h"
#include "support/TestSupport.h"

#include <map>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Each test gets its own table, named from the process id and a counter, with 2500 rows: "person
// i", born on 2000-01-01 plus i days, score i / 4. The tests expect id i to hold person i.
class PostgresDataset : public ::testing::Test {
  protected:
    void SetUp() override {
        db = test::openPostgres();
        ASSERT_TRUE(db);
        table = test::uniqueName("people");
        test::execAll(*db,
                      {QStringLiteral("CREATE TABLE %1 (id SERIAL PRIMARY KEY, name VARCHAR(30) NOT NULL "
                                      "UNIQUE, born DATE, score NUMERIC(8,2) DEFAULT 0)")
                           .arg(table),
                       QStringLiteral("INSERT INTO %1 (name, born, score) SELECT 'person ' || i, "
                                      "DATE '2000-01-01' + i, i / 4.0 FROM generate_series(1, 2500) i")
                           .arg(table)});
    }
    void TearDown() override {
        // The table is dropped only over a live connection; the test that drops its session
        // reconnects before it ends.
        if (db && db->connected()) test::execAll(*db, {"DROP TABLE IF EXISTS " + table});
    }

    std::unique_ptr<DBConnection> db;
    QString table;
};

// The connection string refers to the password variable, which is read from the environment at
// open; the stored string keeps the reference. A wrong password shows a generic box in
// kMessageBoxes mode and throws with the server's text in kRaise mode, and the password appears in
// neither.
TEST_F(PostgresDataset, ConnectsByStringAndUrlWithThePasswordFromTheEnvironment) {
    test::RecordingSink sink;
    const QUrl url(qEnvironmentVariable("DOVETREL_TEST_PG_URL"));
    const QString password = qEnvironmentVariable("DOVETREL_TEST_PG_PASSWORD");
    ASSERT_FALSE(password.isEmpty());
    auto byUrl = test::openConnection(QStringLiteral("postgresql://%1:${DOVETREL_TEST_PG_PASSWORD}@%2:%3%4")
                                          .arg(url.userName(), url.host())
                                          .arg(url.port())
                                          .arg(url.path()));
    EXPECT_TRUE(byUrl->connected());
    EXPECT_EQ(byUrl->dialect(), SqlDialect::PostgreSQL);
    EXPECT_FALSE(byUrl->connectionString().contains(password)) << "the stored form keeps the variable";

    TDBConnectionData d;
    d.DBConnectionName = "Wrong";
    d.DBConnectionType = dctString;
    d.DBConnectionString =
        test::postgresConnectionString().replace("${DOVETREL_TEST_PG_PASSWORD}", "wrong-" + password);
    DBConnection wrong(d, sink);
    EXPECT_FALSE(wrong.DoOpen(kMessageBoxes));
    EXPECT_EQ(sink.messages, QStringList{"Information: Failed to connect database \"Wrong\"."});
    try {
        // Reaching the ADD_FAILURE line means DoOpen returned instead of throwing.
        wrong.DoOpen(kRaise);
        ADD_FAILURE() << "mode 2 raises";
    } catch (const ActionError& e) {
        EXPECT_TRUE(e.message.contains("password authentication failed")) << e.message.toStdString();
        EXPECT_FALSE(e.message.contains(password));
    }
    EXPECT_FALSE(wrong.lastError().contains(password));
}

// Reading by key keeps at most one page in memory after opening and at most three after jumping to
// the middle. name is NOT NULL and so required; id and score have server defaults and are not.
TEST_F(PostgresDataset, PagesByKeyAndWritesBack) {
    Dataset ds;
    ds.setConnection(db.get());
    ds.setTableName(table);
    ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    EXPECT_LE(ds.rowsInMemory(), KeyedSource::kPageSize);
    EXPECT_EQ(ds.fieldByName("born")->dataType(), ftDate);
    EXPECT_TRUE(ds.fieldByName("name")->required());
    EXPECT_FALSE(ds.fieldByName("id")->required()) << "the server numbers new records";
    EXPECT_FALSE(ds.fieldByName("score")->required());

    ASSERT_TRUE(ds.last());
    EXPECT_EQ(ds.recNo(), 2500);
    EXPECT_EQ(ds.fieldByName("name")->asString(), "person 2500");
    ASSERT_TRUE(ds.setRecNo(1201));
    EXPECT_EQ(ds.fieldByName("name")->asString(), "person 1201");
    // Record 1201 has score 1201 / 4 = 300.25.
    EXPECT_DOUBLE_EQ(ds.fieldByName("score")->asFloat(), 300.25);
    EXPECT_LE(ds.rowsInMemory(), 3 * KeyedSource::kPageSize);
    // moveBy returns the distance moved: 1201 - 150 = 1051.
    EXPECT_EQ(ds.moveBy(-150), -150);
    EXPECT_EQ(ds.fieldByName("name")->asString(), "person 1051");

    // The options are positional, case-insensitive first and partial key second: the first search
    // ignores case, the second matches a prefix and lands on the first key, 99.
    ASSERT_TRUE(ds.locate("name", {"PERSON 2222"}, {true, false}));
    EXPECT_EQ(ds.recNo(), 2222);
    ASSERT_TRUE(ds.locate("name", {"person 99"}, {false, true}));
    EXPECT_EQ(ds.recNo(), 99);

    // After post the record holds the server-assigned key 2501 and the column default for score,
    // read back from the server.
    ASSERT_TRUE(ds.append());
    ds.fieldByName("name")->setValue("Zed");
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(ds.fieldByName("id")->asLargeInt(), 2501) << "the key the server assigned";
    EXPECT_EQ(ds.recNo(), 2501);
    EXPECT_DOUBLE_EQ(ds.fieldByName("score")->asFloat(), 0.0) << "the column default";

    ASSERT_TRUE(ds.setRecNo(10));
    ASSERT_TRUE(ds.edit());
    ds.fieldByName("name")->setValue("person 11");
    // A failed post leaves the record in Edit, so the value can be corrected and posted again.
    EXPECT_FALSE(ds.post()) << "a unique violation";
    EXPECT_TRUE(ds.lastError().contains("duplicate key")) << ds.lastError().toStdString();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.fieldByName("name")->setValue("Ten");
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_EQ(ds.recNo(), 10);
    // After the delete the count is back to 2500 and the cursor moves to the following record, id
    // 11.
    ASSERT_TRUE(ds.remove());
    EXPECT_EQ(ds.recordCount(), 2500);
    EXPECT_EQ(ds.fieldByName("name")->asString(), "person 11");

    // score >= 600 means i >= 2400, and * works as the wildcard in the LIKE pattern 'person 24*'.
    // Together they select ids 2400 to 2499, which is 100 records; Zed has score 0.
    ds.setFilter("score >= 600 AND name LIKE 'person 24*'");
    ASSERT_TRUE(ds.setFiltered(true)) << ds.lastError().toStdString();
    EXPECT_EQ(ds.recordCount(), 100);
}

// Opening a query reads only its first rows. Between steps the same connection runs the query's
// own write-back and another dataset's count, and stepping on still delivers all 2500 rows.
TEST_F(PostgresDataset, AQueryStepsItsResultWhileItsConnectionServesOthers) {
    Dataset q;
    q.setConnection(db.get());
    q.setSql(QStringLiteral("SELECT id, name FROM %1 ORDER BY id").arg(table), {});
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    EXPECT_LT(q.rowsInMemory(), 100) << "opening reads the first rows only";

    // The connection goes on running other statements between the steps:
    // a write-back of the query itself and another dataset's reads.
    ASSERT_TRUE(q.edit()) << q.lastError().toStdString();
    q.fieldByName("name")->setValue("first");
    ASSERT_TRUE(q.post()) << q.lastError().toStdString();
    Dataset other;
    other.setConnection(db.get());
    other.setSql(QStringLiteral("SELECT count(*) FROM %1").arg(table), {});
    ASSERT_TRUE(other.open()) << other.lastError().toStdString();
    EXPECT_EQ(other.field(0)->asLargeInt(), 2500);

    // The count starts at 1 for the first row, which is current after opening.
    qint64 seen = 1;
    while (q.next())
        ++seen;
    EXPECT_TRUE(q.lastError().isEmpty()) << q.lastError().toStdString();
    EXPECT_EQ(seen, 2500) << "no row of the stepped result is lost";
    EXPECT_EQ(q.fieldByName("id")->asLargeInt(), 2500);
    EXPECT_TRUE(q.first());
    EXPECT_EQ(q.fieldByName("name")->asString(), "first");
}

// The bound pattern 'person 1%' matches 1, 10 to 19, 100 to 199 and 1000 to 1999, which is 1111
// rows. Renaming id 1 to "One" drops it on reopen, so 1110 remain and the first is person 10.
TEST_F(PostgresDataset, QueriesBindValuesAndADroppedConnectionIsReported) {
    Dataset q;
    q.setConnection(db.get());
    q.setSql(QStringLiteral("SELECT id, name FROM %1 WHERE name LIKE ? ORDER BY id").arg(table),
             {"person 1%"});
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    EXPECT_EQ(q.recordCount(), 1 + 10 + 100 + 1000);
    ASSERT_TRUE(q.edit()) << q.lastError().toStdString();
    q.fieldByName("name")->setValue("One");
    ASSERT_TRUE(q.post()) << q.lastError().toStdString();

    // The server ends this connection's session.
    auto admin = test::openPostgres();
    ASSERT_TRUE(admin);
    QSqlQuery pid(db->database());
    ASSERT_TRUE(pid.exec("SELECT pg_backend_pid()") && pid.next());
    test::execAll(*admin, {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toInt())});
    EXPECT_FALSE(q.refresh());
    EXPECT_EQ(q.lastError(), "The connection to the database is closed.") << q.lastError().toStdString();
    EXPECT_TRUE(q.active()) << "the dataset stays usable";
    db->DoReopen(kSilent);
    ASSERT_TRUE(db->connected());
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    EXPECT_EQ(q.fieldByName("name")->asString(), "person 10") << "the renamed record left the query's rows";
    EXPECT_EQ(q.recordCount(), 10 + 100 + 1000);
}

// BindPlaceholders turns integer texts into qlonglong and decimal texts into double, so the server
// compares numbers. id = 7, or id > 2490 with i / 4 >= 624.75 (i >= 2499), gives 7, 2499 and 2500.
TEST_F(PostgresDataset, ParameterValuesInCodeCompareAsNumbers) {
    BoundSql bound;
    QString error;
    ASSERT_TRUE(BindPlaceholders(
        QStringLiteral(
            "SELECT id, score FROM %1 WHERE id = [Id] OR (id > [Min] AND score >= [Score]) ORDER BY id")
            .arg(table),
        {{"[Id]", "7"}, {"[Min]", "2490"}, {"[Score]", "624.75"}}, {}, bound, error))
        << error.toStdString();
    EXPECT_EQ(bound.values, QVariantList({qlonglong(7), qlonglong(2490), 624.75}));
    Dataset q;
    q.setConnection(db.get());
    q.setSql(bound.sql, bound.values);
    ASSERT_TRUE(q.open()) << q.lastError().toStdString();
    QVariantList ids;
    // The loop stops once next() fails or the cursor reaches eof.
    for (bool more = !q.isEmpty(); more; more = q.next() && !q.eof())
        ids << q.fieldByName("id")->asLargeInt();
    EXPECT_EQ(ids, QVariantList({qlonglong(7), qlonglong(2499), qlonglong(2500)}));
}

// Parameter values are written into the SQL text: [C] as a column name, [L] as a number list
// (irregular spacing accepted) and [N] inside double quotes as a text. A value that is not a
// column of the database is refused with a box.
TEST_F(PostgresDataset, ParameterListsColumnsAndDoubleQuotedTexts) {
    test::RecordingSink sink;
    std::map<QString, QString> values{
        {"Column", "score"}, {"List", "3, 7,5"}, {"Name", "person 12"}, {"Bad", "score; DROP TABLE x"}};
    DataContext context;
    context.messages = &sink;
    // Any database name resolves to the test connection, so "Postgres" reaches the server.
    context.findConnection = [this](const QString&) { return db.get(); };
    context.paramValue = [&values](const TSQLParam& p) {
        return SqlParamValue{SqlParamValue::Ok, values[p.ObjectName]};
    };
    const TAuObjectPtr object = NewAuObject();
    object->ObjectName = "DBQuery1";
    object->ObjectType = otDBQuery;
    auto block = std::make_unique<DBQueryBlock>();
    block->DatabaseName = "Postgres";
    block->Params = {{"[C]", "Column", ""}, {"[L]", "List", ""}, {"[N]", "Name", ""}};
    // The reference is taken before ownership moves into the object, so SQL and parameters can
    // still be changed afterwards.
    DBQueryBlock& query = *block;
    object->Block = std::move(block);
    DatasetObject q(*object, context);

    // Scores rise with id, so ordering by score descending gives 7, 5, 3; 'person 12' adds id 12
    // to the list.
    const std::pair<QString, QVariantList> cases[] = {
        {"SELECT id, [C] FROM %1 WHERE id IN ([L]) ORDER BY [C] DESC", {7, 5, 3}},
        {"SELECT id FROM %1 WHERE name = \"[N]\" OR id IN ([L]) ORDER BY id", {3, 5, 7, 12}},
    };
    for (const auto& [sql, ids] : cases) {
        query.SQL = sql.arg(table);
        ASSERT_TRUE(DoActive(q, true, kMessageBoxes)) << sink.messages.join('\n').toStdString();
        QVariantList seen;
        for (bool more = !q.dataset().isEmpty(); more; more = q.dataset().next() && !q.dataset().eof())
            seen << q.dataset().fieldByName("id")->value().toInt();
        EXPECT_EQ(seen, ids) << query.SQL.toStdString();
    }
    query.Params[0].ObjectName = "Bad";
    query.SQL = QStringLiteral("SELECT [C] FROM %1").arg(table);
    EXPECT_FALSE(DoActive(q, true, kMessageBoxes));
    EXPECT_EQ(sink.messages,
              QStringList{"SQLParameter Error: \"score; DROP TABLE x\" is no column of the database."});
}

} // namespace
