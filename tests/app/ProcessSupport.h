// Runs the built quellmaker (or a copy of it) as a child process, headless,
// with its messages on stderr and its per-user files in a test folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstring>
#include <optional>

namespace dovetrel::test {

struct RunResult {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
    QStringList errLines() const {
        QStringList lines;
        // Qt's own start-up notes are not the program's messages.
        for (const QString& line : err.split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(QStringLiteral("QStandardPaths:"))) lines << line;
        return lines;
    }
};

// Runs the program to completion with the offscreen platform and messages sent to stderr. Both
// XDG_DATA_HOME and the working folder are set to dataHome, so per-user files and relative paths
// land in the test folder. The wait is at most 60 s; on timeout the child is killed and reaped.
// Output is read only after the child ends and is decoded as UTF-8.
inline RunResult runProgram(const QString& program, const QStringList& args, const QString& dataHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DOVETREL_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dataHome);
    process.start(program, args);
    RunResult r;
    // On timeout exitCode stays -1 and crashed is set, so a hung child never reads as a clean exit
    // 0.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        r.crashed = true;
        return r;
    }
    r.crashed = process.exitStatus() != QProcess::NormalExit;
    r.exitCode = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

inline QString quellmakerBinary() {
    return QStringLiteral(QUELLMAKER_BIN);
}

// A copy of the binary under another name, runnable.
inline QString copyBinary(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite an existing file, so a target left by an earlier run is
    // removed first. A failed copy returns an empty path.
    QFile::remove(target);
    if (!QFile::copy(quellmakerBinary(), target)) return {};
    // Adds the owner's execute bit so the copy can be started directly.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    return target;
}

inline QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeWholeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

struct ElfSection {
    qint64 offset = 0;
    qint64 size = 0;
};

// A section of a 64-bit little-endian ELF file, found by name through the
// section headers.
inline std::optional<ElfSection> findElfSection(const QByteArray& elf, const QByteArray& name) {
    // Reads width bytes at offset at into a zeroed 64-bit value, or returns nullopt when they fall
    // outside the buffer.
    auto get = [&](qint64 at, int width) -> std::optional<quint64> {
        if (at < 0 || at + width > elf.size()) return std::nullopt;
        quint64 v = 0;
        std::memcpy(&v, elf.constData() + at, size_t(width));
        return v;
    };
    // Byte 4 is the ELF class (2 means 64-bit) and byte 5 is the data encoding (1 means
    // little-endian).
    if (!elf.startsWith("\x7f"
                        "ELF") ||
        elf.size() < 64 || elf[4] != 2 || elf[5] != 1)
        return std::nullopt;
    // These are the ELF64 header fields e_shoff, e_shentsize, e_shnum and e_shstrndx. All of them
    // lie within the first 64 bytes checked above, so dereferencing these optionals is valid.
    const quint64 shoff = *get(0x28, 8), entsize = *get(0x3A, 2), count = *get(0x3C, 2),
                  strndx = *get(0x3E, 2);
    // Reads sh_offset (0x18) of the section-name string table's header. Each section's name is an
    // offset into that table.
    const auto strtab = get(qint64(shoff + strndx * entsize + 0x18), 8);
    if (!strtab) return std::nullopt;
    for (quint64 i = 0; i < count; ++i) {
        const qint64 header = qint64(shoff + i * entsize);
        // Reads sh_name at 0, sh_offset at 0x18 and sh_size at 0x20 of each header. A header
        // reaching past the buffer ends the search with nullopt instead of skipping to the next
        // one.
        const auto nameAt = get(header, 4), offset = get(header + 0x18, 8), size = get(header + 0x20, 8);
        if (!nameAt || !offset || !size) return std::nullopt;
        const qint64 at = qint64(*strtab + *nameAt);
        // A name offset past the end of the file skips only that section.
        if (at >= elf.size()) continue;
        if (QByteArray(elf.constData() + at) == name) return ElfSection{qint64(*offset), qint64(*size)};
    }
    return std::nullopt;
}

} // namespace dovetrel::test
