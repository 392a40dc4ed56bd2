/*
 * Keeps a per-user registry as one JSON object in memory: it is read from the file at construction
 * and written back only by save, so changes are lost without that call. Each root name maps to a
 * node whose "keys" object holds child nodes and whose "values" object holds typed entries, both
 * filed under the lower-cased name, while each entry keeps its own spelling under "name". Reads
 * walk the tree with findKey. Every change goes through updateRoot and updateKey, which copy each
 * level out, let a callback edit the target node and insert the copies back only on success, so a
 * failed change leaves m_roots untouched.
 */
#include "actions/UserRegistry.h"

#include "model/RoleState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>
#include <functional>

namespace dovetrel {

namespace {

// Ordered so that handle minus 0x80000000 is the index; rootName depends on this order.
constexpr std::array<const char*, 7> kRoots = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

const QString kName = QStringLiteral("name");
const QString kKeys = QStringLiteral("keys");
const QString kValues = QStringLiteral("values");
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");

// Empty parts are dropped, so "\Software\\Test\" and "Software\Test" name the same key, and an
// empty key names the root node itself.
QStringList keyParts(const QString& key) {
    return key.split(u'\\', Qt::SkipEmptyParts);
}

// Names are stored under their lower-case form and keep their own spelling inside.
QString slot(const QString& name) {
    return name.toLower();
}

// A missing root gives an empty object, so an empty key path counts as existing for any root text.
std::optional<QJsonObject> findKey(const QJsonObject& roots, const QString& root, const QString& key) {
    QJsonObject node = roots.value(root).toObject();
    for (const QString& part : keyParts(key)) {
        const QJsonValue child = node.value(kKeys).toObject().value(slot(part));
        if (!child.isObject()) return std::nullopt;
        node = child.toObject();
    }
    return node;
}

// Applies `change` to the key at parts[index...] below `node`, creating the
// missing keys on the way when asked to; writes every level back.
bool updateKey(QJsonObject& node, const QStringList& parts, qsizetype index, bool create,
               const std::function<bool(QJsonObject&)>& change) {
    if (index == parts.size()) return change(node);
    QJsonObject keys = node.value(kKeys).toObject();
    const QString name = slot(parts[index]);
    QJsonObject child;
    // An existing child is copied by value; a created one starts with only its own spelling under
    // "name".
    if (keys.contains(name))
        child = keys.value(name).toObject();
    else if (create)
        child.insert(kName, parts[index]);
    else
        return false;
    // Copies are inserted only after the deeper levels succeed, so a missing key, with create
    // false, or a refused edit writes nothing back.
    if (!updateKey(child, parts, index + 1, create, change)) return false;
    keys.insert(name, child);
    node.insert(kKeys, keys);
    return true;
}

bool updateRoot(QJsonObject& roots, const QString& root, const QString& key, bool create,
                const std::function<bool(QJsonObject&)>& change) {
    // Root names are matched exactly, not lower-cased; a root that did not exist is added by a
    // successful change.
    QJsonObject node = roots.value(root).toObject();
    if (!updateKey(node, keyParts(key), 0, create, change)) return false;
    roots.insert(root, node);
    return true;
}

} // namespace

QString UserRegistry::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1String(ProductConstants::LocalDataFolder) + QStringLiteral("/registry.json");
}

std::optional<QString> UserRegistry::rootName(uint32_t handle) {
    // Example: 0x80000002 gives index 2, "HKEY_LOCAL_MACHINE"; 0x7FFFFFFF and 0x80000007 give
    // nothing.
    if (handle < 0x80000000u || handle >= 0x80000000u + kRoots.size()) return std::nullopt;
    return QLatin1String(kRoots[handle - 0x80000000u]);
}

bool UserRegistry::isRootName(const QString& name) {
    for (const char* root : kRoots)
        if (name == QLatin1String(root)) return true;
    return false;
}

UserRegistry::UserRegistry(const QString& file) : m_file(file) {
    QFile in(file);
    // Text that is not a JSON object also leaves m_roots empty, because object() of such a
    // document is empty.
    if (in.open(QIODevice::ReadOnly)) m_roots = QJsonDocument::fromJson(in.readAll()).object();
}

bool UserRegistry::keyExists(const QString& root, const QString& key) const {
    return findKey(m_roots, root, key).has_value();
}

bool UserRegistry::createKey(const QString& root, const QString& key) {
    // Always true: with create set no level can fail, and an existing key is written back
    // unchanged.
    return updateRoot(m_roots, root, key, true, [](QJsonObject&) { return true; });
}

bool UserRegistry::deleteKey(const QString& root, const QString& key) {
    QStringList parts = keyParts(key);
    // An empty path would name the root itself, which is not deleted.
    if (parts.isEmpty()) return false;
    const QString last = slot(parts.takeLast());
    // The parent must exist; removing the child's entry drops its whole subtree and values.
    // Example: "\Software\Test" edits Software and removes slot "test".
    return updateRoot(m_roots, root, parts.join(u'\\'), false, [&](QJsonObject& parent) {
        QJsonObject keys = parent.value(kKeys).toObject();
        if (!keys.contains(last)) return false;
        keys.remove(last);
        parent.insert(kKeys, keys);
        return true;
    });
}

std::optional<RegistryValue> UserRegistry::value(const QString& root, const QString& key,
                                                 const QString& name) const {
    const std::optional<QJsonObject> node = findKey(m_roots, root, key);
    if (!node) return std::nullopt;
    const QJsonValue stored = node->value(kValues).toObject().value(slot(name));
    if (!stored.isObject()) return std::nullopt;
    const QJsonObject v = stored.toObject();
    RegistryValue out;
    // Any other type text, or none, reads as a string.
    const QString type = v.value(kType).toString();
    if (type == QLatin1String("integer")) {
        out.type = RegistryValue::Integer;
        out.integer = int32_t(v.value(kData).toInteger());
    } else if (type == QLatin1String("binary")) {
        out.type = RegistryValue::Binary;
        // Binary data is stored as hex text; fromHex skips characters that are not hex digits.
        out.bytes = QByteArray::fromHex(v.value(kData).toString().toLatin1());
    } else {
        out.type = RegistryValue::String;
        out.text = v.value(kData).toString();
    }
    return out;
}

bool UserRegistry::setValue(const QString& root, const QString& key, const QString& name,
                            const RegistryValue& value) {
    QJsonObject stored{{kName, name}};
    switch (value.type) {
    case RegistryValue::String:
        stored.insert(kType, QStringLiteral("string"));
        stored.insert(kData, value.text);
        break;
    case RegistryValue::Integer:
        stored.insert(kType, QStringLiteral("integer"));
        stored.insert(kData, value.integer);
        break;
    case RegistryValue::Binary:
        stored.insert(kType, QStringLiteral("binary"));
        stored.insert(kData, QString::fromLatin1(value.bytes.toHex()));
        break;
    }
    // A missing key makes the call fail; a value with the same slot is replaced, whatever its
    // casing.
    return updateRoot(m_roots, root, key, false, [&](QJsonObject& node) {
        QJsonObject values = node.value(kValues).toObject();
        values.insert(slot(name), stored);
        node.insert(kValues, values);
        return true;
    });
}

bool UserRegistry::deleteValue(const QString& root, const QString& key, const QString& name) {
    return updateRoot(m_roots, root, key, false, [&](QJsonObject& node) {
        QJsonObject values = node.value(kValues).toObject();
        if (!values.contains(slot(name))) return false;
        values.remove(slot(name));
        node.insert(kValues, values);
        return true;
    });
}

bool UserRegistry::save() const {
    // The folder is created first so QSaveFile can open; commit replaces the file only after all
    // bytes are written.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile out(m_file);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(m_roots).toJson()) >= 0 && out.commit();
}

} // namespace dovetrel
