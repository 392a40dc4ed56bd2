/*
 * Lets actions use a dataset object's dataset and fields through the ActionDataSet and ActionField
 * interfaces. FieldAdapter wraps one Field and turns both a failed conversion and a refused write
 * into an ActionError, the latter carrying the dataset's lastError. LiveDataSet owns its adapters
 * in m_adapters and hands out raw pointers to them; findField first drops adapters whose field the
 * dataset no longer lists, then reuses or creates one. fieldVariant and datasetObjectOf let other
 * code reach the engine value behind an action field and the DatasetObject behind an object.
 */
#include "data/engine/LiveDataSet.h"

#include "actions/Dispatcher.h"
#include "data/engine/DisplayFormat.h"
#include "data/objects/DataBlocks.h"

#include <limits>

namespace dovetrel::data {

namespace {

// Fixed-width char maps to plain String, both BCD codes share BCD, the three binary codes become
// Blob, and any code not listed becomes Other.
FieldType actionType(uint8_t type) {
    switch (type) {
    case ftString:
        return FieldType::String;
    case ftMemo:
        return FieldType::Memo;
    case ftWideString:
        return FieldType::WideString;
    case ftFixedChar:
        return FieldType::String;
    case ftFixedWideChar:
        return FieldType::FixedWideChar;
    case ftWideMemo:
        return FieldType::WideMemo;
    case ftSmallint:
        return FieldType::SmallInt;
    case ftInteger:
        return FieldType::Integer;
    case ftWord:
        return FieldType::Word;
    case ftAutoInc:
        return FieldType::AutoInc;
    case ftLargeint:
        return FieldType::LargeInt;
    case ftLongWord:
        return FieldType::LongWord;
    case ftShortint:
        return FieldType::ShortInt;
    case ftByte:
        return FieldType::Byte;
    case ftBoolean:
        return FieldType::Boolean;
    case ftFloat:
        return FieldType::Float;
    case ftCurrency:
        return FieldType::Currency;
    case ftBCD:
    case ftFMTBcd:
        return FieldType::BCD;
    case ftExtended:
        return FieldType::Extended;
    case ftSingle:
        return FieldType::Single;
    case ftDate:
        return FieldType::Date;
    case ftTime:
        return FieldType::Time;
    case ftDateTime:
        return FieldType::DateTime;
    case ftTimeStamp:
        return FieldType::TimeStamp;
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
        return FieldType::Blob;
    default:
        return FieldType::Other;
    }
}

} // namespace

// Reads convert the way the platform's fields do: a text that is no number
// raises; writes that the dataset refuses raise with the dataset's message.
class LiveDataSet::FieldAdapter final : public ActionField {
  public:
    explicit FieldAdapter(Field& field) : m_field(&field) {}
    Field* field() const { return m_field; }

    QString fieldName() const override { return m_field->fieldName(); }
    FieldType dataType() const override { return actionType(m_field->dataType()); }
    bool isNull() const override { return m_field->isNull(); }
    QString asString() const override { return m_field->asString(); }
    // Null reads as 0. Text is parsed as a whole integer only, so "1.5" throws. A double within
    // the int32 range is truncated toward zero (2.9 gives 2). Anything else goes through
    // toLongLong. Any result outside the int32 range throws, so 3000000000 does.
    int32_t asInteger() const override {
        if (m_field->isNull()) return 0;
        const QVariant v = m_field->value();
        bool ok = false;
        qlonglong n = 0;
        if (v.typeId() == QMetaType::QString) {
            n = v.toString().trimmed().toLongLong(&ok);
        } else if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            ok = d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max();
            n = qlonglong(d);
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            throw ActionError{QStringLiteral("'%1' is not a valid integer value").arg(m_field->asString())};
        return int32_t(n);
    }
    double asFloat() const override {
        if (m_field->isNull()) return 0;
        const QVariant v = m_field->value();
        // Values that are not text use Field::asFloat, so dates come back as serial numbers; text
        // is parsed in the C-locale form only, and anything else throws.
        if (v.typeId() != QMetaType::QString) return m_field->asFloat();
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw ActionError{QStringLiteral("'%1' is not a valid floating point value").arg(v.toString())};
        return d;
    }
    double asDateTime() const override {
        // Null gives 0 instead of throwing; only a non-null value that reads as no valid date-time
        // throws.
        if (m_field->isNull()) return 0;
        const QDateTime dt = m_field->asDateTime();
        if (!dt.isValid())
            throw ActionError{QStringLiteral("'%1' is not a valid date and time").arg(m_field->asString())};
        return DateTimeToSerial(dt);
    }
    bool asBoolean() const override { return m_field->asBoolean(); }
    QByteArray asBytes() const override {
        const QVariant v = m_field->value();
        // Values that are not byte arrays come back as the UTF-8 form of their string.
        return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    }
    // Goes through setText, so empty text clears a field that is not a string field.
    void setString(const QString& value) override { check(m_field->setText(value)); }
    // Widened to qlonglong before it reaches convert().
    void setInteger(int32_t value) override { check(m_field->setValue(qlonglong(value))); }
    void setFloat(double value) override { check(m_field->setValue(value)); }
    void setDateTime(double value) override { check(m_field->setValue(SerialToDateTime(value))); }
    void setBoolean(bool value) override { check(m_field->setValue(value)); }
    void setBytes(const QByteArray& value) override { check(m_field->setValue(value)); }
    void clear() override { check(m_field->clear()); }
    // Between two adapters the engine value is copied with its type kept; from any other field the
    // copy goes through text, and a null source clears this field.
    void assign(const ActionField& source) override {
        if (auto* other = dynamic_cast<const FieldAdapter*>(&source)) {
            check(m_field->setValue(other->m_field->value()));
            return;
        }
        if (source.isNull())
            clear();
        else
            setString(source.asString());
    }

  private:
    // The failing Field call leaves its message in the dataset's lastError, which becomes the
    // exception text.
    void check(bool ok) const {
        if (!ok) throw ActionError{m_field->dataset().lastError()};
    }
    Field* m_field;
};

LiveDataSet::LiveDataSet(TAuObject& object, DataContext context) : m_object(object, std::move(context)) {}

LiveDataSet::~LiveDataSet() = default;

bool LiveDataSet::isActive() const {
    // The cast lets this const method use the non-const dataset() accessor.
    return const_cast<DatasetObject&>(m_object).dataset().active();
}

// A negative count from the dataset means the count failed; a count above the int32 range is
// clamped to its maximum.
int32_t LiveDataSet::recordCount() {
    if (!dataset().active()) throw ActionError{QStringLiteral("The dataset is not open.")};
    const qint64 n = dataset().recordCount();
    if (n < 0) throw ActionError{dataset().lastError()};
    return int32_t(std::min<qint64>(n, std::numeric_limits<int32_t>::max()));
}

bool LiveDataSet::isFirstRecord() {
    return dataset().bof();
}

bool LiveDataSet::isLastRecord() {
    return dataset().eof();
}

// Returns nullptr when the dataset is closed or has no field of that name. The same Field always
// yields the same adapter for as long as that adapter stays in m_adapters.
ActionField* LiveDataSet::findField(const QString& name) {
    Dataset& ds = dataset();
    if (!ds.active()) return nullptr;
    Field* field = ds.findField(name);
    if (!field) return nullptr;
    // Adapters of fields the dataset has since freed go first.
    std::erase_if(m_adapters, [&ds](const std::unique_ptr<FieldAdapter>& a) {
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (ds.field(i) == a->field()) return false;
        return true;
    });
    for (const auto& a : m_adapters)
        if (a->field() == field) return a.get();
    m_adapters.push_back(std::make_unique<FieldAdapter>(*field));
    return m_adapters.back().get();
}

void LiveDataSet::edit() {
    if (!dataset().edit()) throw ActionError{dataset().lastError()};
}

void LiveDataSet::setFilter(const QString& filter) {
    Dataset& ds = dataset();
    // Filtering goes off first, so that a new text is read once, when it is switched on.
    if (!ds.setFiltered(false) || !ds.setFilter(filter) || !ds.setFiltered(!filter.isEmpty()))
        throw ActionError{ds.lastError()};
}

QVariant fieldVariant(const ActionField& field) {
    if (field.isNull()) return {};
    // Only an adapter can give the engine value with its type; any other kind of field reduces to
    // text.
    if (auto* ours = dynamic_cast<const LiveDataSet::FieldAdapter*>(&field)) return ours->field()->value();
    return field.asString();
}

DatasetObject* datasetObjectOf(const TAuObject& object) {
    // nullptr unless the object is of a dataset kind and its Control is a LiveDataSet.
    if (!isDatasetKind(object.ObjectType)) return nullptr;
    auto* live = dynamic_cast<LiveDataSet*>(object.Control.get());
    return live ? &live->datasetObject() : nullptr;
}

} // namespace dovetrel::data
