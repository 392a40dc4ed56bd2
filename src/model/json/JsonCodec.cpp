/*
 * Converts property blocks and records to JSON and back by visiting their fields. FieldWriter
 * turns the fields a block or record visits into one JSON object, nesting fresh writers for
 * sub-blocks, records and list elements; FieldReader visits the same fields in the same order and
 * takes each value back by its key. Reading is strict: a missing or leftover key, a wrong type or
 * an out-of-range number calls fail, which throws JsonFailure with the value's path. One depth
 * counter, shared by reference through nested readers, bounds nesting via DepthGuard. The value
 * codecs write NaN payloads, negative zero and raw colours so they read back to the same bits.
 */
#include "model/json/JsonCodec.h"

#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace dovetrel::json {

namespace {

// System colours by their index; index 25 has no name.
constexpr std::array<const char*, 31> kSystemColorNames = {"clScrollBar",
                                                           "clBackground",
                                                           "clActiveCaption",
                                                           "clInactiveCaption",
                                                           "clMenu",
                                                           "clWindow",
                                                           "clWindowFrame",
                                                           "clMenuText",
                                                           "clWindowText",
                                                           "clCaptionText",
                                                           "clActiveBorder",
                                                           "clInactiveBorder",
                                                           "clAppWorkSpace",
                                                           "clHighlight",
                                                           "clHighlightText",
                                                           "clBtnFace",
                                                           "clBtnShadow",
                                                           "clGrayText",
                                                           "clBtnText",
                                                           "clInactiveCaptionText",
                                                           "clBtnHighlight",
                                                           "cl3DDkShadow",
                                                           "cl3DLight",
                                                           "clInfoText",
                                                           "clInfoBk",
                                                           nullptr,
                                                           "clHotLight",
                                                           "clGradientActiveCaption",
                                                           "clGradientInactiveCaption",
                                                           "clMenuHighlight",
                                                           "clMenuBar"};

// The one NaN bit pattern written as plain "NaN"; any other NaN keeps its exact bits in a "NaN:"
// string.
constexpr uint64_t kDefaultNaNBits = 0x7FF8000000000000ULL;

// An index past the table gives nullptr, so enumJson and setJson fall back to writing the number.
const char* nameAt(const EnumNames& names, size_t index) {
    return index < names.names.size() ? names.names.begin()[index] : nullptr;
}

// Linear search by exact name; -1 when no name matches, which callers turn into an "unknown name"
// failure.
int indexOfName(const EnumNames& names, const QString& name) {
    int i = 0;
    for (const char* n : names.names) {
        if (name == QLatin1String(n)) return i;
        ++i;
    }
    return -1;
}

QString unknownName(const QString& name) {
    return QStringLiteral("unknown name \"%1\"").arg(name);
}

// Strict hexadecimal digits only: no sign, prefix or blanks.
std::optional<uint32_t> parseHex(QStringView digits) {
    // At most eight digits, so value * 16 + d never exceeds 32 bits; an empty string is refused.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (QChar c : digits) {
        const int d = c.isDigit()                ? c.unicode() - '0'
                      : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
                      : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
                                                 : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + uint32_t(d);
    }
    return value;
}

// No coercion: a number or string here is a failure, not a truthy value.
bool boolFrom(const QJsonValue& v, const QString& path) {
    if (!v.isBool()) fail(path, QStringLiteral("expected a boolean"));
    return v.toBool();
}

// Declared ahead because each uses a FieldWriter or FieldReader, while FieldWriter itself calls
// hintJson.
QJsonValue hintJson(const QString& hint);
QString hintFrom(const QJsonValue& v, const QString& path);

// Writes a block's or a record's fields into one JSON object. Inside a list
// element that visits a single unnamed field (a sub-block, a list item), the
// element is that field's value; unnamed fields elsewhere get the key "#n",
// n being the position of the field in its record.
class FieldWriter final : public RecordVisitor {
  public:
    FieldWriter(int version, bool element) : m_version(version), m_element(element) {}

    // A bare value is returned only when the single unnamed field was the element's only field.
    // Example: an element that visits an unnamed string and then "X" gives {"#0": string, "X":
    // ...}, and FieldReader reads that back through "#0".
    QJsonValue result() {
        if (!m_singleHeld) return m_object;
        if (m_calls == 1) return m_single;
        m_object.insert(QStringLiteral("#0"), m_single);
        return m_object;
    }

    using RecordVisitor::record;
    using RecordVisitor::recordList;

    // Fields callbacks can ask which version they are written for; sub-blocks and records get
    // their own type's current version, list elements the parent's.
    int version() const override { return m_version; }
    void i32(const char* name, int32_t& v) override { put(name, intJson(v)); }
    void u32(const char* name, uint32_t& v) override { put(name, intJson(v)); }
    void i16(const char* name, int16_t& v) override { put(name, intJson(v)); }
    void u8(const char* name, uint8_t& v, const EnumNames* names) override {
        put(name, names ? enumJson(v, *names) : intJson(v));
    }
    void boolean(const char* name, bool& v) override { put(name, v); }
    void color(const char* name, TColor& v) override { put(name, colorJson(v)); }
    void f64(const char* name, double& v) override { put(name, doubleJson(v)); }
    void dateTime(const char* name, double& v) override { put(name, doubleJson(v)); }
    void string(const char* name, QString& v) override { put(name, v); }
    void lines(const char* name, QStringList& v) override { put(name, linesJson(v)); }
    void font(const char* name, TFontData& v) override { record(name, v); }
    void picture(const char* name, TPicture& v) override { put(name, pictureJson(v)); }
    void actions(const char* name, TAuActions& v) override { recordList(name, v); }
    void bytes(const char* name, QByteArray& v) override { put(name, bytesJson(v)); }
    // A sub-block is never an element, so its fields always form an object.
    void sub(const char* name, SubBlock& v) override {
        FieldWriter w(v.currentVersion(), false);
        v.fields(w);
        put(name, w.result());
    }
    void listItem(const char* name, TListViewItem& v) override { record(name, v); }
    void menuItem(const char* name, TMenuItemData& v) override { record(name, v); }
    // Each element gets a writer marked as element, so an element that visits one unnamed field
    // becomes that bare value; the resize callback and the qint64 argument play no part in
    // writing.
    void list(const char* name, int32_t& count, qint64, const std::function<void(int)>&,
              const std::function<void(FieldVisitor&, int)>& element) override {
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            FieldWriter w(m_version, true);
            element(w, i);
            items.append(w.result());
        }
        put(name, items);
    }

    void set(const char* name, uint8_t& v, const EnumNames& names) override { put(name, setJson(v, names)); }
    void menuHint(const char* name, QString& v) override { put(name, hintJson(v)); }
    void record(const char* name, const RecordType& type, const Fields& fields) override {
        FieldWriter w(type.currentVersion(), false);
        fields(w);
        put(name, w.result());
    }
    // Record list items are written with element false, so each item is always an object.
    void recordList(const char* name, const RecordType& type, int32_t& count, const std::function<void(int)>&,
                    const std::function<void(RecordVisitor&, int)>& element) override {
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            FieldWriter w(type.currentVersion(), false);
            element(w, i);
            items.append(w.result());
        }
        put(name, items);
    }
    // The kind is written as its enum name from kindInfo, and FieldReader::kind maps that name
    // back.
    void kind(const char* name, uint8_t& kind) override {
        put(name, QString::fromLatin1(kindInfo(TObjectType(kind)).enumName));
    }
    void block(const char* name, TAuObject& object, uint8_t) override { put(name, blockJson(*object.Block)); }
    // Each child is written whole through recordJson, recursing down the object tree.
    void children(const char* name, TAuObject& object) override {
        QJsonArray items;
        for (auto& child : object.Objects)
            items.append(recordJson(*child));
        put(name, items);
    }
    // Marks carry no data, so nothing is written or read for them.
    void mark(const char*) override {}

  private:
    // Named fields go under their own name. The first field of an element, when unnamed, is held
    // aside as the possible whole value. Any other unnamed field gets "#n", n being the count of
    // fields visited before it.
    void put(const char* name, const QJsonValue& value) {
        if (name) {
            m_object.insert(QLatin1String(name), value);
        } else if (m_element && m_calls == 0) {
            m_single = value;
            m_singleHeld = true;
        } else {
            m_object.insert(QStringLiteral("#%1").arg(m_calls), value);
        }
        ++m_calls;
    }

    int m_version;
    bool m_element;
    QJsonObject m_object;
    QJsonValue m_single;
    bool m_singleHeld = false;
    // Counts every field put, named or not, so "#n" is the field's position in its record.
    int m_calls = 0;
};

// Reads a block's or a record's fields back with the same rules as FieldWriter.
class FieldReader final : public RecordVisitor {
  public:
    // A non-element value must be an object, so object() checks it at once; an element may be a
    // bare value, so its check waits for the first field.
    FieldReader(const QJsonValue& value, QString path, int version, bool element, int& depth)
        : m_value(value), m_path(std::move(path)), m_version(version), m_element(element), m_depth(depth) {
        if (!element) object();
    }
    // Reads from members of an object the caller holds and finishes.
    FieldReader(ObjectIn& in, int version, int& depth)
        : m_path(in.path()), m_version(version), m_element(false), m_depth(depth), m_in(&in) {}
    // m_in may point into m_own, so a copy would point at the other reader's object.
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // A reader that took the whole element as one value has no keys to check; otherwise every key
    // left untaken fails as unknown.
    void finish() {
        if (m_single) return;
        object().finish();
    }

    using RecordVisitor::record;
    using RecordVisitor::recordList;

    int version() const override { return m_version; }
    void i32(const char* name, int32_t& v) override {
        const auto [j, p] = next(name);
        // intFrom checks the range before the cast, so the cast never truncates.
        v = int32_t(intFrom(j, p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    void u32(const char* name, uint32_t& v) override {
        const auto [j, p] = next(name);
        v = uint32_t(intFrom(j, p, 0, std::numeric_limits<uint32_t>::max()));
    }
    void i16(const char* name, int16_t& v) override {
        const auto [j, p] = next(name);
        v = int16_t(intFrom(j, p, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    }
    void u8(const char* name, uint8_t& v, const EnumNames* names) override {
        const auto [j, p] = next(name);
        // With names the JSON may be a name or a number; without names it must be a number from 0
        // to 255.
        v = names ? enumFrom(j, p, *names) : uint8_t(intFrom(j, p, 0, 255));
    }
    void boolean(const char* name, bool& v) override {
        const auto [j, p] = next(name);
        v = boolFrom(j, p);
    }
    void color(const char* name, TColor& v) override {
        const auto [j, p] = next(name);
        v = colorFrom(j, p);
    }
    void f64(const char* name, double& v) override {
        const auto [j, p] = next(name);
        v = doubleFrom(j, p);
    }
    // A date-time is stored as a double and read exactly like one.
    void dateTime(const char* name, double& v) override { f64(name, v); }
    void string(const char* name, QString& v) override {
        const auto [j, p] = next(name);
        v = stringFrom(j, p);
    }
    void lines(const char* name, QStringList& v) override {
        const auto [j, p] = next(name);
        v = linesFrom(j, p);
    }
    void font(const char* name, TFontData& v) override { record(name, v); }
    void picture(const char* name, TPicture& v) override {
        const auto [j, p] = next(name);
        pictureFrom(j, p, v);
    }
    // Actions are read as a record list of TAuAction; the resize callback clears the old list
    // before sizing it to the JSON array's length.
    void actions(const char* name, TAuActions& v) override {
        int32_t count = 0;
        recordList(
            name, Record<TAuAction>::type, count,
            [&](int n) {
                ClearActionList(v);
                v.resize(size_t(n));
            },
            [&](RecordVisitor& e, int i) { Record<TAuAction>::fields(e, v[size_t(i)]); });
    }
    void bytes(const char* name, QByteArray& v) override {
        const auto [j, p] = next(name);
        v = bytesFrom(j, p);
    }
    // The guard counts this level before any nested reading, and a RecordRefused raised by the
    // sub-block's fields is reported as a failure at this field's path.
    void sub(const char* name, SubBlock& v) override {
        const auto [j, p] = next(name);
        DepthGuard nest(m_depth, p);
        FieldReader r(j, p, v.currentVersion(), false, m_depth);
        try {
            v.fields(r);
        } catch (const RecordRefused& refused) {
            fail(p, refused.message);
        }
        r.finish();
    }
    void listItem(const char* name, TListViewItem& v) override { record(name, v); }
    void menuItem(const char* name, TMenuItemData& v) override { record(name, v); }
    // Elements are read with the parent's version, matching FieldWriter::list, and each reader
    // checks its leftover keys in finish.
    void list(const char* name, int32_t& count, qint64, const std::function<void(int)>& resize,
              const std::function<void(FieldVisitor&, int)>& element) override {
        const auto [j, p] = next(name);
        const QJsonArray items = arrayFrom(j, p);
        DepthGuard nest(m_depth, p);
        count = int32_t(items.size());
        resize(count);
        for (int i = 0; i < count; ++i) {
            // Element paths look like "Items[2]", so failures point at the element.
            FieldReader r(items[i], indexPath(p, i), m_version, true, m_depth);
            element(r, i);
            r.finish();
        }
    }

    void set(const char* name, uint8_t& v, const EnumNames& names) override {
        const auto [j, p] = next(name);
        v = setFrom(j, p, names);
    }
    void menuHint(const char* name, QString& v) override {
        const auto [j, p] = next(name);
        v = hintFrom(j, p);
    }
    // Nesting depth is counted by recordFrom only for record types marked nested.
    void record(const char* name, const RecordType& type, const Fields& fields) override {
        const auto [j, p] = next(name);
        recordFrom(j, p, type, fields, m_depth);
    }
    void recordList(const char* name, const RecordType& type, int32_t& count,
                    const std::function<void(int)>& resize,
                    const std::function<void(RecordVisitor&, int)>& element) override {
        const auto [j, p] = next(name);
        const QJsonArray items = arrayFrom(j, p);
        count = int32_t(items.size());
        resize(count);
        for (int i = 0; i < count; ++i)
            recordFrom(
                items[i], indexPath(p, i), type, [&](RecordVisitor& v) { element(v, i); }, m_depth);
    }
    // Only a name known to kindFromEnumName is accepted; a number is refused by stringFrom.
    void kind(const char* name, uint8_t& kind) override {
        const auto [j, p] = next(name);
        const QString kindName = stringFrom(j, p);
        const int k = kindFromEnumName(kindName);
        if (k < 0) fail(p, QStringLiteral("unknown kind \"%1\"").arg(kindName));
        kind = uint8_t(k);
    }
    // The block's type comes from the kind read earlier and passed in, not from the JSON; a kind
    // without a property block fails.
    void block(const char* name, TAuObject& object, uint8_t kind) override {
        const auto [j, p] = next(name);
        object.ObjectType = TObjectType(kind);
        object.Block = CreateObjectBlock(object.ObjectType);
        if (!object.Block)
            fail(p, QStringLiteral("no property block for %1").arg(kindInfo(object.ObjectType).enumName));
        blockFrom(j, p, *object.Block, m_depth);
    }
    // Existing children are dropped first, so the result holds exactly the JSON array's objects in
    // its order.
    void children(const char* name, TAuObject& object) override {
        const auto [j, p] = next(name);
        const QJsonArray items = arrayFrom(j, p);
        object.Objects.clear();
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto child = NewAuObject();
            recordFrom(items[i], indexPath(p, i), *child, m_depth);
            object.appendChild(std::move(child));
        }
    }
    void mark(const char*) override {}

  private:
    // Opened on first use, so an element holding a bare value never needs to be an object.
    ObjectIn& object() {
        if (!m_in) m_in = &m_own.emplace(m_value, m_path);
        return *m_in;
    }

    // The JSON value of the next field visited, and its path.
    std::pair<QJsonValue, QString> next(const char* name) {
        // The first unnamed field of an element takes the whole value, unless the value is an
        // object with a "#0" key, which means FieldWriter wrote several fields for that element.
        const int call = m_calls++;
        if (m_element && call == 0 && !name &&
            !(m_value.isObject() && m_value.toObject().contains(QStringLiteral("#0")))) {
            m_single = true;
            return {m_value, m_path};
        }
        // One value held the whole element: a second field has nowhere to come from.
        if (m_single) fail(m_path, QStringLiteral("expected an object"));
        ObjectIn& in = object();
        const QString key = name ? QString::fromLatin1(name) : QStringLiteral("#%1").arg(call);
        // take marks the key as read, so finish can report every key no field asked for.
        return {in.take(key), in.path(key)};
    }

    QJsonValue m_value;
    QString m_path;
    int m_version;
    bool m_element;
    int& m_depth;
    int m_calls = 0;
    bool m_single = false;
    std::optional<ObjectIn> m_own;
    ObjectIn* m_in = nullptr;
};

// A menu item hint is shown as its name and actions when it is exactly what
// packing them gives back; any other hint stays text.
QJsonValue hintJson(const QString& hint) {
    // Only a hint containing U+0001 can hold packed actions; any other hint is written as plain
    // text.
    if (!hint.contains(QChar(1))) return hint;
    // Unpacking a hint written by another program may fail; such a hint is
    // then kept as plain text, so the failure shows no box.
    QuietMessageSink quiet;
    TAuActions list;
    QString repacked;
    QString name = GetPackedName(hint);
    // Writing the object form requires an exact round trip: unpacking and repacking must give back
    // the same text, or the hint stays text.
    if (!UnpackActions(hint, list, quiet) || !PackActions(name, list, repacked, quiet) || repacked != hint)
        return hint;
    // Version 0 is used on both sides: hintFrom reads this object with a version-0 reader.
    FieldWriter w(0, false);
    w.string("Name", name);
    w.actions("Actions", list);
    return w.result();
}

QString hintFrom(const QJsonValue& v, const QString& path) {
    if (v.isString()) return v.toString();
    if (!v.isObject()) fail(path, QStringLiteral("expected a string or an object"));
    // Packed actions are read from a stream of their own: their nesting starts afresh.
    int depth = 0;
    FieldReader in(v, path, 0, false, depth);
    QString name;
    in.string("Name", name);
    // U+0001 inside the name would make the packed hint ambiguous when unpacked, so it is refused
    // here rather than packed.
    if (name.contains(QChar(1)))
        fail(keyPath(path, QStringLiteral("Name")), QStringLiteral("a packed name holds U+0001"));
    TAuActions list;
    in.actions("Actions", list);
    in.finish();
    QString hint;
    // The refusal is what the caller hears of a failure.
    QuietMessageSink quiet;
    if (!PackActions(name, list, hint, quiet)) fail(path, QStringLiteral("the actions cannot be packed"));
    return hint;
}

} // namespace

// Example: path "Font.Size" and "expected an integer" give "Font.Size: expected an integer"; with
// an empty path only the message is given.
void fail(const QString& path, const QString& what) {
    throw JsonFailure{path.isEmpty() ? what : path + QStringLiteral(": ") + what};
}

// Example: keyPath("Font", "Size") gives "Font.Size"; at the top level the key stands alone.
QString keyPath(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + u'.' + key;
}

QString indexPath(const QString& path, qsizetype index) {
    return path + QStringLiteral("[%1]").arg(index);
}

// On overflow the counter is put back before failing, so a caught failure leaves the count
// unchanged.
DepthGuard::DepthGuard(int& depth, const QString& path) : m_depth(depth) {
    if (++m_depth > NestingGuard::kMaxDepth) {
        --m_depth;
        fail(path, QStringLiteral("nested too deeply"));
    }
}

ObjectIn::ObjectIn(const QJsonValue& value, QString path) : m_path(std::move(path)) {
    if (!value.isObject()) fail(m_path, QStringLiteral("expected an object"));
    m_object = value.toObject();
}

QJsonValue ObjectIn::take(const QString& key) {
    const auto it = m_object.constFind(key);
    // A missing key fails at once, with the key's full path.
    if (it == m_object.constEnd()) fail(path(key), QStringLiteral("missing"));
    m_taken.insert(key);
    return *it;
}

// Together with take, this makes reading strict: any key in the JSON that no field asked for
// fails.
void ObjectIn::finish() const {
    for (const QString& key : m_object.keys())
        if (!m_taken.contains(key)) fail(path(key), QStringLiteral("unknown key"));
}

QString ObjectIn::string(const QString& key) {
    return stringFrom(take(key), path(key));
}
QByteArray ObjectIn::bytes(const QString& key) {
    return bytesFrom(take(key), path(key));
}
QJsonArray ObjectIn::array(const QString& key) {
    return arrayFrom(take(key), path(key));
}

QJsonValue intJson(qint64 value) {
    return QJsonValue(value);
}

qint64 intFrom(const QJsonValue& v, const QString& path, qint64 min, qint64 max) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::trunc(d)) fail(path, QStringLiteral("expected an integer"));
    if (d < double(min) || d > double(max))
        fail(path, QStringLiteral("expected an integer from %1 to %2").arg(min).arg(max));
    return qint64(d);
}

QJsonValue enumJson(uint8_t value, const EnumNames& names) {
    if (const char* name = nameAt(names, value)) return QString::fromLatin1(name);
    return intJson(value);
}

// Accepts either form enumJson writes: a name or, for a value with no name, its number.
uint8_t enumFrom(const QJsonValue& v, const QString& path, const EnumNames& names) {
    if (v.isDouble()) return uint8_t(intFrom(v, path, 0, 255));
    if (!v.isString()) fail(path, QStringLiteral("expected a name"));
    const int index = indexOfName(names, v.toString());
    if (index < 0) fail(path, unknownName(v.toString()));
    return uint8_t(index);
}

// Example: value 5 with names {"A", "B"} gives ["A", 2], because bit 2 has no name.
QJsonValue setJson(uint8_t value, const EnumNames& names) {
    QJsonArray members;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(value & (1 << bit))) continue;
        if (const char* name = nameAt(names, size_t(bit)))
            members.append(QString::fromLatin1(name));
        else
            members.append(bit);
    }
    return members;
}

uint8_t setFrom(const QJsonValue& v, const QString& path, const EnumNames& names) {
    const QJsonArray members = arrayFrom(v, path);
    uint8_t value = 0;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QJsonValue m = members[i];
        int bit = 0;
        if (m.isString()) {
            bit = indexOfName(names, m.toString());
            if (bit < 0) fail(indexPath(path, i), unknownName(m.toString()));
        } else {
            // Numbered members must be bits 0 to 7 of the byte.
            bit = int(intFrom(m, indexPath(path, i), 0, 7));
        }
        value |= uint8_t(1 << bit);
    }
    return value;
}

// clNone is tested first; a value with a zero top byte is an RGB colour written "#RRGGBB", red
// taken from the low byte. Example: 0x0000FF gives "#FF0000".
QJsonValue colorJson(TColor value) {
    const auto bits = uint32_t(value);
    if (value == clNone) return QStringLiteral("clNone");
    if ((bits & 0xFF000000u) == 0)
        return QStringLiteral("#%1%2%3")
            .arg(bits & 0xFF, 2, 16, QChar(u'0'))
            .arg((bits >> 8) & 0xFF, 2, 16, QChar(u'0'))
            .arg((bits >> 16) & 0xFF, 2, 16, QChar(u'0'))
            .toUpper();
    const uint32_t index = bits & 0x7FFFFFFFu;
    // A system colour whose index has a name is written as that name; the unnamed index 25 and
    // indexes past the table fall through to the raw form.
    if (isSystemColor(value) && index < kSystemColorNames.size() && kSystemColorNames[index])
        return QString::fromLatin1(kSystemColorNames[index]);
    // Raw form: "0x" and eight upper-case digits, which colorFrom reads back unchanged.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(bits, 8, 16, QChar(u'0')).toUpper();
}

TColor colorFrom(const QJsonValue& v, const QString& path) {
    const QString text = v.toString();
    if (text.size() == 7 && text.startsWith(u'#')) {
        // Reverses the byte order colorJson used. Example: "#FF0000" gives rgb 0xFF0000 and the
        // colour 0x0000FF.
        if (const auto rgb = parseHex(QStringView(text).mid(1)))
            return TColor(((*rgb & 0xFF) << 16) | (*rgb & 0xFF00) | (*rgb >> 16));
    } else if (text.size() == 10 && text.startsWith(QStringLiteral("0x"))) {
        if (const auto raw = parseHex(QStringView(text).mid(2))) return TColor(*raw);
    } else if (text == QStringLiteral("clNone")) {
        return clNone;
    } else if (!text.isEmpty()) {
        for (size_t i = 0; i < kSystemColorNames.size(); ++i)
            if (kSystemColorNames[i] && text == QLatin1String(kSystemColorNames[i]))
                return systemColor(int(i));
    }
    fail(path, QStringLiteral("expected a colour"));
}

// JSON numbers cannot hold NaN, infinities or the sign of zero, so these are written as strings
// doubleFrom recognises.
QJsonValue doubleJson(double value) {
    if (std::isnan(value)) {
        const auto bits = std::bit_cast<uint64_t>(value);
        if (bits == kDefaultNaNBits) return QStringLiteral("NaN");
        // Sixteen upper-case digits keep the NaN's full bit pattern, payload included.
        return QStringLiteral("NaN:") + QStringLiteral("%1").arg(bits, 16, 16, QChar(u'0')).toUpper();
    }
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0 && std::signbit(value)) return QStringLiteral("-0");
    return value;
}

double doubleFrom(const QJsonValue& v, const QString& path) {
    if (v.isDouble()) return v.toDouble();
    const QString text = v.toString();
    if (text == QStringLiteral("Infinity")) return std::numeric_limits<double>::infinity();
    if (text == QStringLiteral("-Infinity")) return -std::numeric_limits<double>::infinity();
    if (text == QStringLiteral("-0")) return -0.0;
    if (text == QStringLiteral("NaN")) return std::bit_cast<double>(kDefaultNaNBits);
    // Twenty characters are "NaN:" and sixteen digits, read as two 32-bit halves because parseHex
    // takes at most eight.
    if (text.size() == 20 && text.startsWith(QStringLiteral("NaN:"))) {
        const auto high = parseHex(QStringView(text).mid(4, 8));
        const auto low = parseHex(QStringView(text).mid(12, 8));
        if (high && low) {
            const double d = std::bit_cast<double>((uint64_t(*high) << 32) | *low);
            // Digits that do not form a NaN, such as all zeros, are refused rather than read as an
            // ordinary number.
            if (std::isnan(d)) return d;
        }
    }
    fail(path, QStringLiteral("expected a number"));
}

QString stringFrom(const QJsonValue& v, const QString& path) {
    if (!v.isString()) fail(path, QStringLiteral("expected a string"));
    return v.toString();
}

QJsonValue bytesJson(const QByteArray& value) {
    return QString::fromLatin1(value.toBase64());
}

QByteArray bytesFrom(const QJsonValue& v, const QString& path) {
    if (v.isString()) {
        const QString text = v.toString();
        // Only ASCII is allowed, since toLatin1 would change characters outside Latin-1 and pass
        // Latin-1 letters on as bytes.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        auto decoded =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (ascii && decoded) return *decoded;
    }
    fail(path, QStringLiteral("expected base64 data"));
}

QJsonValue linesJson(const QStringList& value) {
    return QJsonArray::fromStringList(value);
}

QStringList linesFrom(const QJsonValue& v, const QString& path) {
    const QJsonArray items = arrayFrom(v, path);
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString line = stringFrom(items[i], indexPath(path, i));
        // The list is stored as one text: a break inside a line would split it.
        if (line.contains(u'\r') || line.contains(u'\n'))
            fail(indexPath(path, i), QStringLiteral("a line holds a line break"));
        lines << line;
    }
    return lines;
}

QJsonArray arrayFrom(const QJsonValue& v, const QString& path) {
    if (!v.isArray()) fail(path, QStringLiteral("expected an array"));
    return v.toArray();
}

QJsonObject pictureJson(const TPicture& picture) {
    // An empty picture is stored as no class at all, whatever it held.
    const bool empty = picture.isEmpty();
    return QJsonObject{
        {QStringLiteral("class"), empty ? QString() : picture.ClassName},
        {QStringLiteral("data"), bytesJson(empty ? QByteArray() : picture.Data)},
    };
}

void pictureFrom(const QJsonValue& v, const QString& path, TPicture& picture) {
    ObjectIn in(v, path);
    const QString className = in.string(QStringLiteral("class"));
    const QByteArray data = in.bytes(QStringLiteral("data"));
    in.finish();
    // Only two shapes are accepted: no class and no data, or a known class with data.
    if (className.isEmpty() && !data.isEmpty())
        fail(in.path(QStringLiteral("data")), QStringLiteral("picture data without a class"));
    if (!className.isEmpty() && !isKnownGraphicClass(className))
        fail(in.path(QStringLiteral("class")), QStringLiteral("unknown picture class \"%1\"").arg(className));
    if (!className.isEmpty() && data.isEmpty())
        fail(in.path(QStringLiteral("data")), QStringLiteral("a picture of a class needs data"));
    picture.ClassName = className;
    picture.Data = data;
}

// A writer that is not an element always returns an object, so toObject loses nothing.
QJsonObject recordJson(const RecordType& type, const RecordVisitor::Fields& fields) {
    FieldWriter w(type.currentVersion(), false);
    fields(w);
    return w.result().toObject();
}

void recordFrom(const QJsonValue& v, const QString& path, const RecordType& type,
                const RecordVisitor::Fields& fields, int& depth) {
    std::optional<DepthGuard> nest;
    // The depth is counted only for record types marked nested.
    if (type.nested) nest.emplace(depth, path);
    FieldReader r(v, path, type.currentVersion(), false, depth);
    fields(r);
    r.finish();
}

// No finish here: the caller's ObjectIn may still hold keys of its own, so checking for unknown
// keys is left to the caller.
void recordFieldsFrom(ObjectIn& in, const RecordType& type, const RecordVisitor::Fields& fields, int& depth) {
    FieldReader r(in, type.currentVersion(), depth);
    fields(r);
}

QJsonObject blockJson(ObjectBlock& block) {
    // The block's version comes from its kind's table entry, and blockFrom reads it with the same
    // version.
    FieldWriter w(kindInfo(block.kind()).currentVersion, false);
    block.fields(w);
    return w.result().toObject();
}

void blockFrom(const QJsonValue& v, const QString& path, ObjectBlock& block, int& depth) {
    FieldReader r(v, path, kindInfo(block.kind()).currentVersion, false, depth);
    block.fields(r);
    r.finish();
}

} // namespace dovetrel::json
