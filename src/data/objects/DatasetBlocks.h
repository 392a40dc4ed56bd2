// otDBQuery and otDBTable: the two dataset kinds and the definitions they keep
// with them (display formats, calculated fields, SQL parameters, lookup fields).
#pragma once

#include "model/ObjectBlock.h"

#include <vector>

namespace dovetrel {

namespace data {

// The data-access platform's field type, stored as its ordinal; named here are
// the types that calculated and lookup fields act on.
enum TFieldType : uint8_t {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftAutoInc = 14,
    ftWideString = 24,
    ftLargeint = 25,
    ftLongWord = 42,
    ftShortint = 43,
    ftByte = 44,
    ftExtended = 45,
    ftSingle = 51
};

enum TADOLockType : uint8_t { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };

} // namespace data

// A display format for the field of that name (exact name match when shown).
struct TFieldFormat {
    QString FieldName;
    QString Format;
    void fields(FieldVisitor& v);
};

// One placeholder of the SQL text and the object whose current value replaces it.
struct TSQLParam {
    QString Name;       // the placeholder text, replaced case-sensitively
    QString ObjectName; // object path of the source object
    QString FieldName;  // used only when the source is a dataset object
    void fields(FieldVisitor& v);
};

// One operand of a calculated field: Multiply * FieldName / Divide, each term
// a field name of the dataset or a number written as text. A new operand is 1 * 1 / 1.
struct TCalFieldParam {
    QString Multiply = QStringLiteral("1");
    QString FieldName = QStringLiteral("1");
    QString Divide = QStringLiteral("1");
    void fields(FieldVisitor& v);
};

// A lookup field: its value is looked up in another dataset object.
struct TTableField final : SubBlock {
    QString FieldName;
    uint8_t FieldType = data::ftWideString;
    int32_t FieldSize = 20;
    QString KeyFields;
    QString LookupDataSet; // object path of the dataset object searched
    QString LookupKeyFields;
    QString LookupResultField;

    int writeRoutine() const override { return 4113; }
    int readRoutine() const override { return 4114; }
    void fields(FieldVisitor& v) override;
};

// A calculated field: the sum of the plus operands minus the sum of the minus operands.
struct TTableCalField final : SubBlock {
    QString FieldName;
    uint8_t FieldType = data::ftCurrency;
    int32_t FieldSize = 20;
    std::vector<TCalFieldParam> PlusFields;
    std::vector<TCalFieldParam> MinusFields;

    int writeRoutine() const override { return 4131; }
    int readRoutine() const override { return 4132; }
    void fields(FieldVisitor& v) override;
};

struct DBQueryBlock final : KindBlock<otDBQuery> {
    std::vector<TFieldFormat> FieldFormats;
    uint8_t LockType = data::ltOptimistic;
    std::vector<TTableCalField> CalFields;
    std::vector<TSQLParam> Params; // substituted in this order at every open and execute
    QString DatabaseName;          // connection name, compared exactly
    // Whether the dataset was open when saved; the form load opens it once the
    // whole form is loaded and the lookup fields are built.
    bool Active = false;
    QString SQL; // as designed, placeholders included
    std::vector<TTableField> Fields;

    void fields(FieldVisitor& v) override;
};

struct DBTableBlock final : KindBlock<otDBTable> {
    std::vector<TFieldFormat> FieldFormats;
    uint8_t LockType = data::ltOptimistic;
    std::vector<TTableCalField> CalFields;
    QString DatabaseName;
    bool Active = false; // as for the query: applied after the whole form is loaded
    QString Filter;
    bool Filtered = false;
    QString IndexFieldNames; // applied only when not empty
    QString IndexName;       // applied only when not empty
    QString MasterFields;
    QString TableName;
    // Object path of the master dataset object, resolved after the whole form is loaded.
    QString MasterSource;
    std::vector<TTableField> Fields;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
