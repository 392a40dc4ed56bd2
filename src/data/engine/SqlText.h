// SQL texts built from what users and designers write: a dataset's filter
// text and a query's SQL text with placeholders for other objects' values.
// Values always travel as bound parameters; names are checked against the
// names the database actually has before they are written into SQL.
#pragma once

#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace dovetrel::data {

// A filter ("Country = 'USA' AND Amount > 100", "Name LIKE 'Sm*'",
// "NOT (City IS NULL)", "Id IN (1, 2)", dates as #2024-01-31#) turned into a
// condition on the columns (matched without letter case) with '?' for each value.
bool TranslateFilter(const QString& filter, const QStringList& columns, const QSqlDriver* driver,
                     QString& condition, QVariantList& values, QString& error);

// A statement ready to run: '?' for each value, in order.
struct BoundSql {
    QString sql;
    QVariantList values;
};

// One placeholder and the value that replaces it.
struct PlaceholderValue {
    QString name;
    QString value;
};

// Whether `name` is a table (table true) or a column of the database, and
// its quoted form; used where a placeholder stands for an identifier.
using IdentifierCheck = std::function<bool(const QString& name, bool table, QString& quoted)>;

// Replaces the placeholders of a SQL text. A placeholder inside a quoted
// text ('...', or "..." where no name belongs) makes the whole text one bound
// text value with the placeholder substituted in it. Outside quotes the word
// it stands in (with the letters, digits, "_" and placeholders touching it,
// every placeholder replaced in list order) becomes one bound value, typed as
// its text would read there: an integer or decimal number (C locale), true or
// false (any case), otherwise text. Standing alone in the parentheses of IN,
// the word is a list: one value per comma-separated element, a quoted element
// a text, an empty list one NULL. After FROM, JOIN, INTO, UPDATE and TABLE,
// as an item of ORDER BY or GROUP BY and as a whole item of the select list
// (also in double quotes there) the word must instead name a table or column
// that exists. Comments are left alone. Inside quotes the earliest
// placeholder in the list wins at one position.
bool BindPlaceholders(const QString& sql, const std::vector<PlaceholderValue>& placeholders,
                      const IdentifierCheck& identifiers, BoundSql& bound, QString& error);

} // namespace dovetrel::data
