/*
 * Converts between the raw column values a dataset holds and the typed values a field exposes, and
 * sorts field type codes into integer, numeric, date-time, string and binary groups. Reads go
 * through value(), which takes the dataset's active record and either converts the raw column with
 * convert() or returns the calculated slot once the dataset has filled it; the as...() and text
 * methods then reshape that one result. Writes go through setValue(), which checks the dataset's
 * state, runs the input through the same convert() and marks the change in the dataset's edit
 * buffer before notifying. setText() only turns empty text for a non-string field into null before
 * passing it on.
 */
#include "data/engine/Dataset.h"
#include "data/engine/DisplayFormat.h"

#include <QLocale>

namespace dovetrel::data {

// True for codes up to ftExtended and for ftSingle, except 0 and the codes listed in the case
// labels, which give false even when they fall inside that range.
bool HasFieldClass(uint8_t type) {
    switch (type) {
    case 0:
    case 22: // cursor
    case 26: // ADT
    case 27: // array
    case 28: // reference
    case 29: // dataset
    case 32: // variant
    case 33: // interface
    case 34: // IDispatch
        return false;
    default:
        return type <= ftExtended || type == ftSingle;
    }
}

bool IsIntegerType(uint8_t type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
        return true;
    default:
        return false;
    }
}

// The float and decimal codes are named here; every integer code also counts through the fallback
// to IsIntegerType.
bool IsNumericType(uint8_t type) {
    switch (type) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
        return true;
    default:
        return IsIntegerType(type);
    }
}

// Accepts ISO text with a 'T' or a space between date and time, with or without milliseconds, and
// a bare ISO date, which becomes midnight; anything else gives an invalid QDateTime.
QDateTime ParseDateTimeText(const QString& text) {
    QString t = text.trimmed();
    // Index 10 is the character just after a "yyyy-MM-dd" date, so "yyyy-MM-dd HH:mm" becomes
    // "yyyy-MM-ddTHH:mm", which Qt's ISO parser reads.
    if (t.size() > 10 && t[10] == u' ') t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

bool IsDateTimeValue(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

// Time-only values and time-only text are placed on the date serialEpoch. Any other type is read
// as a serial number through SerialToDateTime, and a value with no numeric reading gives an
// invalid QDateTime.
QDateTime DateTimeOfValue(const QVariant& value) {
    static const QDate serialEpoch(1899, 12, 30);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(serialEpoch, value.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString();
        if (const QDateTime dt = ParseDateTimeText(text); dt.isValid()) return dt;
        // Text that is no date-time gets one more try as an ISO time of day before the result is
        // invalid.
        const QTime time = QTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        return time.isValid() ? QDateTime(serialEpoch, time) : QDateTime();
    }
    default: {
        bool ok = false;
        const double serial = value.toDouble(&ok);
        return ok ? SerialToDateTime(serial) : QDateTime();
    }
    }
}

bool IsDateTimeType(uint8_t type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp || type == 40;
}

bool IsStringType(uint8_t type) {
    switch (type) {
    case ftString:
    case ftMemo:
    case 18: // formatted memo
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
    case ftFixedWideChar:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

namespace {

// Codes 17 to 21 count as binary except 18, which IsStringType treats as text.
bool isBinaryType(uint8_t type) {
    return type == ftBytes || type == ftVarBytes || type == ftBlob ||
           (type >= 17 && type <= 21 && type != 18) || type == 30 || type == 31;
}

double parseDouble(const QString& text, bool* ok) {
    bool good = false;
    double v = text.trimmed().toDouble(&good);
    if (!good) v = QLocale().toDouble(text.trimmed(), &good);
    if (ok) *ok = good;
    return v;
}

// Tries an ISO time, then "H:mm" such as "9:05", and last the time part of a full date-time text.
QTime parseTime(const QString& text) {
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, Qt::ISODateWithMs);
    if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid()) {
        const QDateTime dt = ParseDateTimeText(t);
        if (dt.isValid()) time = dt.time();
    }
    return time;
}

} // namespace

Field::Field(Dataset& dataset, FieldDef def) : m_dataset(&dataset), m_def(std::move(def)) {}

// Picks a conversion by the field's type code. Integers are checked before IsNumericType, which
// also includes them. Null or invalid input gives null with *ok true; a failed conversion gives
// null with *ok false. Text input is parsed, and other input uses QVariant's own conversions.
QVariant Field::convert(const QVariant& raw, bool* ok) const {
    if (ok) *ok = true;
    if (raw.isNull() || !raw.isValid()) return {};
    const uint8_t t = m_def.dataType;
    const bool text = raw.typeId() == QMetaType::QString;
    bool good = true;
    QVariant result;
    if (IsIntegerType(t)) {
        qlonglong v = text ? raw.toString().trimmed().toLongLong(&good) : raw.toLongLong(&good);
        // A second try through the default locale admits that locale's forms, such as group
        // separators.
        if (!good && text) v = QLocale().toLongLong(raw.toString().trimmed(), &good);
        result = v;
    } else if (IsNumericType(t)) {
        result = text ? parseDouble(raw.toString(), &good) : raw.toDouble(&good);
    } else if (t == ftBoolean) {
        if (text) {
            const QString s = raw.toString().trimmed().toLower();
            static const QStringList yes{QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("yes"),
                                         QStringLiteral("y"), QStringLiteral("1")};
            static const QStringList no{QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("no"),
                                        QStringLiteral("n"), QStringLiteral("0")};
            // Only the listed words count: "maybe" sets good to false, so the false stored next is
            // discarded and null is returned.
            good = yes.contains(s) || no.contains(s);
            result = yes.contains(s);
        } else {
            result = raw.toBool();
        }
    } else if (t == ftDate) {
        QDate d;
        if (raw.typeId() == QMetaType::QDate)
            d = raw.toDate();
        else if (raw.typeId() == QMetaType::QDateTime)
            d = raw.toDateTime().date();
        else if (text)
            d = ParseDateTimeText(raw.toString()).date();
        else
            d = SerialToDateTime(raw.toDouble(&good)).date();
        // good is already false if the serial number could not be read; an invalid date fails as
        // well.
        good = good && d.isValid();
        result = d;
    } else if (t == ftTime) {
        QTime time;
        if (raw.typeId() == QMetaType::QTime)
            time = raw.toTime();
        else if (raw.typeId() == QMetaType::QDateTime)
            time = raw.toDateTime().time();
        else if (text)
            time = parseTime(raw.toString());
        else
            time = SerialToDateTime(raw.toDouble(&good)).time();
        good = good && time.isValid();
        result = time;
    } else if (IsDateTimeType(t)) {
        QDateTime dt;
        if (raw.typeId() == QMetaType::QDateTime)
            dt = raw.toDateTime();
        else if (raw.typeId() == QMetaType::QDate)
            dt = QDateTime(raw.toDate(), QTime(0, 0));
        else if (text)
            dt = ParseDateTimeText(raw.toString());
        else
            dt = SerialToDateTime(raw.toDouble(&good));
        good = good && dt.isValid();
        result = dt;
    } else if (isBinaryType(t)) {
        result = raw.toByteArray();
    } else {
        // Byte arrays are decoded as UTF-8; every other type goes through QVariant::toString.
        QString text =
            raw.typeId() == QMetaType::QByteArray ? QString::fromUtf8(raw.toByteArray()) : raw.toString();
        // A lookup or calculated text field holds no more than its defined
        // size; a data field holds what the database gives.
        if (m_def.kind != FieldKind::Data && m_def.size > 0) text.truncate(m_def.size);
        result = text;
    }
    if (ok) *ok = good;
    return good ? result : QVariant();
}

// No active record gives null. A data field converts its raw column on every read, and a column
// index outside the record gives null. Other kinds read their calculated slot once
// ensureCalculated has succeeded; those slots already hold converted values, because setValue
// stores convert()'s output there.
QVariant Field::value() const {
    const RecordBuffer* record = m_dataset->activeRecord();
    if (!record) return {};
    if (m_def.kind == FieldKind::Data) {
        if (m_column < 0 || size_t(m_column) >= record->values.size()) return {};
        return convert(record->values[size_t(m_column)]);
    }
    if (!m_dataset->ensureCalculated(*record)) return {};
    if (m_slot < 0 || size_t(m_slot) >= record->calculated.size()) return {};
    return record->calculated[size_t(m_slot)];
}

// Fixed forms that do not depend on the locale: "True"/"False", ISO dates, 24-hour times without
// milliseconds, and FloatToStr for doubles.
QString Field::plainText(const QVariant& v) const {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return FloatToStr(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::asString() const {
    return plainText(value());
}

qint64 Field::asLargeInt() const {
    const QVariant v = value();
    return v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong();
}

double Field::asFloat() const {
    const QVariant v = value();
    // A date or time value goes through asDateTime and DateTimeToSerial, so its float is a serial
    // number rather than QVariant's 0.
    if (IsDateTimeValue(v)) return DateTimeToSerial(asDateTime());
    return v.toDouble();
}

double Field::asCurrency() const {
    // Rounded to four decimal places by RoundHalfEven.
    return RoundHalfEven(asFloat(), 4);
}

bool Field::asBoolean() const {
    return value().toBool();
}

QDateTime Field::asDateTime() const {
    return DateTimeOfValue(value());
}

// The edit format applies only to non-null numeric values; m_getText, when set, gets the prepared
// text and false to say edit text is wanted.
QString Field::text() const {
    const QVariant v = value();
    QString t = !v.isNull() && isNumeric() && !m_editFormat.isEmpty()
                    ? FormatFloat(m_editFormat, v.toDouble())
                    : plainText(v);
    return m_getText ? m_getText(*this, t, false) : t;
}

// Unlike text(), the display format also covers date-time fields, and m_getText is told true.
QString Field::displayText() const {
    const QVariant v = value();
    QString t;
    if (!v.isNull() && isNumeric() && !m_displayFormat.isEmpty())
        t = FormatFloat(m_displayFormat, v.toDouble());
    else if (!v.isNull() && isDateTime() && !m_displayFormat.isEmpty())
        t = FormatDateTime(m_displayFormat, asDateTime());
    else
        t = plainText(v);
    return m_getText ? m_getText(*this, t, true) : t;
}

// There are two paths. During CalcFields only a non-data field may be set, and only while
// ds.m_override names the record being calculated; the value goes into that record's slot with no
// modified flag or notification. Otherwise the dataset must be in Edit or Insert mode and the
// field a writable data field. Each refusal is reported through ds.fail.
bool Field::setValue(const QVariant& value) {
    Dataset& ds = *m_dataset;
    if (ds.m_state == DatasetState::CalcFields) {
        if (m_def.kind == FieldKind::Data || !ds.m_override)
            return ds.fail(QStringLiteral("Field \"%1\" can not be modified while fields are calculated.")
                               .arg(m_def.name));
        bool ok = false;
        const QVariant v = convert(value, &ok);
        if (!ok)
            return ds.fail(QStringLiteral("\"%1\" is not a valid value for field \"%2\".")
                               .arg(value.toString(), m_def.name));
        // m_override is reached as const; the cast lets the calculation write its slot in that
        // record.
        auto& record = const_cast<RecordBuffer&>(*ds.m_override);
        record.calculated[size_t(m_slot)] = v;
        return true;
    }
    if (ds.m_state != DatasetState::Edit && ds.m_state != DatasetState::Insert)
        return ds.fail(QStringLiteral("The dataset is not in edit or insert mode."));
    if (m_def.kind != FieldKind::Data || m_readOnly)
        return ds.fail(QStringLiteral("Field \"%1\" can not be modified.").arg(m_def.name));
    bool ok = false;
    const QVariant v = convert(value, &ok);
    if (!ok)
        return ds.fail(QStringLiteral("\"%1\" is not a valid value for field \"%2\".")
                           .arg(value.toString(), m_def.name));
    ds.m_buffer.values[size_t(m_column)] = v;
    // The column changed, so the buffer's calculated values are marked out of date.
    ds.m_buffer.calculatedValid = false;
    ds.m_modified[size_t(m_column)] = true;
    ds.m_modifiedAny = true;
    ds.notify(DatasetEvent::RecordChanged);
    return true;
}

bool Field::setText(const QString& text) {
    // Empty text for a number or date would fail convert() (empty text is no valid integer), so it
    // becomes null instead; string fields keep empty text as a value.
    if (text.isEmpty() && !IsStringType(m_def.dataType)) return setValue(QVariant());
    return setValue(text);
}

} // namespace dovetrel::data
