// Locate on both kinds of source (a table read by key, a query stepped by a
// cursor): date-time keys given as serial numbers or texts find the record
// whatever text form the database keeps, and a search that minds case does
// so even on a column whose collation ignores it.
#include "data/EngineTestSupport.h"
#include "data/engine/DisplayFormat.h"

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// With parameter true the dataset reads the people table directly; with false it runs a query over
// the same columns ordered by id. The same tests run on both sources.
class Locate : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test::ensureApp();
        ASSERT_TRUE(dir.isValid());
        db = test::openSqlite(dir.filePath("people.db"));
        // "seen" is stored in two text forms, with a space and with T plus milliseconds, and the
        // names 'smith' and 'Smith' differ only in case under a NOCASE column.
        test::execAll(*db, {"CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE, "
                            "born DATE, seen DATETIME)",
                            "INSERT INTO people VALUES (1, 'smith', '2001-02-03', '2020-05-06 07:08:09'), "
                            "(2, 'Smith', '2002-03-04', '2020-05-06T10:00:00.000'), "
                            "(3, 'Jones', '2003-04-05', '2021-01-01 00:00:00')"});
        ds.setConnection(db.get());
        if (GetParam())
            ds.setTableName("people");
        else
            ds.setSql("SELECT id, name, born, seen FROM people ORDER BY id");
        ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    }

    // Each search starts from the first record so that it does not depend on where the previous
    // one left the cursor; returns the found record's id, or -1 when locate finds nothing.
    qlonglong idAfter(const QString& field, const QVariant& key, LocateOptions options = {}) {
        EXPECT_TRUE(ds.first());
        if (!ds.locate(field, {key}, options)) return -1;
        return ds.fieldByName("id")->asLargeInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<DBConnection> db;
    Dataset ds;
};

TEST_P(Locate, DateTimeKeysMatchWhateverTextTheDatabaseKeeps) {
    // The serial number of midnight on 2002-03-04 must match the stored text '2002-03-04'.
    const double born2 = DateTimeToSerial(QDateTime(QDate(2002, 3, 4), QTime(0, 0)));
    EXPECT_EQ(idAfter("born", born2), 2) << "a serial number";
    EXPECT_EQ(idAfter("born", QDate(2003, 4, 5)), 3) << "a date";
    EXPECT_EQ(idAfter("born", "2001-02-03"), 1) << "a text";
    EXPECT_EQ(idAfter("seen", QDateTime(QDate(2020, 5, 6), QTime(10, 0))), 2) << "stored with T and ms";
    EXPECT_EQ(idAfter("seen", DateTimeToSerial(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)))), 1)
        << "stored with a space";
    EXPECT_EQ(idAfter("born", QDate(1999, 1, 1)), -1);
}

TEST_P(Locate, CaseMattersUnlessTheSearchIgnoresIt) {
    // An exact search for "Smith" skips id 1 ('smith'). Ignoring case finds id 1 first; a prefix
    // search "Smi" that minds case finds only id 2.
    EXPECT_EQ(idAfter("name", "Smith"), 2) << "the column's NOCASE collation is not the search's";
    EXPECT_EQ(idAfter("name", "SMITH"), -1);
    EXPECT_EQ(idAfter("name", "SMITH", {.caseInsensitive = true}), 1);
    EXPECT_EQ(idAfter("name", "Smi", {.partialKey = true}), 2);
    EXPECT_EQ(idAfter("name", "jo", {.caseInsensitive = true, .partialKey = true}), 3);
}

INSTANTIATE_TEST_SUITE_P(Sources, Locate, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Table" : "Query"; });

} // namespace
