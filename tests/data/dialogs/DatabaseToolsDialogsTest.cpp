// The database tools on both engines: the statement built from a field
// list, creating through the dialog, listing fields and indexes, a
// confirmed and a refused drop, and the SQL command dialog. Names that need
// quoting go through every step.
#include "data/dialogs/DatabaseToolsDialogs.h"
#include "data/EngineTestSupport.h"
#include "data/engine/DBConnection.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Tests run the table tools against a real database of each engine: a SQLite file in a temporary
// directory, and a PostgreSQL connection opened by test support. The statement builder is checked
// as text with a Jet-like keyword table. The dialogs are then driven through their accessors and
// accept(), and the results are read back through tableNames, tableStructure and plain queries.
// Questions and errors go to a scripted sink whose answers are used in order, and each test works
// on one table whose name needs quoting.
void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Arguments follow TTableField's order of name, type, size, key, required and unique; size
// defaults to 10.
data::TTableField field(const char* name, int32_t type, int32_t size = 10, bool key = false,
                        bool required = false, bool unique = false) {
    return data::TTableField{QLatin1String(name), type, size, key, required, unique};
}

enum class Engine { SQLite, PostgreSQL };

class DatabaseTools : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        // SQLite gets a fresh file for each test; PostgreSQL is opened through test support.
        if (GetParam() == Engine::SQLite)
            db = test::openSqlite(dir.filePath(QStringLiteral("tools.db")), sink);
        else
            db = test::openPostgres();
        ASSERT_TRUE(db && db->connected());
        table = test::uniqueName("Order Lines");
    }
    // Drops the table after every test, whether or not the test created it, and ignores the error
    // text.
    void TearDown() override {
        if (db && db->connected()) {
            QString ignored;
            dropTable(*db, table, ignored);
        }
    }
    QStringList tables() const { return tableNames(*db); }

    QTemporaryDir dir;
    test::ScriptedSink sink;
    std::unique_ptr<DBConnection> db;
    QString table; // holds a blank: only a quoted name reaches the server
};

TEST(DatabaseToolsStatement, FollowsTheTypeRulesWithTheKeywordsGiven) {
    auto db = test::openSqlite(QTemporaryDir().filePath(QStringLiteral("s.db")));
    // Keywords are indexed by the tdt type constants, so a single entry can be swapped, as INT is
    // for integers below.
    TypeKeywords jet = {"VARCHAR", "MEMO",     "BYTE",    "SMALLINT", "INTEGER", "REAL",
                        "DOUBLE",  "CURRENCY", "COUNTER", "DATETIME", "BIT",     "IMAGE"};
    // An auto number key becomes COUNTER PRIMARY KEY with no size, a required text becomes
    // VARCHAR(50) NOT NULL, and every name is double-quoted.
    EXPECT_EQ(createTableStatement(
                  *db, QStringLiteral("newtable1"),
                  {field("id", tdtAutoNumber, 10, true), field("name", tdtText, 50, false, true)}, jet),
              "CREATE TABLE \"newtable1\"(\"id\" COUNTER PRIMARY KEY,\"name\" VARCHAR(50) NOT NULL)");
    // A plain text gets NULL, a memo no NULL clause, a unique integer UNIQUE.
    jet[tdtInteger] = QStringLiteral("INT");
    EXPECT_EQ(createTableStatement(*db, QStringLiteral("t"),
                                   {field("a", tdtText), field("b", tdtMemo, 10, false, true, true),
                                    field("c", tdtInteger, 10, false, false, true)},
                                   jet),
              "CREATE TABLE \"t\"(\"a\" VARCHAR(10) NULL,\"b\" MEMO,\"c\" INT NULL UNIQUE)");
    // A quote in a name stays inside the name.
    EXPECT_EQ(
        createTableStatement(*db, QStringLiteral("x\"); DROP TABLE y; --"), {field("q\"q", tdtBit)}, jet),
        "CREATE TABLE \"x\"\"); DROP TABLE y; --\"(\"q\"\"q\" BIT NULL)");
    // The name check is case-sensitive: Newtable2 does not block newtable2, so with 1 and 3 taken
    // the first free suffix is 2.
    EXPECT_EQ(firstFreeName(QStringLiteral("newtable"), {"newtable1", "Newtable2", "newtable3"}),
              "newtable2");
}

TEST_P(DatabaseTools, CreateTableMakesTheTableTheFieldsDescribe) {
    CreateTableForm form(*db, table, sink);
    click(form.addFieldButton());
    click(form.addFieldButton());
    ASSERT_EQ(form.fieldList()->rowCount(), 2);
    EXPECT_EQ(form.fieldList()->item(1, 0)->text(), "newfield2");
    // The second field is selected: a required name of 40 characters.
    QTest::keyClicks(form.fieldName(), QStringLiteral("-name"));
    form.fieldSize()->setValue(40);
    form.required()->setChecked(true);
    EXPECT_EQ(form.fieldList()->item(1, 0)->text(), "newfield2-name");
    EXPECT_EQ(form.fieldList()->item(1, 4)->text(), "True");
    // The first becomes the auto-numbered key; a second key takes the mark over.
    form.fieldList()->selectRow(1);
    click(form.primaryKeyButton());
    form.fieldList()->selectRow(0);
    // Auto number disables size and required, so the expected statement gives the first field size
    // 10 and no required flag.
    form.dataType()->setCurrentIndex(tdtAutoNumber);
    EXPECT_FALSE(form.fieldSize()->isEnabled());
    EXPECT_FALSE(form.required()->isEnabled());
    // Marking row 0 as key clears the mark that row 1 held.
    click(form.primaryKeyButton());
    EXPECT_TRUE(form.fields()[0].PrimaryKey);
    EXPECT_FALSE(form.fields()[1].PrimaryKey);
    EXPECT_EQ(form.fieldList()->item(1, 3)->text(), "False");

    EXPECT_EQ(form.statement(), createTableStatement(*db, table,
                                                     {field("newfield1", tdtAutoNumber, 10, true),
                                                      field("newfield2-name", tdtText, 40, false, true)},
                                                     defaultTypeKeywords(*db)));
    // accept() runs the statement; on failure the dialog stays open and the error goes to the
    // sink, which the failure message prints.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted) << sink.messages.join('\n').toStdString();
    ASSERT_TRUE(tables().contains(table));
    TableStructure structure;
    QString error;
    ASSERT_TRUE(tableStructure(*db, table, structure, error)) << error.toStdString();
    ASSERT_EQ(structure.fields.size(), 2u);
    EXPECT_EQ(structure.fields[0].name, "newfield1");
    EXPECT_EQ(structure.fields[1].name, "newfield2-name");

    // The auto number numbers, and the required name refuses a null.
    test::execAll(*db,
                  {QStringLiteral("INSERT INTO \"%1\" (\"newfield2-name\") VALUES ('a'), ('b')").arg(table)});
    QSqlQuery q(db->database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT newfield1 FROM \"%1\" ORDER BY newfield1").arg(table)));
    QVariantList ids;
    while (q.next())
        ids << q.value(0).toInt();
    EXPECT_EQ(ids, QVariantList({1, 2}));
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO \"%1\" (\"newfield2-name\") VALUES (NULL)").arg(table)));
}

TEST_P(DatabaseTools, CreateTableRefusesWhatCannotBeMade) {
    // Each accept checks the table name, then at least one field, then a primary key; each refusal
    // adds one message, which is taken off before the next check.
    CreateTableForm form(*db, QString(), sink);
    form.accept();
    EXPECT_EQ(sink.messages.takeFirst(), "Information: Table name is missing.");
    form.tableName()->setText(table);
    form.accept();
    EXPECT_EQ(sink.messages.takeFirst(), "Information: There is no table field.");
    click(form.addFieldButton());
    sink.answers = {MessageAnswer::No};
    form.accept();
    EXPECT_EQ(sink.messages.takeFirst(), "Create Table: There is no primary key defined. Continue?");
    EXPECT_FALSE(tables().contains(table));
    // A keyword the engine does not know: the provider's message, and the dialog stays.
    form.keywords()[tdtText] = QStringLiteral("(");
    sink.answers = {MessageAnswer::Yes};
    form.accept();
    EXPECT_EQ(sink.messages.size(), 2) << sink.messages.join('\n').toStdString();
    EXPECT_TRUE(sink.messages.value(1).startsWith("Error: ")) << sink.messages.join('\n').toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(tables().contains(table));
}

TEST_P(DatabaseTools, TablesListTheirFieldsAndDropOnlyWhenConfirmed) {
    test::execAll(
        *db,
        {QStringLiteral("CREATE TABLE \"%1\" (id INTEGER PRIMARY KEY, \"last name\" VARCHAR(20))").arg(table),
         QStringLiteral("CREATE INDEX \"%1 by name\" ON \"%1\" (\"last name\")").arg(table)});
    DBTablesForm form(*db, sink);
    const QList<QListWidgetItem*> found = form.tables()->findItems(table, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form.tables()->setCurrentItem(found.first());
    ASSERT_EQ(form.fields()->topLevelItemCount(), 2);
    EXPECT_EQ(form.fields()->topLevelItem(1)->text(0), "last name");
    EXPECT_FALSE(form.fields()->topLevelItem(1)->text(1).isEmpty());
    EXPECT_FALSE(form.indexes()->findItems(table + " by name", Qt::MatchExactly).isEmpty());

    // The delete question names the table in quotes; No leaves the table in place.
    sink.answers = {MessageAnswer::No};
    click(form.deleteButton());
    EXPECT_EQ(sink.messages,
              QStringList{"Delete Table: Are you sure you want to delete the table \"" + table + "\"?"});
    EXPECT_TRUE(tables().contains(table)) << "refused";
    sink.answers = {MessageAnswer::Yes};
    click(form.deleteButton());
    EXPECT_FALSE(tables().contains(table));
    EXPECT_TRUE(form.tables()->findItems(table, Qt::MatchExactly).isEmpty()) << "the list is refreshed";
}

TEST_P(DatabaseTools, TheSQLCommandRunsTheWholeTextOnce) {
    SQLCommandForm form(*db, sink);
    // Blank text is not sent: the editor keeps it and executed stays false.
    form.editor()->setPlainText(QStringLiteral("  \n \n"));
    click(form.executeButton());
    EXPECT_EQ(form.editor()->toPlainText(), "  \n \n") << "blanks are not executed";
    EXPECT_FALSE(form.executed());

    form.editor()->setPlainText(QStringLiteral("CREATE TABLE \"%1\" (id INTEGER)").arg(table));
    click(form.executeButton());
    // A successful run replaces the text with OK.
    EXPECT_EQ(form.editor()->toPlainText(), "OK");
    EXPECT_TRUE(form.executed());
    EXPECT_TRUE(tables().contains(table));

    form.editor()->setPlainText(QStringLiteral("SELEKT nothing"));
    click(form.executeButton());
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].startsWith("Error: "));
    EXPECT_EQ(form.editor()->toPlainText(), "SELEKT nothing") << "a failed command stays";
}

// Names each instance after its engine instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTools, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Engine::SQLite ? std::string("SQLite")
                                                                 : std::string("PostgreSQL");
                         });

} // namespace
