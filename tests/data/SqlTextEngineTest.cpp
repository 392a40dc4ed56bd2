// SQL texts built from user input: placeholders bound as values (or checked
// identifiers), filters translated with bound literals, and the display
// formats and date serial numbers of fields.
#include "data/EngineTestSupport.h"
#include "data/engine/DisplayFormat.h"
#include "data/engine/SqlText.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

TEST(SqlPlaceholders, LiteralsBecomeOneValueAndCodeBecomesValuesOrCheckedNames) {
    // Accepts only the table name "orders" and the column name "amount", writing the accepted name
    // inside double quotes into quoted. The flag decides which of the two names is checked, so any
    // other text in a table or column position makes the binding fail.
    const IdentifierCheck known = [](const QString& name, bool table, QString& quoted) {
        const bool ok = table ? name == QLatin1String("orders") : name == QLatin1String("amount");
        if (ok) quoted = u'"' + name + u'"';
        return ok;
    };
    // One binding to check: the SQL text, its placeholder/value pairs in the order they are
    // replaced, the expected SQL, and the expected values in the order of their "?" marks.
    struct Case {
        QString sql;
        std::vector<PlaceholderValue> values;
        QString bound;
        QVariantList boundValues;
    };
    // Worked example of the word rule: in "a = P10" with P1 listed first, P1 is replaced by x,
    // giving the word x0, which becomes the single text value "x0". With P10 listed first, the
    // whole word matches and gives "y". With only P1 = "1", the word reads 10 in code and is bound
    // as an integer.
    const Case cases[] = {
        {"name = '[Param1]'", {{"[Param1]", "Smith"}}, "name = ?", {"Smith"}},
        {"name LIKE '%:who%' OR x = ':who'",
         {{":who", "O'Hara"}},
         "name LIKE ? OR x = ?",
         {"%O'Hara%", "O'Hara"}},
        {"id = [Id] AND 'it''s' = note", {{"[Id]", "7"}}, "id = ? AND 'it''s' = note", {qlonglong(7)}},
        {"note = 'it''s [P]'", {{"[P]", "x"}}, "note = ?", {"it's x"}},
        {"SELECT * FROM [T] ORDER BY [C]",
         {{"[T]", "orders"}, {"[C]", "amount"}},
         "SELECT * FROM \"orders\" ORDER BY \"amount\"",
         {}},
        // A placeholder touching letters, digits or "_" takes the whole word
        // with it: replaced in list order, then one value.
        {"a = P10", {{"P1", "x"}, {"P10", "y"}}, "a = ?", {"x0"}},
        {"a = P10", {{"P10", "y"}, {"P1", "x"}}, "a = ?", {"y"}},
        {"id = P10", {{"P1", "1"}}, "id = ?", {qlonglong(10)}},
        {"a = [P]0 OR b = x_[P][Q] OR c = ([P])",
         {{"[P]", "1"}, {"[Q]", "2"}},
         "a = ? OR b = ? OR c = (?)",
         {qlonglong(10), "x_12", qlonglong(1)}},
        {"SELECT * FROM [T]s", {{"[T]", "order"}}, "SELECT * FROM \"orders\"", {}},
        {"a = [Param1] + [Param10]",
         {{"[Param1]", "1"}, {"[Param10]", "10"}},
         "a = ? + ?",
         {qlonglong(1), qlonglong(10)}},
        // In code a value reads as its text would there; in a literal it stays text.
        {"a = [N] AND b = '[N]'", {{"[N]", "-12"}}, "a = ? AND b = ?", {qlonglong(-12), "-12"}},
        {"a > [N] AND b < [M] AND c = [D]",
         {{"[N]", " 2.50 "}, {"[M]", ".5"}, {"[D]", "+3."}},
         "a > ? AND b < ? AND c = ?",
         {2.5, 0.5, 3.0}},
        {"a = [T] AND b = [F] AND c = '[T]'",
         {{"[T]", "TRUE"}, {"[F]", "false"}},
         "a = ? AND b = ? AND c = ?",
         {true, false, "TRUE"}},
        {"a IN ([A], [B], [C], [D], [E])",
         {{"[A]", "2,5"}, {"[B]", "1e3"}, {"[C]", ""}, {"[D]", "12 3"}, {"[E]", "yes"}},
         "a IN (?, ?, ?, ?, ?)",
         {"2,5", "1e3", "", "12 3", "yes"}},
        // Double quotes hold a text like single quotes (Access), except where a name belongs.
        {"/* [P] */ x = \"[P]\" -- [P]", {{"[P]", "amount"}}, "/* [P] */ x = ? -- [P]", {"amount"}},
        {"x = \"say \"\"[P]\"\"\" OR y = \"[P]\"",
         {{"[P]", "O'Hara"}},
         "x = ? OR y = ?",
         {"say \"O'Hara\"", "O'Hara"}},
        {"SELECT \"[C]\" FROM \"[T]\"",
         {{"[T]", "orders"}, {"[C]", "amount"}},
         "SELECT \"amount\" FROM \"orders\"",
         {}},
        // A list standing alone in IN ( ) is one value per element.
        {"a IN ([L]) OR b NOT IN ( [L] ) OR c IN ([L], 4) OR d = [L]",
         {{"[L]", " 1, 3.5,x y "}},
         "a IN (?, ?, ?) OR b NOT IN ( ?, ?, ? ) OR c IN (?, 4) OR d = ?",
         {qlonglong(1), 3.5, "x y", qlonglong(1), 3.5, "x y", " 1, 3.5,x y ", " 1, 3.5,x y "}},
        {"a IN ([L]) AND b IN ('[L]')",
         {{"[L]", "'a,b', \"O'Hara\", 'it''s'"}},
         "a IN (?, ?, ?) AND b IN (?)",
         {"a,b", "O'Hara", "it's", "'a,b', \"O'Hara\", 'it''s'"}},
        {"a IN ([L])", {{"[L]", ""}}, "a IN (?)", {QVariant()}},
        // In the select list and in ORDER BY or GROUP BY a whole item is a column.
        {"SELECT [C], id, [C] AS a FROM orders",
         {{"[C]", "amount"}},
         "SELECT \"amount\", id, \"amount\" AS a FROM orders",
         {}},
        {"SELECT DISTINCT [C]", {{"[C]", "amount"}}, "SELECT DISTINCT \"amount\"", {}},
        {"SELECT id + [N], coalesce(note, [N]), (SELECT [C] FROM orders) FROM orders",
         {{"[N]", "5"}, {"[C]", "amount"}},
         "SELECT id + ?, coalesce(note, ?), (SELECT \"amount\" FROM orders) FROM orders",
         {qlonglong(5), qlonglong(5)}},
        {"SELECT * FROM orders GROUP BY id, [C] ORDER BY [C] DESC, id, [C] ASC LIMIT [N]",
         {{"[C]", "amount"}, {"[N]", "5"}},
         "SELECT * FROM orders GROUP BY id, \"amount\" ORDER BY \"amount\" DESC, id, \"amount\" ASC LIMIT ?",
         {qlonglong(5)}},
        {"SELECT * FROM orders WHERE a = [N] ORDER BY (id = [N])",
         {{"[N]", "5"}},
         "SELECT * FROM orders WHERE a = ? ORDER BY (id = ?)",
         {qlonglong(5), qlonglong(5)}},
    };
    for (const Case& c : cases) {
        BoundSql bound;
        QString error;
        // ASSERT returns from the whole test body, so a case that fails to bind stops every later
        // case.
        ASSERT_TRUE(BindPlaceholders(c.sql, c.values, known, bound, error)) << c.sql.toStdString();
        EXPECT_EQ(bound.sql, c.bound) << c.sql.toStdString();
        // The loop below compares type ids element by element, so an expected integer 7 is not met
        // by the text "7". It only runs up to the shorter list, so a size mismatch is reported
        // here without indexing past either list.
        EXPECT_EQ(bound.values, c.boundValues) << c.sql.toStdString();
        for (qsizetype i = 0; i < std::min(bound.values.size(), c.boundValues.size()); ++i)
            EXPECT_EQ(bound.values[i].typeId(), c.boundValues[i].typeId())
                << c.sql.toStdString() << " #" << i;
    }
    // A table placeholder whose value the check refuses makes the binding return false, with an
    // error that quotes the value.
    BoundSql bound;
    QString error;
    EXPECT_FALSE(
        BindPlaceholders("SELECT * FROM [T]", {{"[T]", "orders; DROP TABLE x"}}, known, bound, error));
    EXPECT_EQ(error, "\"orders; DROP TABLE x\" is no table of the database.");
    // "amount, 1" is refused where it stands as a whole select item, a whole ORDER BY item or a
    // quoted table name, because there it must be a single name. In an IN list, [Q] = "'a, 1"
    // opens a quote it never closes, and the error quotes the whole list text.
    const std::pair<QString, QString> refused[] = {
        {"SELECT [P] FROM orders", "\"amount, 1\" is no column of the database."},
        {"SELECT * FROM orders ORDER BY id, [P] DESC", "\"amount, 1\" is no column of the database."},
        {"SELECT * FROM \"[P]\"", "\"amount, 1\" is no table of the database."},
        {"SELECT * FROM orders WHERE id IN ([P]) OR id IN ([Q])",
         "The list \"'a, 1\" has a text without its closing quote."},
    };
    for (const auto& [sql, message] : refused) {
        EXPECT_FALSE(BindPlaceholders(sql, {{"[P]", "amount, 1"}, {"[Q]", "'a, 1"}}, known, bound, error))
            << sql.toStdString();
        EXPECT_EQ(error, message);
    }
}

// TranslateFilter turns a filter text into a condition on the listed columns and a list of bound
// values, or returns false with a message.
TEST(SqlFilters, TranslateToConditionsOnKnownColumns) {
    test::ensureApp();
    // The driver comes from a connection that is added but never opened; TranslateFilter receives
    // only that driver.
    const QSqlDriver* driver = QSqlDatabase::addDatabase("QSQLITE", "filters").driver();
    // Column names match in any letter case and are written with the spelling listed here, so
    // "name" becomes "\"Name\"".
    const QStringList columns{"Name", "City", "Amount", "Joined"};
    struct Case {
        QString filter;
        QString condition;
        QVariantList values;
    };
    // The cases show these rewrites: keywords are upper-cased, "*" in a LIKE text becomes "%"
    // while "%" stays, "!=" becomes "<>", #yyyy-mm-dd# becomes a text value, and whole numbers
    // bind as qlonglong while decimals bind as double.
    const Case cases[] = {
        {"name = 'Smith'", "\"Name\" = ?", {"Smith"}},
        {"Amount >= 10.5 and not (city <> 'X' or City is null)",
         "\"Amount\" >= ? AND NOT (\"City\" <> ? OR \"City\" IS NULL)",
         {10.5, "X"}},
        {"[Name] LIKE 'Sm*' AND city NOT LIKE '%x'",
         "\"Name\" LIKE ? AND \"City\" NOT LIKE ?",
         {"Sm%", "%x"}},
        {"amount in (1, -2, 3.5)", "\"Amount\" IN (?, ?, ?)", {qlonglong(1), qlonglong(-2), 3.5}},
        {"Joined < #2024-02-01#", "\"Joined\" < ?", {"2024-02-01"}},
        {"city IS NOT NULL AND amount != 0", "\"City\" IS NOT NULL AND \"Amount\" <> ?", {qlonglong(0)}},
    };
    for (const Case& c : cases) {
        QString condition, error;
        QVariantList values;
        ASSERT_TRUE(TranslateFilter(c.filter, columns, driver, condition, values, error))
            << c.filter.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(condition, c.condition);
        EXPECT_EQ(values, c.values) << c.filter.toStdString();
    }
    // Each failure returns false with its own message: an unknown field, an unclosed quote, a text
    // that ends too early, an unexpected token (including ";"), and a date that is not yyyy-mm-dd.
    const std::pair<QString, QString> failures[] = {
        {"Country = 'FR'", "The filter names \"Country\", which is no field of the dataset."},
        {"name = 'x", "The filter \"name = 'x\" has a text without its closing quote."},
        {"name = ", "The filter \"name = \" ends too early."},
        {"name 'x'", "The filter \"name 'x'\" can not be read near \"x\"."},
        {"name = 'x'; DROP TABLE t", "The filter \"name = 'x'; DROP TABLE t\" can not be read near \";\"."},
        {"joined = #soon#", "The filter date #soon# is not a date (use #yyyy-mm-dd#)."},
    };
    for (const auto& [filter, message] : failures) {
        QString condition, error;
        QVariantList values;
        EXPECT_FALSE(TranslateFilter(filter, columns, driver, condition, values, error))
            << filter.toStdString();
        EXPECT_EQ(error, message);
    }
}

TEST(DisplayFormats, NumbersAndDateTimes) {
    // The separators and the ddddd and tt of the texts below are the C locale's.
    const QLocale saved;
    // Only EXPECT checks come before the locale is restored at the end, so a failing check still
    // reaches the restore.
    QLocale::setDefault(QLocale::c());
    struct Number {
        const char* format;
        double value;
        const char* text;
    };
    // Sections separated by ";" are positive;negative;zero. For example, -12.3 takes the second
    // section and shows "($12.30)" with no minus sign, while 0 shows the literal "zero". -0.001
    // rounds to 0.00 under "0.00" and shows no sign. "#.##" drops the leading zero of 0.5, and an
    // empty format prints the plain number.
    const Number numbers[] = {
        {"#,##0.##", 1234567.891, "1,234,567.89"},
        {"#,##0.##", 5, "5"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.000", 3.14159, "3.142"},
        {"#.##", 0.5, ".5"},
        {"000", 7, "007"},
        {"$#,##0.00;($#,##0.00);zero", -12.3, "($12.30)"},
        {"$#,##0.00;($#,##0.00);zero", 0, "zero"},
        {"0.00", -0.001, "0.00"},
        {"'Total: '0", 42, "Total: 42"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"", 2.5, "2.5"},
    };
    for (const Number& n : numbers)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(n.format), n.value), QString::fromUtf8(n.text)) << n.format;

    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    // "mm" right after "hh" means minutes ("14:07"), otherwise month. "nn" is always minutes,
    // "yyy" prints the same as "yyyy", "am/pm" switches to a 12-hour clock (14 gives "2"), quoted
    // text such as "T" is copied as is, and "zzz" gives the 45 ms as "045".
    const std::pair<const char*, const char*> dates[] = {
        {"mm/dd/yyyy hh:nn:ss", "03/05/2024 14:07:09"},
        {"mm/dd/yyy", "03/05/2024"},
        {"d/m/yy", "5/3/24"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh:mm", "14:07"},
        {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "2024-03-05T14:07:09.045"},
        {"ddddd tt", "2024-03-05 14:07:09"},
    };
    for (const auto& [format, text] : dates)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(format), at), QString::fromUtf8(text)) << format;

    // Serial 0 is midnight on 1899-12-30. Serial 45000.75 is 45000 days later plus 0.75 × 24 = 18
    // hours.
    EXPECT_EQ(DateTimeToSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
    EXPECT_DOUBLE_EQ(DateTimeToSerial(QDateTime(QDate(2023, 3, 15), QTime(18, 0))), 45000.75);
    EXPECT_EQ(SerialToDateTime(45000.75), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
    // For a negative serial the whole part picks the day (-1 is 1899-12-29), and the fraction .25
    // still adds 6 hours forward. The next line checks that this maps back to -1.25.
    EXPECT_EQ(SerialToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DateTimeToSerial(SerialToDateTime(-1.25)), -1.25);
    // Both inputs are exact ties (1/32 and 3/32). 0.03125 keeps the even digit 2, giving 0.0312,
    // while 0.09375 rounds its odd 7 up to the even 8, giving 0.0938.
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.03125, 4), 0.0312);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.09375, 4), 0.0938);
    QLocale::setDefault(saved);
}

} // namespace
