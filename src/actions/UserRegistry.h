// The registry of this system: a per-user store of keys and typed values in
// one file under the user's config folder. It keeps the platform registry's
// root keys and value types, and its rules: key and value names compare
// without regard to letter case, a value lives in a key that exists, and
// deleting a key deletes everything below it.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace dovetrel {

struct RegistryValue {
    enum Type { String, Integer, Binary };
    Type type = String;
    QString text;
    int32_t integer = 0;
    QByteArray bytes;
};

class UserRegistry {
  public:
    // "<config folder>/Velkora/Quellmaker/registry.json".
    static QString defaultFile();
    // The root of a key handle (0x80000000 "HKEY_CLASSES_ROOT" to
    // 0x80000006 "HKEY_DYN_DATA"), or nothing.
    static std::optional<QString> rootName(uint32_t handle);
    static bool isRootName(const QString& name);

    // Reads the store; a missing or unreadable file is an empty store.
    explicit UserRegistry(const QString& file = defaultFile());

    // Keys are "\"-separated paths below a root ("\Software\Test").
    bool keyExists(const QString& root, const QString& key) const;
    // Creates the key with its missing parents.
    bool createKey(const QString& root, const QString& key);
    bool deleteKey(const QString& root, const QString& key);

    // Values of existing keys; setting fails when the key does not exist.
    std::optional<RegistryValue> value(const QString& root, const QString& key, const QString& name) const;
    bool setValue(const QString& root, const QString& key, const QString& name, const RegistryValue& value);
    bool deleteValue(const QString& root, const QString& key, const QString& name);

    // Writes the store in place of the file; false when that fails.
    bool save() const;

  private:
    QString m_file;
    QJsonObject m_roots;
};

} // namespace dovetrel
