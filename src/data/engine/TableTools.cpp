/*
 * Builds and runs table-management SQL for a connected database and reads table structure back
 * from it, choosing SQLite, PostgreSQL or the generic Qt path by the connection's dialect. Names
 * reach SQL only through quotedName, and table names in catalogue lookups travel as a bound
 * parameter through boundRows. createTableStatement combines the per-type keyword table with the
 * three "applies" rules, so a field flag the rules exclude never reaches the statement. Driver
 * errors come back as text through queryError; executeStatement also passes them through the
 * connection's scrub.
 */
#include "data/engine/TableTools.h"

#include "data/engine/DBConnection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace dovetrel::data {

namespace {

// SQLite and PostgreSQL take the standard quotes; the driver's own quoting
// would read a dot in a name as a schema separator.
QString quotedName(const DBConnection& connection, const QString& name) {
    // Outside the generic path, embedded double quotes are doubled before wrapping: my"tab becomes
    // "my""tab", so the name cannot end the quoted identifier early.
    if (connection.dialect() == SqlDialect::Generic)
        return connection.database().driver()->escapeIdentifier(name, QSqlDriver::TableName);
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString queryError(const QSqlQuery& query) {
    const QSqlError e = query.lastError();
    // Falls back to a fixed message when the driver gives an empty or whitespace-only text, so a
    // failure never yields an empty error.
    return e.text().trimmed().isEmpty() ? QStringLiteral("The statement failed.") : e.text().trimmed();
}

// Runs `sql` with `table` bound and gives each row's first `columns` values.
bool boundRows(const DBConnection& connection, const QString& sql, const QString& table, int columns,
               std::vector<QStringList>& out, QString& error) {
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // The statement must have exactly one '?', which receives `table`.
    if (!query.prepare(sql)) {
        error = queryError(query);
        return false;
    }
    query.addBindValue(table);
    if (!query.exec()) {
        error = queryError(query);
        return false;
    }
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i).toString();
        // Rows are appended, so callers reusing `out` must clear it first.
        out.push_back(row);
    }
    return true;
}

// The table's fields (name, type) and index names from the engine's catalogue.
bool catalogueStructure(const DBConnection& connection, const QString& table, const QString& fieldsSql,
                        const QString& indexesSql, TableStructure& out, QString& error) {
    std::vector<QStringList> rows;
    if (!boundRows(connection, fieldsSql, table, 2, rows, error)) return false;
    for (const QStringList& row : rows)
        out.fields.push_back({row[0], row[1]});
    // An unknown table gives no catalogue rows rather than an error, so an empty field list is
    // what reports the missing table.
    if (out.fields.empty()) {
        error = QStringLiteral("The table \"%1\" does not exist.").arg(table);
        return false;
    }
    // Without this clear, boundRows would append the index rows after the field rows.
    rows.clear();
    if (!boundRows(connection, indexesSql, table, 1, rows, error)) return false;
    for (const QStringList& row : rows)
        out.indexes << row[0];
    return true;
}

} // namespace

// The order follows TableDataType, so an index into this array is a field's DataType.
const std::array<const char*, kTableDataTypeCount>& tableDataTypeNames() {
    static constexpr std::array<const char*, kTableDataTypeCount> names = {"Text",
                                                                           "Memo",
                                                                           "Byte",
                                                                           "Integer",
                                                                           "Long Integer",
                                                                           "Single",
                                                                           "Double",
                                                                           "Currency",
                                                                           "Auto Number",
                                                                           "Date/Time",
                                                                           "Bit (True/False, Yes/No)",
                                                                           "Blob (Image)"};
    return names;
}

// Each returned array is indexed by TableDataType; for example, index tdtCurrency gives
// NUMERIC(19,4) on SQLite and PostgreSQL and CURRENCY on the generic path.
TypeKeywords defaultTypeKeywords(const DBConnection& connection) {
    switch (connection.dialect()) {
    case SqlDialect::SQLite:
        // An INTEGER PRIMARY KEY column is SQLite's own auto number.
        return {"VARCHAR", "TEXT",          "TINYINT", "SMALLINT", "INTEGER", "REAL",
                "DOUBLE",  "NUMERIC(19,4)", "INTEGER", "DATETIME", "BOOLEAN", "BLOB"};
    case SqlDialect::PostgreSQL:
        return {"VARCHAR",          "TEXT",          "SMALLINT", "SMALLINT",  "INTEGER", "REAL",
                "DOUBLE PRECISION", "NUMERIC(19,4)", "SERIAL",   "TIMESTAMP", "BOOLEAN", "BYTEA"};
    case SqlDialect::Generic:
        break;
    }
    // Reached for SqlDialect::Generic.
    return {"VARCHAR", "MEMO",     "BYTE",    "SMALLINT", "INTEGER", "REAL",
            "DOUBLE",  "CURRENCY", "COUNTER", "DATETIME", "BIT",     "IMAGE"};
}

// Only Text takes a length, written as VARCHAR(n) by createTableStatement.
bool fieldSizeApplies(int32_t dataType) {
    return dataType == tdtText;
}

bool primaryKeyApplies(int32_t dataType) {
    return dataType != tdtMemo && dataType != tdtBlob;
}

// Primary-key fields get neither NULL/NOT NULL nor UNIQUE here, nor do Memo, Auto Number or Blob
// fields.
bool requiredUniqueApply(const TTableField& field) {
    return !field.PrimaryKey && field.DataType != tdtMemo && field.DataType != tdtAutoNumber &&
           field.DataType != tdtBlob;
}

QString createTableStatement(const DBConnection& connection, const QString& tableName,
                             const std::vector<TTableField>& fields, const TypeKeywords& keywords) {
    QStringList columns;
    for (const TTableField& f : fields) {
        // An out-of-range DataType is pulled to the nearest end of the type table: 15 becomes Blob
        // (11), -3 becomes Text (0).
        const int32_t type = std::clamp(f.DataType, 0, kTableDataTypeCount - 1);
        QString column = quotedName(connection, f.FieldName) + u' ' + keywords[size_t(type)];
        if (fieldSizeApplies(type)) column += u'(' + QString::number(f.FieldSize) + u')';
        if (f.PrimaryKey) column += QStringLiteral(" PRIMARY KEY");
        // For a Text field Name with size 30 that is Required, the column reads "Name" VARCHAR(30)
        // NOT NULL on SQLite.
        if (requiredUniqueApply(f)) {
            column += f.Required ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
            if (f.Unique) column += QStringLiteral(" UNIQUE");
        }
        columns << column;
    }
    // Columns are joined with a bare comma; an empty field list gives CREATE TABLE "t"().
    return QStringLiteral("CREATE TABLE ") + quotedName(connection, tableName) + u'(' + columns.join(u',') +
           u')';
}

QString firstFreeName(const QString& stem, const QStringList& taken) {
    // Ends because `taken` is finite: with newtable1 and newtable2 taken, stem newtable gives
    // newtable3, while NewTable1 does not block newtable1.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name, Qt::CaseSensitive)) return name;
    }
}

QStringList tableNames(const DBConnection& connection) {
    // QSql::Tables leaves out system tables and views; sorting ignores letter case.
    QStringList names = connection.database().tables(QSql::Tables);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool tableStructure(const DBConnection& connection, const QString& table, TableStructure& out,
                    QString& error) {
    // Cleared first so a failed read leaves no fields from an earlier table.
    out = {};
    const QSqlDatabase db = connection.database();
    switch (connection.dialect()) {
    case SqlDialect::SQLite:
        return catalogueStructure(
            connection, table, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"),
            QStringLiteral("SELECT name FROM pragma_index_list(?) ORDER BY name"), out, error);
    case SqlDialect::PostgreSQL:
        return catalogueStructure(
            connection, table,
            QStringLiteral(
                "SELECT column_name, data_type FROM information_schema.columns "
                "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
            QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                           "AND tablename = ? ORDER BY indexname"),
            out, error);
    case SqlDialect::Generic:
        break;
    }
    // The generic path reads fields from the driver's record and reports only the primary index,
    // not other indexes.
    const QSqlRecord record = db.record(table);
    if (record.isEmpty()) {
        error = QStringLiteral("The table \"%1\" does not exist.").arg(table);
        return false;
    }
    for (int i = 0; i < record.count(); ++i)
        out.fields.push_back({record.fieldName(i), QString::fromLatin1(record.field(i).metaType().name())});
    const QString primary = db.primaryIndex(table).name();
    if (!primary.isEmpty()) out.indexes << primary;
    return true;
}

bool executeStatement(const DBConnection& connection, const QString& sql, QString& error) {
    QSqlQuery query(connection.database());
    // The text is executed directly, without preparation or bound values.
    if (query.exec(sql)) return true;
    error = connection.scrub(queryError(query));
    return false;
}

bool dropTable(const DBConnection& connection, const QString& table, QString& error) {
    return executeStatement(connection, QStringLiteral("DROP TABLE ") + quotedName(connection, table), error);
}

} // namespace dovetrel::data
