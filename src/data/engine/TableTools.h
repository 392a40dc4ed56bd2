// The database tools behind the connections dialog's "Tables...": the
// tables of a connected database with their fields and indexes, a CREATE
// TABLE statement built from a field list, dropping a table and running a
// command. Table and field names are always quoted for the connected
// engine, so a name can never change what a statement does. Nothing here is
// stored in the project.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace dovetrel::data {

class DBConnection;

// One field of the create-table dialog.
struct TTableField {
    QString FieldName;
    int32_t DataType = 0; // index into the data type table
    int32_t FieldSize = 10;
    bool PrimaryKey = false;
    bool Required = false;
    bool Unique = false;
};

inline constexpr int kTableDataTypeCount = 12;
enum TableDataType : int32_t {
    tdtText,
    tdtMemo,
    tdtByte,
    tdtInteger,
    tdtLongInteger,
    tdtSingle,
    tdtDouble,
    tdtCurrency,
    tdtAutoNumber,
    tdtDateTime,
    tdtBit,
    tdtBlob
};
using TypeKeywords = std::array<QString, kTableDataTypeCount>;

// "Text", "Memo", ... as the dialog shows them.
const std::array<const char*, kTableDataTypeCount>& tableDataTypeNames();
// The keyword of each type for the connection's engine: SQLite's and
// PostgreSQL's own types, the Jet dialect elsewhere (Access, ODBC).
TypeKeywords defaultTypeKeywords(const DBConnection& connection);

// Which editors apply to a field, as its type and key flag decide.
bool fieldSizeApplies(int32_t dataType);
bool primaryKeyApplies(int32_t dataType);
bool requiredUniqueApply(const TTableField& field);

// "CREATE TABLE name(f1 TYPE ...,f2 ...)" with both kinds of names quoted
// by the connection's driver. Expects a connected connection.
QString createTableStatement(const DBConnection& connection, const QString& tableName,
                             const std::vector<TTableField>& fields, const TypeKeywords& keywords);

// `stem` followed by the smallest n from 1 that no name in `taken` has
// (exact comparison): "newtable1", "newfield3".
QString firstFreeName(const QString& stem, const QStringList& taken);

struct TableField {
    QString name;
    QString typeName; // the driver's name of the column's type
};

struct TableStructure {
    std::vector<TableField> fields;
    QStringList indexes;
};

// The connection's tables without system tables, sorted.
QStringList tableNames(const DBConnection& connection);
// The table's fields in column order and its index names; false with the
// driver's message in `error` when the table cannot be read.
bool tableStructure(const DBConnection& connection, const QString& table, TableStructure& out,
                    QString& error);

// Runs one statement on the connection; false with the driver's message.
bool executeStatement(const DBConnection& connection, const QString& sql, QString& error);
bool dropTable(const DBConnection& connection, const QString& table, QString& error);

} // namespace dovetrel::data
