/*
 * Finds named sections of a 64-bit little-endian ELF executable and rewrites the version block and
 * the icon section in place. ExeFile wraps one open descriptor whose positioned reads and writes
 * either finish completely or throw. findSection checks the header, reads the section header table
 * and the name table, and returns the byte range of the named section. Version patches read the
 * whole block, edit it in memory through findVersionNode, then write it back at the same offset.
 * The icon section is rebuilt as a length, the icon bytes and zero fill. Every failure throws
 * ResourceUpdateError.
 */
#include "build/ResourceUpdate.h"

#include "platform/IconSection.h"
#include "platform/VersionBlock.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dovetrel {

// The UTF-8 copy is kept as a member, so the pointer that what() returns stays valid as long as
// the exception object exists.
ResourceUpdateError::ResourceUpdateError(const QString& detail)
    : m_message(QStringLiteral("Resource update error: ") + detail), m_utf8(m_message.toUtf8()) {}

namespace {

[[noreturn]] void fail(const char* detail) {
    throw ResourceUpdateError(QLatin1String(detail));
}

// Like fail, this always throws. The error number is added in parentheses: detail "Can't open file
// (1)" with error 5 gives "Can't open file (1) (5)".
[[noreturn]] void failWithErrno(const char* detail, int error) {
    throw ResourceUpdateError(QStringLiteral("%1 (%2)").arg(QLatin1String(detail)).arg(error));
}

constexpr char kVersionSectionName[] = ".qmkver";

// ELF64 header and section header fields used here.
constexpr qint64 kElfHeaderSize = 64;
constexpr qint64 kSectionHeaderSize = 64;
constexpr uint8_t kElfClass64 = 2;
constexpr uint8_t kElfLittleEndian = 1;
constexpr uint8_t kElfCurrentVersion = 1;
constexpr uint16_t kElfExecutable = 2;
constexpr uint16_t kElfSharedObject = 3; // position-independent executables
// A section of this type takes no bytes in the file, so its offset and size point at nothing that
// could be read or patched.
constexpr uint32_t kSectionNoBits = 8;

// Reads `width` bytes at `at` as a little-endian unsigned number, building it from the highest
// byte down: bytes 34 12 with width 2 give 0x1234. The caller must keep at + width inside b.
uint64_t le(const QByteArray& b, qint64 at, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

void putLe16(QByteArray& b, qint64 at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The low half is written first, as little-endian order needs: 0x00010002 becomes bytes 02 00 01
// 00.
void putLe32(QByteArray& b, qint64 at, uint32_t v) {
    putLe16(b, at, uint16_t(v & 0xFFFF));
    putLe16(b, at + 2, uint16_t(v >> 16));
}

// An executable opened for the duration of one operation.
class ExeFile {
  public:
    // Opens the absolute path in the local 8-bit encoding and records the size once. A failed open
    // throws with the caller's detail; a failed fstat throws with its own detail.
    ExeFile(const QString& path, int flags, const char* openFailed) {
        m_fd = ::open(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), flags | O_CLOEXEC);
        if (m_fd < 0) failWithErrno(openFailed, errno);
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) failWithErrno("Can't read file (1)", errno);
        m_size = qint64(st.st_size);
    }
    ~ExeFile() { ::close(m_fd); }
    ExeFile(const ExeFile&) = delete;
    ExeFile& operator=(const ExeFile&) = delete;

    qint64 size() const { return m_size; }

    QByteArray readAt(qint64 offset, qint64 count) const {
        QByteArray out(count, Qt::Uninitialized);
        qint64 done = 0;
        // pread may return fewer bytes than asked, so this loops. EINTR is retried, and a zero
        // return (end of file before count bytes) throws, so a returned array always holds count
        // bytes.
        while (done < count) {
            const ssize_t got = ::pread(m_fd, out.data() + done, size_t(count - done), off_t(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failWithErrno("Can't read file (1)", errno);
            if (got == 0) fail("Can't read file (2)");
            done += got;
        }
        return out;
    }

    void writeAt(qint64 offset, const QByteArray& data) const {
        qint64 done = 0;
        // This is the same loop for pwrite. A write of zero bytes throws rather than looping
        // forever.
        while (done < data.size()) {
            const ssize_t put =
                ::pwrite(m_fd, data.constData() + done, size_t(data.size() - done), off_t(offset + done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) failWithErrno("Can't write file (1)", errno);
            if (put == 0) fail("Can't write file (2)");
            done += put;
        }
    }

  private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// Whether [offset, offset + size) lies inside a file of fileSize bytes.
bool insideFile(uint64_t offset, uint64_t size, qint64 fileSize) {
    // offset is tested first so that fileSize - offset cannot wrap. For example, fileSize 100,
    // offset 90 and size 20 fail because 20 > 10.
    return offset <= uint64_t(fileSize) && size <= uint64_t(fileSize) - offset;
}

ElfSectionRange findSection(const ExeFile& file, const char* name) {
    if (file.size() < 4) fail("File isn't an ELF file (1)");
    // Reading at most 64 bytes keeps a short file away from readAt's end-of-file failure. The size
    // check after the magic then refuses a truncated header.
    const QByteArray head = file.readAt(0, std::min(file.size(), kElfHeaderSize));
    if (!head.startsWith("\x7F"
                         "ELF"))
        fail("File isn't an ELF file (1)");
    if (head.size() < kElfHeaderSize || uint8_t(head[4]) != kElfClass64 ||
        uint8_t(head[5]) != kElfLittleEndian || uint8_t(head[6]) != kElfCurrentVersion)
        fail("File isn't an ELF executable (1)");
    // Header fields read here: e_type at 0x10, e_shoff at 0x28, e_ehsize at 0x34, e_shentsize at
    // 0x3A, e_shnum at 0x3C, e_shstrndx at 0x3E. In a section header, sh_name is at 0, sh_type at
    // 4, sh_offset at 0x18 and sh_size at 0x20.
    const uint64_t type = le(head, 0x10, 2);
    if (type != kElfExecutable && type != kElfSharedObject) fail("File isn't an ELF executable (2)");
    // Entry sizes other than 64 would make the fixed field offsets used below wrong, so such files
    // are refused.
    if (le(head, 0x34, 2) != uint64_t(kElfHeaderSize) || le(head, 0x3A, 2) != uint64_t(kSectionHeaderSize))
        fail("File isn't an ELF executable (3)");

    const uint64_t tableOffset = le(head, 0x28, 8);
    const uint64_t count = le(head, 0x3C, 2);
    const uint64_t namesIndex = le(head, 0x3E, 2);
    if (tableOffset == 0 || count == 0) fail("No sections (1)");
    // count comes from a 16-bit field, so count * 64 cannot overflow; 30 headers, for example,
    // span 1920 bytes.
    if (!insideFile(tableOffset, count * kSectionHeaderSize, file.size()) || namesIndex >= count)
        fail("No sections (2)");
    const QByteArray table = file.readAt(qint64(tableOffset), qint64(count * kSectionHeaderSize));
    const qint64 namesHeader = qint64(namesIndex) * kSectionHeaderSize;
    const uint64_t namesOffset = le(table, namesHeader + 0x18, 8);
    const uint64_t namesSize = le(table, namesHeader + 0x20, 8);
    if (le(table, namesHeader + 4, 4) == kSectionNoBits || !insideFile(namesOffset, namesSize, file.size()))
        fail("No sections (2)");
    const QByteArray names = file.readAt(qint64(namesOffset), qint64(namesSize));

    const QByteArrayView wanted(name);
    for (uint64_t i = 0; i < count; ++i) {
        const qint64 header = qint64(i) * kSectionHeaderSize;
        const uint64_t nameAt = le(table, header, 4);
        // A name offset past the name table, or a name with no terminator inside it, is skipped
        // rather than failing the whole search. The first exact match wins.
        if (nameAt >= uint64_t(names.size())) continue;
        const char* start = names.constData() + nameAt;
        const void* end = std::memchr(start, 0, size_t(uint64_t(names.size()) - nameAt));
        if (!end || QByteArrayView(start, static_cast<const char*>(end)) != wanted) continue;
        const uint64_t offset = le(table, header + 0x18, 8);
        const uint64_t size = le(table, header + 0x20, 8);
        if (le(table, header + 4, 4) == kSectionNoBits) fail("Invalid section (1)");
        if (!insideFile(offset, size, file.size())) fail("Invalid section (2)");
        return ElfSectionRange{qint64(offset), qint64(size)};
    }
    fail("Can't find section (1)");
}

// Writes `text` into the value of a string entry of the US English table,
// at most as many characters as the value holds up to its terminator. No
// terminator is written: characters of the old value past the new text stay,
// and nothing changes length.
void writeVersionString(QByteArray& block, QStringView key, QStringView text) {
    // Only the US English table, 040904e4, is searched.
    const QString path = QStringLiteral("StringFileInfo\\040904e4\\") + key.toString();
    const std::optional<version::VersionNode> node = version::findVersionNode(block, path);
    if (!node || node->type != version::kTextValue) fail("Unexpected version resource format (1)");
    // capacity counts UTF-16 units up to the first zero or the end of the value. A value "Acme"
    // plus its terminator in 10 bytes gives 4, so "Example" is written as "Exam".
    qsizetype capacity = 0;
    while (capacity < node->valueSize / 2 && le(block, node->valueOffset + 2 * capacity, 2) != 0)
        ++capacity;
    qsizetype n = std::min(text.size(), capacity);
    // A cut text must not end in half a surrogate pair.
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate()) --n;
    for (qsizetype i = 0; i < n; ++i)
        putLe16(block, node->valueOffset + 2 * i, text[i].unicode());
}

// Reads the whole version block, lets `patch` change it in memory and only
// then writes it back over itself.
template <class F> void patchVersionBlock(const QString& exeFile, F&& patch) {
    // Read and write; an executable that is running cannot be opened so
    // (ETXTBSY), which is the caller's cue to retry.
    const ExeFile file(exeFile, O_RDWR, "Can't open file (1)");
    // findSection or `patch` may throw, and the file then stays unchanged, because the only write
    // is this function's last step.
    const ElfSectionRange section = findSection(file, kVersionSectionName);
    QByteArray block = file.readAt(section.offset, section.size);
    patch(block);
    file.writeAt(section.offset, block);
}

} // namespace

ElfSectionRange FindElfSection(const QString& file, const char* name) {
    // The temporary ExeFile lives until the end of the full expression, so its descriptor stays
    // open for the whole search.
    return findSection(ExeFile(file, O_RDONLY, "Can't open file (1)"), name);
}

void BlankOriginalFilename(const QString& exeFile, const QString& text) {
    patchVersionBlock(exeFile,
                      [&](QByteArray& block) { writeVersionString(block, u"OriginalFilename", text); });
}

void UpdateVersionInfo(const QString& exeFile, const QString& companyName, const QString& fileDescription,
                       uint16_t major, uint16_t minor, uint16_t release, uint16_t build,
                       const QString& legalCopyright) {
    const QString versionText = QStringLiteral("%1.%2.%3.%4")
                                    .arg(major)
                                    .arg(minor)
                                    .arg(release)
                                    .arg(build)
                                    .leftJustified(qsizetype(version::kFileVersionSlot));
    patchVersionBlock(exeFile, [&](QByteArray& block) {
        writeVersionString(block, u"CompanyName", companyName);
        writeVersionString(block, u"FileDescription", fileDescription);
        writeVersionString(block, u"FileVersion", versionText);
        writeVersionString(block, u"LegalCopyright", legalCopyright);
        // The empty path finds the root node, whose value is the fixed file info. Its size and
        // signature are checked before the numbers are stored. Every edit so far is in memory
        // only, so a failed check leaves even the strings unwritten.
        const std::optional<version::VersionNode> root = version::findVersionNode(block, u"");
        if (!root || root->valueSize < version::kFixedFileInfoSize)
            fail("Unexpected version resource format (2)");
        if (le(block, root->valueOffset, 4) != version::kFixedFileInfoSignature)
            fail("Unexpected version resource format (3)");
        putLe32(block, root->valueOffset + 8, uint32_t(major) << 16 | minor);
        putLe32(block, root->valueOffset + 12, uint32_t(release) << 16 | build);
    });
}

void ReplaceMainIcon(const QString& exeFile, const QString& iconFile) {
    QByteArray icon;
    {
        // The icon is read in its own scope, so its descriptor is closed before the executable is
        // opened. The size limit is checked before any icon bytes are read.
        const ExeFile file(iconFile, O_RDONLY, "Can't open icon file (1)");
        if (file.size() > kMaxIconFileSize) fail("Icon file is too large");
        icon = file.readAt(0, file.size());
    }
    if (!isValidIconFile(icon)) fail("Icon file is invalid");
    const ExeFile file(exeFile, O_RDWR, "Can't open file (1)");
    const ElfSectionRange section = findSection(file, kIconSectionName);
    // The section holds a 4-byte little-endian length, then the icon bytes, then zeros. A
    // 1000-byte icon in a 4096-byte section fills bytes 4 to 1003 and zeroes the other 3092.
    if (section.size < 4 + icon.size()) fail("Icon section is too small (1)");
    // The whole section is rewritten, so no tail of an earlier, larger icon
    // stays behind the new one.
    QByteArray bytes(section.size, '\0');
    putLe32(bytes, 0, uint32_t(icon.size()));
    std::memcpy(bytes.data() + 4, icon.constData(), size_t(icon.size()));
    file.writeAt(section.offset, bytes);
}

QByteArray ReadMainIcon(const QString& exeFile) {
    const ExeFile file(exeFile, O_RDONLY, "Can't open file (1)");
    const ElfSectionRange section = findSection(file, kIconSectionName);
    // The whole section is read, and iconFileInSection picks the stored icon file out of it.
    return iconFileInSection(file.readAt(section.offset, section.size)).toByteArray();
}

} // namespace dovetrel
