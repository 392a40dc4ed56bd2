/*
 * Describes the stored fields of the two dataset kinds and of the records they keep, each fields()
 * method handing its members to a FieldVisitor in a fixed sequence. Queries and tables first visit
 * the display formats, the lock type and the calculated fields through one shared helper, then
 * their own members, and both end with the lookup fields. Calculated fields nest two lists of
 * operands, and each list of records is given a smallest record size.
 */
#include "data/objects/DatasetBlocks.h"

#include "data/objects/DataRecordBlocks.h"

namespace dovetrel {

namespace {

// The names of the lock type values, in the order of TADOLockType, so index 0 is ltUnspecified and
// index 4 is ltBatchOptimistic.
const EnumNames kLockTypeNames{
    {"ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic", "ltBatchOptimistic"}};

// Smallest stored records: strings are at least their length word.
constexpr qint64 kMinFormatBytes = 2 * data::kMinStringBytes;
// Three strings each, matching the three string members that TSQLParam and TCalFieldParam visit.
constexpr qint64 kMinParamBytes = 3 * data::kMinStringBytes;
constexpr qint64 kMinOperandBytes = 3 * data::kMinStringBytes;
// The middle terms follow TTableField's visit order: its name string, the one-byte type, the
// four-byte size, then its four strings.
constexpr qint64 kMinLookupFieldBytes = 4 + data::kMinStringBytes + 1 + 4 + 4 * data::kMinStringBytes;
constexpr qint64 kMinCalFieldBytes = 4 + data::kMinStringBytes + 1 + 4 + 4 + 4;

// The lists both dataset kinds open with.
void formatsLockAndCalFields(FieldVisitor& v, std::vector<TFieldFormat>& formats, uint8_t& lockType,
                             std::vector<TTableCalField>& calFields) {
    data::plainRecords(v, "FieldFormats", formats, kMinFormatBytes);
    // The lock type is visited with its value names, so each stored ordinal from 0 to 4 has a
    // name.
    v.u8("LockType", lockType, &kLockTypeNames);
    v.records("CalFields", calFields, kMinCalFieldBytes);
}

} // namespace

void TFieldFormat::fields(FieldVisitor& v) {
    v.string("FieldName", FieldName);
    v.string("Format", Format);
}

void TSQLParam::fields(FieldVisitor& v) {
    v.string("Name", Name);
    v.string("ObjectName", ObjectName);
    v.string("FieldName", FieldName);
}

void TCalFieldParam::fields(FieldVisitor& v) {
    v.string("Multiply", Multiply);
    v.string("FieldName", FieldName);
    v.string("Divide", Divide);
}

void TTableField::fields(FieldVisitor& v) {
    v.string("FieldName", FieldName);
    v.u8("FieldType", FieldType);
    v.i32("FieldSize", FieldSize);
    v.string("KeyFields", KeyFields);
    v.string("LookupDataSet", LookupDataSet);
    v.string("LookupKeyFields", LookupKeyFields);
    v.string("LookupResultField", LookupResultField);
}

void TTableCalField::fields(FieldVisitor& v) {
    v.string("FieldName", FieldName);
    v.u8("FieldType", FieldType);
    v.i32("FieldSize", FieldSize);
    data::plainRecords(v, "PlusFields", PlusFields, kMinOperandBytes);
    data::plainRecords(v, "MinusFields", MinusFields, kMinOperandBytes);
}

void DBQueryBlock::fields(FieldVisitor& v) {
    // Visited first in both blocks, so the opening lists come in one order for queries and tables
    // alike.
    formatsLockAndCalFields(v, FieldFormats, LockType, CalFields);
    data::plainRecords(v, "Params", Params, kMinParamBytes);
    v.string("DatabaseName", DatabaseName);
    v.boolean("Active", Active);
    v.string("SQL", SQL);
    v.records("Fields", Fields, kMinLookupFieldBytes);
}

void DBTableBlock::fields(FieldVisitor& v) {
    formatsLockAndCalFields(v, FieldFormats, LockType, CalFields);
    v.string("DatabaseName", DatabaseName);
    v.boolean("Active", Active);
    v.string("Filter", Filter);
    v.boolean("Filtered", Filtered);
    v.string("IndexFieldNames", IndexFieldNames);
    v.string("IndexName", IndexName);
    v.string("MasterFields", MasterFields);
    v.string("TableName", TableName);
    v.string("MasterSource", MasterSource);
    v.records("Fields", Fields, kMinLookupFieldBytes);
}

} // namespace dovetrel
