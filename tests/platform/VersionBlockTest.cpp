/*
 * Checks the version resource block the program builds for itself, laid out in the Windows
 * VS_VERSIONINFO format. ownVersionBlock() must match buildVersionBlock(kProductVersionInfo) byte
 * for byte. The tests read the root header and the fixed file info at fixed offsets, and walk the
 * rest with findVersionNode and versionString using backslash-separated key paths. They also check
 * that the string slots are reserved at fixed sizes, so a rewritten version keeps the block's
 * size. Damaged blocks must make the lookups fail.
 */
#include "platform/VersionBlock.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace dovetrel::version;

namespace {

// Only the first b.size bytes of the buffer belong to the block.
QByteArray bytesOf(const BlockBuffer& b) {
    return QByteArray(reinterpret_cast<const char*>(b.bytes.data()), qsizetype(b.size));
}

// Writes each UTF-16 unit as low byte then high byte, and appends the terminating zero before
// returning.
QByteArray utf16z(const char16_t* text) {
    QByteArray out;
    for (const char16_t* p = text;; ++p) {
        out.append(char(*p & 0xFF)).append(char(*p >> 8));
        if (*p == 0) return out;
    }
}

// Assembles a little-endian 32-bit value from four bytes.
uint32_t u32At(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Built once and shared by all the tests, which copy it before patching.
const QByteArray kOwn = ownVersionBlock().toByteArray();

TEST(VersionBlock, RootAndFixedFileInfoBytes) {
    EXPECT_EQ(kOwn, bytesOf(buildVersionBlock(kProductVersionInfo)));
    // wLength covers the whole block; value: the 52-byte fixed info, binary.
    EXPECT_EQ(uint8_t(kOwn[0]) | uint8_t(kOwn[1]) << 8, kOwn.size());
    // wValueLength is 0x34 (52 bytes) and wType is 0, which marks a binary value.
    EXPECT_EQ(kOwn.mid(2, 4), QByteArray::fromHex("34000000"));
    // "VS_VERSION_INFO" is 15 units plus its terminator, 32 bytes, filling offsets 6 to 37.
    EXPECT_EQ(kOwn.mid(6, 32), utf16z(u"VS_VERSION_INFO"));
    EXPECT_EQ(kOwn.mid(38, 2), QByteArray(2, '\0')); // padding to 40
    // The fixed file info starts with its signature at offset 40, after padding to 4 bytes.
    EXPECT_EQ(u32At(kOwn, 40), 0xFEEF04BDu);
    // The high word holds the major number and the low word the minor number, so 1.0 reads
    // 0x00010000.
    EXPECT_EQ(u32At(kOwn, 48), 0x00010000u); // file version 1.0
    EXPECT_EQ(u32At(kOwn, 52), 0x00000000u); // .0.0
    EXPECT_EQ(u32At(kOwn, 76), 1u);          // an application
    // StringFileInfo follows right after the fixed info at offset 92.
    const auto fileInfo = findVersionNode(kOwn, u"StringFileInfo");
    ASSERT_TRUE(fileInfo);
    // 92 = 40 + 52, the end of the fixed info, already aligned to 4.
    EXPECT_EQ(fileInfo->offset, 92);
    // The StringFileInfo header has a value length of 0 and type 1, a text node.
    EXPECT_EQ(kOwn.mid(94, 4), QByteArray::fromHex("00000100"));
    EXPECT_EQ(kOwn.mid(98, 30), utf16z(u"StringFileInfo"));
}

// valueLength counts UTF-16 units, terminator included: CompanyName is padded to 100 characters,
// so 101. The FileVersion slot holds 23 characters plus the terminator, which is exactly the
// length of "65535.65535.65535.65535".
TEST(VersionBlock, StringEntriesReserveTheSlotsTheBuildRewrites) {
    struct Case {
        const char16_t* key;
        uint16_t valueLength;
        QString value;
    };
    const Case cases[] = {
        {u"CompanyName", 101, QStringLiteral("Velkora").leftJustified(100)},
        {u"FileDescription", 101,
         QStringLiteral("Dovetrel visual database application builder").leftJustified(100)},
        {u"LegalCopyright", 101, QStringLiteral("Copyright (C) Velkora").leftJustified(100)},
        {u"FileVersion", 24, QStringLiteral("1.0.0.0").leftJustified(23)},
        {u"OriginalFilename", 11, QStringLiteral("quellmaker")},
        {u"ProductName", 9, QStringLiteral("Dovetrel")},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString());
        const auto node = findVersionNode(kOwn, QStringLiteral("StringFileInfo\\040904E4\\") + key);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->offset % 4, 0);
        EXPECT_EQ(node->type, kTextValue);
        EXPECT_EQ(node->valueLength, c.valueLength);
        EXPECT_EQ(node->valueOffset % 4, 0);
        // Header, key with terminator and padding, then the value up to the node's end.
        EXPECT_EQ(kOwn.mid(node->offset + 6, 2 * (key.size() + 1)), utf16z(c.key));
        // The value runs to the node's end, with no padding after it.
        EXPECT_EQ(node->end, node->valueOffset + 2 * c.valueLength);
        EXPECT_EQ(kOwn.mid(node->valueOffset, node->valueSize),
                  utf16z(reinterpret_cast<const char16_t*>(c.value.utf16())));
    }
    const auto translation = findVersionNode(kOwn, u"VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->type, kBinaryValue);
    // Two little-endian words, 0x0409 and 0x04E4, matching the "040904E4" table key; the node is
    // the last in the block.
    EXPECT_EQ(kOwn.mid(translation->valueOffset, translation->valueSize), QByteArray::fromHex("0904e404"));
    EXPECT_EQ(translation->end, kOwn.size());
}

TEST(VersionBlock, LargestVersionFillsTheFileVersionSlot) {
    VersionInfo info = kProductVersionInfo;
    info.fileVersion = {65535, 65535, 65535, 65535};
    info.productVersion = {2, 5, 0, 9};
    const QByteArray b = bytesOf(buildVersionBlock(info));
    EXPECT_EQ(versionString(b, u"StringFileInfo\\040904E4\\FileVersion"),
              QStringLiteral("65535.65535.65535.65535"));
    EXPECT_EQ(versionString(b, u"StringFileInfo\\040904E4\\ProductVersion"), QStringLiteral("2.5.0.9"));
    EXPECT_EQ(u32At(b, 48), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(b, 52), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(b, 56), 0x00020005u);
    EXPECT_EQ(u32At(b, 60), 0x00000009u);
    // The slot does not grow with the text: the block keeps its size.
    EXPECT_EQ(b.size(), kOwn.size());
}

TEST(VersionBlock, WalkComparesKeysWithoutCaseAndStopsAtMissingKeys) {
    // Key comparison ignores case at every level of the path.
    EXPECT_EQ(versionString(kOwn, u"stringfileinfo\\040904e4\\ORIGINALFILENAME"),
              QStringLiteral("quellmaker"));
    // An empty path returns the root node at offset 0.
    EXPECT_EQ(findVersionNode(kOwn, u"")->offset, 0);
    // An unknown language table, a missing key and a path continuing below a leaf all fail.
    EXPECT_FALSE(findVersionNode(kOwn, u"StringFileInfo\\040704B0\\OriginalFilename"));
    EXPECT_FALSE(findVersionNode(kOwn, u"StringFileInfo\\040904E4\\Comments"));
    EXPECT_FALSE(findVersionNode(kOwn, u"StringFileInfo\\040904E4\\OriginalFilename\\More"));
    // The translation is binary, not text.
    EXPECT_FALSE(versionString(kOwn, u"VarFileInfo\\Translation"));
}

TEST(VersionBlock, DamagedBlocksAreRefusedWithoutReadingPastThem) {
    const auto original = findVersionNode(kOwn, u"StringFileInfo\\040904E4\\OriginalFilename");
    ASSERT_TRUE(original);
    auto patched = [&](qsizetype at, QByteArray bytes) {
        QByteArray b = kOwn;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const QString path = QStringLiteral("StringFileInfo\\040904E4\\OriginalFilename");
    struct Case {
        const char* what;
        QByteArray block;
    };
    // Cutting one byte leaves wLength past the data. Offset 6 is the root key's first unit. Offset
    // 92 is StringFileInfo's wLength, set to 0 or to 0x7FFF. A value length of 0x40 units (128
    // bytes) overruns the node. A wLength of 10 ends the node after two key units, before the
    // terminator.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"root cut short", kOwn.left(kOwn.size() - 1)},
        {"foreign root key", patched(6, QByteArray("X\0", 2))},
        {"child of length zero", patched(92, QByteArray(2, '\0'))},
        {"child longer than its parent", patched(92, QByteArray("\xff\x7f", 2))},
        {"value past the node", patched(original->offset + 2, QByteArray("\x40\x00", 2))},
        {"key without terminator", patched(original->offset, QByteArray("\x0a\x00", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(versionString(c.block, path));
    }
}

} // namespace
