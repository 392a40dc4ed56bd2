// Patches the version block and the main icon of a copied executable without
// relinking it. Both live in ELF sections of their own (".qmkver",
// ".qmkicon") that are found through the section headers of the file and
// rewritten in place: no length, offset or size in the file changes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

namespace dovetrel {

// Every failure of the operations below: "Resource update error: " and a
// detail; a detail from a failed system call ends in " (errno)".
class ResourceUpdateError final : public std::exception {
  public:
    explicit ResourceUpdateError(const QString& detail);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_message;
    QByteArray m_utf8;
};

// A section of a 64-bit little-endian ELF file: where its bytes lie in the file.
struct ElfSectionRange {
    qint64 offset = 0;
    qint64 size = 0;
};

// Finds a section by name in the ELF executable at `file`.
ElfSectionRange FindElfSection(const QString& file, const char* name);

// Writes `text` over the value of "OriginalFilename".
void BlankOriginalFilename(const QString& exeFile, const QString& text);

// Writes the texts into "CompanyName", "FileDescription" and
// "LegalCopyright", the dotted version (blank-padded to 23 characters) into
// "FileVersion", and the numbers into the fixed file version. The product
// version stays as it is.
void UpdateVersionInfo(const QString& exeFile, const QString& companyName, const QString& fileDescription,
                       uint16_t major, uint16_t minor, uint16_t release, uint16_t build,
                       const QString& legalCopyright);

// Places the icon file `iconFile` (at most 1048576 bytes, every image inside
// the file) in the executable's icon section.
void ReplaceMainIcon(const QString& exeFile, const QString& iconFile);

// The icon file in the executable's icon section; empty when it holds none.
QByteArray ReadMainIcon(const QString& exeFile);

} // namespace dovetrel
