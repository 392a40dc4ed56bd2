/*
 * Backs the designer's dataset dialogs without windows. It maps field-type ordinals to and from
 * the display-name table, names new entries with the first unused number, and builds operand and
 * formula texts from the definitions. Field-name lists are read through ReadyConnection, first
 * from fields the dataset already has and otherwise through readColumns, which binds a query's
 * parameters with DoSQL before probing its columns. ApplyDefinitionChange rebuilds the fields and
 * restores the dataset's previous open state, and the object-name lists start from the root that
 * FormRootOf climbs to.
 */
#include "data/engine/DefinitionLists.h"

#include "model/ProjectOps.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <array>

namespace dovetrel::data {

namespace {

// The platform's display names, by ordinal. Two names occur twice (String
// at 1 and 38, SQLTimeStamp at 36 and 40); a name picked from a list always
// means its first ordinal.
const std::array<const char*, 52> kFieldTypeNames = {
    "Unknown",      "String",          "SmallInt", "Integer",     "Word",         "Boolean",
    "Float",        "Currency",        "BCD",      "Date",        "Time",         "DateTime",
    "Bytes",        "VarBytes",        "AutoInc",  "Blob",        "Memo",         "Graphic",
    "FmtMemo",      "ParadoxOle",      "DBaseOle", "TypedBinary", "Cursor",       "FixedChar",
    "WideString",   "LargeInt",        "ADT",      "Array",       "Reference",    "DataSet",
    "OraBlob",      "OraClob",         "Variant",  "Interface",   "IDispatch",    "Guid",
    "SQLTimeStamp", "FMTBcd",          "String",   "WideMemo",    "SQLTimeStamp", "Interval",
    "LongWord",     "ShortInt",        "Byte",     "Extended",    "Connection",   "Params",
    "Stream",       "TimeStampOffset", "Object",   "Single"};

// SQLParams gets the shorter wording; every other value, Designer included, gets texts that also
// point at the Database property.
ConnectionTexts textsFor(FieldListMessages messages) {
    if (messages == FieldListMessages::SQLParams)
        return {QStringLiteral("Database property of the DataSet is missing."),
                QStringLiteral("Database connection \"%1\" can not be found."),
                QStringLiteral("The database connection \"%1\" is not connected. Open it?")};
    return {
        QStringLiteral("The Database property of DataSet is missing."),
        QStringLiteral("The database connection \"%1\" (Database property of the DataSet) can not be found."),
        QStringLiteral(
            "The database connection \"%1\" (Database property of the DataSet) is not connected. Open it?")};
}

// Appends rather than replaces, so a caller that needs an empty list on failure clears it itself,
// as GetDatasetFieldNames does.
void appendNames(const QSqlRecord& record, QStringList& names) {
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
}

// The columns of a closed dataset, read without rows: a table's from the
// database's description of it, a query's from its SQL text (parameters
// bound) run as a derived table that can hold no row.
bool readColumns(DatasetObject& object, DBConnection& connection, QStringList& names) {
    QSqlDatabase db = connection.database();
    if (const DBTableBlock* table = object.tableBlock()) {
        if (table->TableName.isEmpty()) return false;
        const QSqlRecord record = db.record(table->TableName);
        appendNames(record, names);
        // A table the database does not know gives an empty record, so the result is false with
        // nothing appended.
        return !record.isEmpty();
    }
    // The dataset takes the connection first. DoSQL, in kRaise mode, then binds the parameters
    // into boundSql, and its failure ends the read.
    object.dataset().setConnection(&connection);
    if (!DoSQL(object, kRaise)) return false;
    const BoundSql& bound = object.boundSql();
    if (bound.sql.trimmed().isEmpty()) return false;
    QSqlQuery q(db);
    QString error;
    // The WHERE 1=0 filter returns the query's column layout without any rows. The alias names the
    // derived table, which FROM generally requires.
    if (!ExecSql(q, QStringLiteral("SELECT * FROM (%1) dovetrel_q WHERE 1=0").arg(bound.sql), bound.values,
                 error))
        return false;
    appendNames(q.record(), names);
    return true;
}

} // namespace

QString FieldTypeName(uint8_t type) {
    // Ordinals from 52 up give an empty string instead of reading past the table.
    return type < kFieldTypeNames.size() ? QString::fromLatin1(kFieldTypeNames[type]) : QString();
}

QStringList FieldTypeNames() {
    QStringList names;
    // Starting at 1 leaves out Unknown. Duplicates keep their places, so list index i always
    // stands for ordinal i + 1.
    for (size_t i = 1; i < kFieldTypeNames.size(); ++i)
        names << QString::fromLatin1(kFieldTypeNames[i]);
    return names;
}

uint8_t FieldTypeByName(const QString& name) {
    // The first match wins, so "String" resolves to 1 and never to 38.
    for (size_t i = 0; i < kFieldTypeNames.size(); ++i)
        if (name == QLatin1String(kFieldTypeNames[i])) return uint8_t(i);
    return ftUnknown;
}

QStringList CalculatedFieldTypeNames() {
    QStringList names;
    for (uint8_t type :
         {ftString, ftWideString, ftInteger, ftCurrency, ftFloat, ftDateTime, ftDate, ftTime, ftBoolean})
        names << FieldTypeName(type);
    return names;
}

bool CalcOperandsEditable(uint8_t type) {
    // With the table's ordinals these ranges are 1..4 and 6..11 plus WideString at 24, so among
    // the calculated types only Boolean (5) is excluded.
    return (type >= ftString && type <= ftWord) || (type >= ftFloat && type <= ftDateTime) ||
           type == ftWideString;
}

QString FreeEntryName(const QString& prefix, const QString& suffix, const QStringList& used) {
    // A name is free unless an entry matches it exactly, case included. With used {"[Param1]",
    // "[Param3]"} the result is "[Param2]". The loop ends because `used` is finite.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n) + suffix;
        if (!used.contains(name, Qt::CaseSensitive)) return name;
    }
}

TSQLParam NewSQLParam(const std::vector<TSQLParam>& params) {
    QStringList used;
    for (const TSQLParam& p : params)
        used << p.Name;
    TSQLParam param;
    param.Name = FreeEntryName(QStringLiteral("[Param"), QStringLiteral("]"), used);
    return param;
}

namespace {

// The stem and the smallest number from 1 that no definition's field name bears.
template <class Definition>
QString freeFieldName(const std::vector<Definition>& definitions, const QString& stem) {
    QStringList used;
    for (const Definition& d : definitions)
        used << d.FieldName;
    return FreeEntryName(stem, QString(), used);
}

} // namespace

TTableField NewLookupField(const std::vector<TTableField>& fields) {
    TTableField field;
    field.FieldName = freeFieldName(fields, QStringLiteral("LookupField"));
    field.FieldType = ftWideString;
    field.FieldSize = 20;
    return field;
}

TTableCalField NewCalculatedField(const std::vector<TTableCalField>& fields) {
    TTableCalField field;
    field.FieldName = freeFieldName(fields, QStringLiteral("CalculatedField"));
    field.FieldType = ftCurrency;
    field.FieldSize = 20;
    return field;
}

TFieldFormat NewFieldFormat() {
    return {QStringLiteral("FielName"), QStringLiteral("#,##0.##")};
}

TCalFieldParam NewCalFieldParam() {
    return {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
}

QString CalFieldParamText(const TCalFieldParam& operand) {
    return operand.Multiply + QStringLiteral(" * ") + operand.FieldName + QStringLiteral(" / ") +
           operand.Divide;
}

QString CalFieldFormulaText(const TTableCalField& field) {
    // Each operand is wrapped in parentheses and joined with " + ", so two operands give "(1 * A /
    // 1) + (2 * B / 1)".
    const auto sum = [](const std::vector<TCalFieldParam>& operands) {
        QString text;
        for (size_t i = 0; i < operands.size(); ++i)
            text += (i == 0 ? QStringLiteral("(") : QStringLiteral(" + (")) + CalFieldParamText(operands[i]) +
                    u')';
        return text;
    };
    const QString plus = sum(field.PlusFields);
    const QString minus = sum(field.MinusFields);
    // Each sum is wrapped once more: plus "(1 * A / 1)" and minus "(1 * B / 1)" give "((1 * A /
    // 1)) - ((1 * B / 1))".
    if (!plus.isEmpty() && !minus.isEmpty()) return u'(' + plus + QStringLiteral(") - (") + minus + u')';
    if (!plus.isEmpty()) return plus;
    if (!minus.isEmpty()) return QStringLiteral("- (") + minus + u')';
    // A field with no operands shows this hint in place of a formula.
    return QStringLiteral("(You can also add actions to calculate and set these field's values in the "
                          "OnCalcFields event of the dataset object.)");
}

bool GetDatasetFieldNames(DatasetObject& object, FieldListMessages messages, QStringList& names) {
    names.clear();
    // ConnectionBoxes::Always shows the boxes whatever the error mode. kRaise is the mode used
    // when the user agrees to open the connection.
    DBConnection* connection = ReadyConnection(object, kRaise, textsFor(messages), ConnectionBoxes::Always);
    if (!connection) return false;
    const Dataset& ds = object.dataset();
    // An open dataset, or one with persistent fields, is listed without querying the database.
    if (ds.fieldCount() > 0) {
        names = ds.fieldNames();
        return true;
    }
    if (readColumns(object, *connection, names)) return true;
    // Cleared so that a false result always comes with an empty list.
    names.clear();
    return false;
}

void ApplyDefinitionChange(DatasetObject& object, DefinitionDialog dialog) {
    // Read before the rebuild, because SetDataSetLookupFields leaves the dataset closed. DoActive
    // then restores the earlier state.
    const bool wasOpen = object.dataset().active();
    if (dialog != DefinitionDialog::FieldFormats) SetDataSetLookupFields(object, kRaise);
    DoActive(object, wasOpen, kRaise);
}

TAuObject* FormRootOf(TAuObject& object) {
    TAuObject* root = object.Parent;
    // Climbs to the topmost ancestor. An object with no Parent yields nullptr rather than itself,
    // so the name lists below are empty for it.
    while (root && root->Parent)
        root = root->Parent;
    return root;
}

QStringList GetSQLParamObjectNames(TAuObject& object) {
    QStringList names;
    if (TAuObject* root = FormRootOf(object)) GetObjectNames(*root, NameList::SQLParam, false, names);
    return names;
}

QStringList GetDataSetObjectNames(TAuObject& object) {
    QStringList names;
    if (TAuObject* root = FormRootOf(object)) GetObjectNames(*root, NameList::DataSet, false, names);
    return names;
}

} // namespace dovetrel::data
