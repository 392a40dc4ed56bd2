// What actions need from the datasets of otDBQuery and otDBTable objects and
// from their fields. The data layer implements both: the live object of a
// dataset object (its TAuObject::Control) derives from ActionDataSet, and the
// fields it hands out stay valid while the dataset stays open.
#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace dovetrel {

// A field's data type, as far as actions tell types apart.
enum class FieldType : uint8_t {
    String,
    Memo,
    WideString,
    FixedWideChar,
    WideMemo,
    SmallInt,
    Integer,
    Word,
    AutoInc,
    LargeInt,
    LongWord,
    ShortInt,
    Byte,
    Boolean,
    Float,
    Currency,
    BCD,
    Extended,
    Single,
    Date,
    Time,
    DateTime,
    TimeStamp,
    Blob,
    Other
};

// Fields that hold a document of bytes or text: pictures, rich text and
// files go in and out of these.
inline bool isBlobField(FieldType type) {
    return type == FieldType::Blob || type == FieldType::Memo || type == FieldType::WideMemo;
}

class ActionField {
  public:
    virtual ~ActionField() = default;
    virtual QString fieldName() const = 0;
    virtual FieldType dataType() const = 0;
    virtual bool isNull() const = 0;
    // Readings in another type. A value that does not convert raises ActionError.
    virtual QString asString() const = 0;
    virtual int32_t asInteger() const = 0;
    virtual double asFloat() const = 0;
    virtual double asDateTime() const = 0;
    virtual bool asBoolean() const = 0;
    virtual QByteArray asBytes() const = 0;
    // Writings. A dataset that is neither being edited nor inserting raises
    // ActionError, as does a value the field cannot take.
    virtual void setString(const QString& value) = 0;
    virtual void setInteger(int32_t value) = 0;
    virtual void setFloat(double value) = 0;
    virtual void setDateTime(double value) = 0;
    virtual void setBoolean(bool value) = 0;
    virtual void setBytes(const QByteArray& value) = 0;
    virtual void clear() = 0;
    // Takes the other field's value, null included.
    virtual void assign(const ActionField& source) = 0;
};

class ActionDataSet {
  public:
    virtual ~ActionDataSet() = default;
    virtual bool isActive() const = 0;
    virtual int32_t recordCount() = 0;
    virtual bool isFirstRecord() = 0;
    virtual bool isLastRecord() = 0;
    // The open dataset's field of that name, or nullptr.
    virtual ActionField* findField(const QString& name) = 0;
    // Puts a browsing dataset into edit state; one that is already being
    // edited or inserting stays as it is. Failures raise ActionError.
    virtual void edit() = 0;
    // Filters the records by a filter text, or shows them all without one.
    // An open dataset reads its records again; failures raise ActionError.
    virtual void setFilter(const QString& filter) = 0;
};

// The live dataset of a dataset object, or nullptr when it has none.
inline ActionDataSet* dataSetOf(const TAuObject& object) {
    return dynamic_cast<ActionDataSet*>(object.Control.get());
}

} // namespace dovetrel
