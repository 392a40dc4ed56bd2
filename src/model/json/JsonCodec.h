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
#pragma once

#include "model/Records.h"
#include "model/ObjectBlock.h"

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

    int32_t i32(const QString& key);
    uint32_t u32(const QString& key);
    int16_t i16(const QString& key);
    uint8_t u8(const QString& key, const EnumNames* names = nullptr);
    uint8_t set(const QString& key, const EnumNames& names);
    bool boolean(const QString& key);
    TColor color(const QString& key);
    double f64(const QString& key);
    QString string(const QString& key);
    QByteArray bytes(const QString& key);
    QJsonArray array(const QString& key);
    void font(const QString& key, TFontData& font);
    void picture(const QString& key, TPicture& picture);
    void actions(const QString& key, TAuActions& list, int& depth);

  private:
    QJsonObject m_object;
    QString m_path;
    QSet<QString> m_taken;
};

// Member names of the record enumerations.
extern const EnumNames kCommandNames;
extern const EnumNames kApplicationTypeNames;
extern const EnumNames kSecurityTypeNames;
extern const EnumNames kConnectionTypeNames;
extern const EnumNames kFormPositionTypeNames;
extern const EnumNames kFormPositionNames;
extern const EnumNames kAlignNames;
extern const EnumNames kBorderIconNames;
extern const EnumNames kFormBorderStyleNames;
extern const EnumNames kWindowStateNames;
extern const EnumNames kFormStyleNames;
extern const EnumNames kStatusAlignmentNames;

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

// Records.
QJsonObject fontJson(const TFontData& font);
void fontFrom(const QJsonValue& v, const QString& path, TFontData& font);
QJsonObject pictureJson(const TPicture& picture);
void pictureFrom(const QJsonValue& v, const QString& path, TPicture& picture);
QJsonArray actionsJson(const TAuActions& list);
void actionsFrom(const QJsonValue& v, const QString& path, TAuActions& list, int& depth);
QJsonObject menuItemJson(const TMenuItemData& item);
void menuItemFrom(const QJsonValue& v, const QString& path, TMenuItemData& item, int& depth);
QJsonArray menuItemsJson(const std::vector<TMenuItemData>& items);
void menuItemsFrom(const QJsonValue& v, const QString& path, std::vector<TMenuItemData>& items, int& depth);
QJsonObject listItemJson(const TListViewItem& item);
void listItemFrom(const QJsonValue& v, const QString& path, TListViewItem& item, int& depth);
QJsonObject statusPanelJson(const TStatusPanelData& panel);
void statusPanelFrom(const QJsonValue& v, const QString& path, TStatusPanelData& panel);
QJsonObject connectionJson(const TDBConnectionData& connection);
void connectionFrom(const QJsonValue& v, const QString& path, TDBConnectionData& connection);

// Property blocks, through their field lists.
QJsonObject blockJson(ObjectBlock& block);
void blockFrom(const QJsonValue& v, const QString& path, ObjectBlock& block, int& depth);

} // namespace dovetrel::json
