// The JSON form of the stored records, value by value. Writers never fail;
// readers check every value against the schema and throw JsonFailure naming
// the path of the first bad value ("forms[0].root.Left: expected an integer").
//
// Conventions shared by every record:
// - enumerations are their member name, or their number when the value has
//   no name; small sets are arrays of member names (bit numbers for bits
//   without a name);
// - colours are "#RRGGBB", a system colour name ("clBtnFace"), "clNone", or
//   "0xXXXXXXXX" for any other stored value;
// - doubles are JSON numbers, except the values JSON numbers cannot carry:
//   "Infinity", "-Infinity", "-0", "NaN" and "NaN:XXXXXXXXXXXXXXXX" for a NaN
//   with other bits;
// - raw bytes are base64; pictures are {"class": ..., "data": base64};
// - every field is written, so every field is required and unknown keys are
//   refused.
// Records and blocks are written and read through their field lists
// (RecordFields.h, ObjectBlock.h).
#pragma once

#include "model/ObjectBlock.h"
#include "model/RecordFields.h"
#include "model/Records.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

namespace dovetrel::json {

struct JsonFailure {
    QString message;
};

[[noreturn]] void fail(const QString& path, const QString& what);
QString keyPath(const QString& path, const QString& key);
QString indexPath(const QString& path, qsizetype index);

// Counts record nesting the way the stream readers do, so that nothing is
// accepted here that the project file could not be read back with.
class DepthGuard {
  public:
    DepthGuard(int& depth, const QString& path);
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& m_depth;
};

// A JSON object being read: hands out members by key, remembers which were
// taken and refuses the others in finish().
class ObjectIn {
  public:
    ObjectIn(const QJsonValue& value, QString path);

    const QString& path() const { return m_path; }
    QString path(const QString& key) const { return keyPath(m_path, key); }
    QJsonValue take(const QString& key);
    void finish() const;

    QString string(const QString& key);
    QByteArray bytes(const QString& key);
    QJsonArray array(const QString& key);

  private:
    QJsonObject m_object;
    QString m_path;
    QSet<QString> m_taken;
};

// Values.
QJsonValue intJson(qint64 value);
qint64 intFrom(const QJsonValue& v, const QString& path, qint64 min, qint64 max);
QJsonValue enumJson(uint8_t value, const EnumNames& names);
uint8_t enumFrom(const QJsonValue& v, const QString& path, const EnumNames& names);
QJsonValue setJson(uint8_t value, const EnumNames& names);
uint8_t setFrom(const QJsonValue& v, const QString& path, const EnumNames& names);
QJsonValue colorJson(TColor value);
TColor colorFrom(const QJsonValue& v, const QString& path);
QJsonValue doubleJson(double value);
double doubleFrom(const QJsonValue& v, const QString& path);
QString stringFrom(const QJsonValue& v, const QString& path);
QJsonValue bytesJson(const QByteArray& value);
QByteArray bytesFrom(const QJsonValue& v, const QString& path);
QJsonValue linesJson(const QStringList& value);
QStringList linesFrom(const QJsonValue& v, const QString& path);
QJsonArray arrayFrom(const QJsonValue& v, const QString& path);

QJsonObject pictureJson(const TPicture& picture);
void pictureFrom(const QJsonValue& v, const QString& path, TPicture& picture);

// A record of the given type, visited by `fields`.
QJsonObject recordJson(const RecordType& type, const RecordVisitor::Fields& fields);
void recordFrom(const QJsonValue& v, const QString& path, const RecordType& type,
                const RecordVisitor::Fields& fields, int& depth);
// Reads a record's fields from members of `in`; the caller takes the members
// it adds (a form's name, the project's forms) and finishes `in`.
void recordFieldsFrom(ObjectIn& in, const RecordType& type, const RecordVisitor::Fields& fields, int& depth);

// The field list takes its record by reference for reading and writing
// alike; writing JSON only reads it.
template <class T> QJsonObject recordJson(const T& record) {
    T& fields = const_cast<T&>(record);
    return recordJson(Record<T>::type, [&](RecordVisitor& v) { Record<T>::fields(v, fields); });
}
template <class T> void recordFrom(const QJsonValue& v, const QString& path, T& record, int& depth) {
    recordFrom(
        v, path, Record<T>::type, [&](RecordVisitor& r) { Record<T>::fields(r, record); }, depth);
}
template <class T> void recordFieldsFrom(ObjectIn& in, T& record, int& depth) {
    recordFieldsFrom(
        in, Record<T>::type, [&](RecordVisitor& r) { Record<T>::fields(r, record); }, depth);
}

// Property blocks, through their field lists.
QJsonObject blockJson(ObjectBlock& block);
void blockFrom(const QJsonValue& v, const QString& path, ObjectBlock& block, int& depth);

} // namespace dovetrel::json
