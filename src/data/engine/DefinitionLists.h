// What the designer's four list dialogs of a dataset object do, apart from
// showing it: SQL parameters, lookup fields, calculated fields and field
// formats. The dialogs only show and edit; the names of new entries, the
// texts of operands and formulas, the field-type names, the field-name lists
// with their connection questions and the follow-up after a change live here,
// where the designer and the tests use them without windows.
#pragma once

#include "data/engine/DatasetObject.h"

#include <QStringList>
#include <vector>

namespace dovetrel::data {

// ---- field types

// The display name of a field type ordinal (0 .. 51); empty beyond.
QString FieldTypeName(uint8_t type);
// The names of the ordinals 1 .. 51 in order, duplicates included: the
// lookup dialog's type list, where the item at index i stands for ordinal i + 1.
QStringList FieldTypeNames();
// The first ordinal bearing the name (exact comparison), so "String" is 1 and
// "SQLTimeStamp" 36; ftUnknown when no ordinal bears it.
uint8_t FieldTypeByName(const QString& name);
// The calculated dialog's type list: String, WideString, Integer, Currency,
// Float, DateTime, Date, Time, Boolean.
QStringList CalculatedFieldTypeNames();
// Whether a calculated field of the type takes operands (not Boolean: its
// value is only whether the sum is 0).
bool CalcOperandsEditable(uint8_t type);

// ---- new entries

// prefix + n + suffix with the smallest n from 1 that no name in `used`
// equals exactly.
QString FreeEntryName(const QString& prefix, const QString& suffix, const QStringList& used);
// "[Param" n "]", no object, no field.
TSQLParam NewSQLParam(const std::vector<TSQLParam>& params);
// "LookupField" n, WideString of size 20, every other text empty.
TTableField NewLookupField(const std::vector<TTableField>& fields);
// "CalculatedField" n, Currency of size 20, no operands.
TTableCalField NewCalculatedField(const std::vector<TTableCalField>& fields);
// The entry the format dialog adds, to be renamed by the user.
TFieldFormat NewFieldFormat();
// The operand 1 * 1 / 1.
TCalFieldParam NewCalFieldParam();

// ---- texts

// An operand as its list shows it: "Multiply * FieldName / Divide".
QString CalFieldParamText(const TCalFieldParam& operand);
// The formula of a calculated field as the "Result:" label shows it.
QString CalFieldFormulaText(const TTableCalField& field);

// ---- field names

// The texts of the questions asked before field names are read: the
// parameter dialog words them for the dataset it asks about, the designer
// (and the other dialogs, which use its lists) for the dataset of its row.
enum class FieldListMessages { SQLParams, Designer };

// The field names of a dataset object. Its connection must be named, known
// and connected; otherwise an "Information" box says why, or the user is
// asked whether to open the connection, which then opens with DoOpen(kRaise)
// (a failure to open raises ActionError). An open dataset, or one with
// persistent fields, lists its fields; a closed one reads its columns without
// rows and stays closed. False, with no names, when the list can not be read.
bool GetDatasetFieldNames(DatasetObject& object, FieldListMessages messages, QStringList& names);

// ---- after a dialog

enum class DefinitionDialog { SQLParams, LookupFields, CalculatedFields, FieldFormats };

// What the designer does once a dialog reported a change, in its error mode
// (kRaise): the dataset is rebuilt (not after the format dialog, whose
// formats take effect at the next open) and left open or closed as it was.
void ApplyDefinitionChange(DatasetObject& object, DefinitionDialog dialog);

// ---- the form's objects

// The root object of the tree holding `object` (the form's root); nullptr
// when the object is in no tree.
TAuObject* FormRootOf(TAuObject& object);
// The paths of the form's objects a parameter can take its value from.
QStringList GetSQLParamObjectNames(TAuObject& object);
// The paths of the form's dataset objects.
QStringList GetDataSetObjectNames(TAuObject& object);

} // namespace dovetrel::data
