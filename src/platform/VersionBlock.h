// The program's version block: the VS_VERSIONINFO tree of a Windows version
// resource, kept byte for byte in the ELF section ".qmkver". The role decision
// reads "OriginalFilename" from the running program's copy in memory; the
// build finds the section in a copied executable and patches its values in
// place, which is why the text values reserve fixed-width slots.
//
// Node layout: wLength, wValueLength, wType (16-bit each), the key in UTF-16
// with its terminator, padding to a 4-byte boundary, the value, padding, then
// the child nodes, each starting on a 4-byte boundary. wLength covers the
// node and its children, not the padding after the last byte. A text value's
// wValueLength counts UTF-16 code units including the terminator; a binary
// value's counts bytes.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dovetrel::version {

inline constexpr uint16_t kBinaryValue = 0;
inline constexpr uint16_t kTextValue = 1;
inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr uint16_t kFixedFileInfoSize = 52;
inline constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";
// US English, Windows Latin 1: the string table the build patches.
inline constexpr std::u16string_view kStringTableKey = u"040904E4";
inline constexpr uint16_t kLanguage = 0x0409;
inline constexpr uint16_t kCodePage = 0x04E4;
// Characters reserved for the values the build rewrites.
inline constexpr std::size_t kTextSlot = 100;
inline constexpr std::size_t kFileVersionSlot = 23;

struct VersionNumber {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t release = 0;
    uint16_t build = 0;
};

struct VersionInfo {
    VersionNumber fileVersion;
    VersionNumber productVersion;
    std::u16string_view companyName;
    std::u16string_view fileDescription;
    std::u16string_view internalName;
    std::u16string_view legalCopyright;
    std::u16string_view originalFilename;
    std::u16string_view productName;
};

// A version block under construction; big enough for any block built here.
struct BlockBuffer {
    std::array<uint8_t, 2048> bytes{};
    std::size_t size = 0;

    constexpr void u16(uint16_t v) {
        bytes[size++] = uint8_t(v & 0xFF);
        bytes[size++] = uint8_t(v >> 8);
    }
    constexpr void u32(uint32_t v) {
        u16(uint16_t(v & 0xFFFF));
        u16(uint16_t(v >> 16));
    }
    constexpr void align() {
        while (size % 4 != 0)
            bytes[size++] = 0;
    }
    constexpr void text(std::u16string_view s) {
        for (char16_t c : s)
            u16(uint16_t(c));
    }
    // Starts a node and returns its offset; endNode() fills in its length.
    constexpr std::size_t beginNode(std::u16string_view key, uint16_t valueLength, uint16_t type) {
        align();
        const std::size_t start = size;
        u16(0);
        u16(valueLength);
        u16(type);
        text(key);
        u16(0);
        align();
        return start;
    }
    constexpr void endNode(std::size_t start) {
        const std::size_t length = size - start;
        bytes[start] = uint8_t(length & 0xFF);
        bytes[start + 1] = uint8_t(length >> 8);
    }
};

// Decimal digits of v.
constexpr std::size_t appendNumber(char16_t* out, unsigned v) {
    char16_t digits[5] = {};
    std::size_t n = 0;
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// "major.minor.release.build"; the longest form has 23 characters.
struct VersionText {
    char16_t chars[kFileVersionSlot] = {};
    std::size_t size = 0;

    constexpr explicit VersionText(VersionNumber v) {
        const unsigned parts[4] = {v.major, v.minor, v.release, v.build};
        for (int i = 0; i < 4; ++i) {
            if (i > 0) chars[size++] = u'.';
            size += appendNumber(chars + size, parts[i]);
        }
    }
    constexpr std::u16string_view view() const { return {chars, size}; }
};

// A string entry whose value holds `slot` characters: the text, blank-padded.
constexpr void stringNode(BlockBuffer& b, std::u16string_view key, std::u16string_view value,
                          std::size_t slot) {
    const std::size_t width = value.size() > slot ? value.size() : slot;
    const std::size_t node = b.beginNode(key, uint16_t(width + 1), kTextValue);
    b.text(value);
    for (std::size_t i = value.size(); i < width; ++i)
        b.u16(u' ');
    b.u16(0);
    b.endNode(node);
}

constexpr BlockBuffer buildVersionBlock(const VersionInfo& info) {
    BlockBuffer b;
    const std::size_t root = b.beginNode(kRootKey, kFixedFileInfoSize, kBinaryValue);
    const VersionNumber f = info.fileVersion;
    const VersionNumber p = info.productVersion;
    b.u32(kFixedFileInfoSignature);
    b.u32(0x00010000);                          // structure version 1.0
    b.u32(uint32_t(f.major) << 16 | f.minor);   // file version, high word
    b.u32(uint32_t(f.release) << 16 | f.build); // file version, low word
    b.u32(uint32_t(p.major) << 16 | p.minor);   // product version, high word
    b.u32(uint32_t(p.release) << 16 | p.build); // product version, low word
    b.u32(0x3F);                                // file flags mask
    b.u32(0);                                   // file flags
    b.u32(0);                                   // operating system: unknown
    b.u32(1);                                   // file type: application
    b.u32(0);                                   // file subtype
    b.u32(0);                                   // file date, high word
    b.u32(0);                                   // file date, low word

    const std::size_t fileInfo = b.beginNode(u"StringFileInfo", 0, kTextValue);
    const std::size_t table = b.beginNode(kStringTableKey, 0, kTextValue);
    stringNode(b, u"CompanyName", info.companyName, kTextSlot);
    stringNode(b, u"FileDescription", info.fileDescription, kTextSlot);
    stringNode(b, u"FileVersion", VersionText(f).view(), kFileVersionSlot);
    stringNode(b, u"InternalName", info.internalName, 0);
    stringNode(b, u"LegalCopyright", info.legalCopyright, kTextSlot);
    stringNode(b, u"OriginalFilename", info.originalFilename, 0);
    stringNode(b, u"ProductName", info.productName, 0);
    stringNode(b, u"ProductVersion", VersionText(p).view(), 0);
    b.endNode(table);
    b.endNode(fileInfo);

    const std::size_t varInfo = b.beginNode(u"VarFileInfo", 0, kTextValue);
    const std::size_t translation = b.beginNode(u"Translation", 4, kBinaryValue);
    b.u16(kLanguage);
    b.u16(kCodePage);
    b.endNode(translation);
    b.endNode(varInfo);

    b.endNode(root);
    return b;
}

template <std::size_t N> constexpr std::array<uint8_t, N> trimBlock(const BlockBuffer& b) {
    std::array<uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = b.bytes[i];
    return out;
}

// One node as found in a block. Offsets count from the block's first byte.
struct VersionNode {
    qsizetype offset = 0;
    qsizetype end = 0; // offset + wLength
    uint16_t valueLength = 0;
    uint16_t type = 0;
    QString key;
    qsizetype valueOffset = 0;
    qsizetype valueSize = 0; // in bytes
    qsizetype childrenOffset = 0;
};

// The node at `offset`, which must lie within [offset, limit); nullopt when
// the bytes there do not form a node.
std::optional<VersionNode> readVersionNode(QByteArrayView block, qsizetype offset, qsizetype limit);

// Walks from the root along a "\"-separated key path (empty: the root itself),
// comparing keys without regard to letter case.
std::optional<VersionNode> findVersionNode(QByteArrayView block, QStringView path);

// The text value at the path, up to its terminator.
std::optional<QString> versionString(QByteArrayView block, QStringView path);

// The running program's own block, as loaded from its ".qmkver" section.
QByteArrayView ownVersionBlock();

// The values of this program's own block.
inline constexpr VersionInfo kProductVersionInfo{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .companyName = u"Velkora",
    .fileDescription = u"Dovetrel visual database application builder",
    .internalName = u"quellmaker",
    .legalCopyright = u"Copyright (C) Velkora",
    .originalFilename = u"quellmaker",
    .productName = u"Dovetrel",
};

} // namespace dovetrel::version
