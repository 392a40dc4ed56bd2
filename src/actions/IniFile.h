// Ini files with the rules of the platform's profile functions: section and
// key names compare without regard to letter case, blanks around names and
// values are ignored, a value in matching quotes loses them, lines that
// start with ";" are comments, and the first of repeated sections or keys
// is the one that counts. Writing keeps every other line as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace dovetrel {

class IniFile {
  public:
    // Reads the file; a file that does not exist reads as empty.
    explicit IniFile(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;

    // Readings with a default for a missing key or, for numbers, booleans
    // and date-times, for text that does not convert.
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    int32_t readInteger(const QString& section, const QString& key, int32_t fallback) const;
    double readFloat(const QString& section, const QString& key, double fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    double readDateTime(const QString& section, const QString& key, double fallback) const;

    // Writings go to the file at once; a file that cannot be written raises ActionError.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int32_t value);
    void writeFloat(const QString& section, const QString& key, double value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDateTime(const QString& section, const QString& key, double value);

  private:
    // The line range of the first section of that name: [header, end).
    std::optional<std::pair<qsizetype, qsizetype>> findSection(const QString& section) const;
    qsizetype findKey(qsizetype begin, qsizetype end, const QString& key) const;
    void save() const;

    QString m_path;
    QStringList m_lines;
    QString m_lineBreak = QStringLiteral("\n");
};

} // namespace dovetrel
