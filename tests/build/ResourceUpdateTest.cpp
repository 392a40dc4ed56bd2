// Patching the version block and the icon of an executable in place, on
// small ELF files whose every checked field can be broken.
#include "build/ResourceUpdate.h"
#include "app/ProcessSupport.h"
#include "build/ElfFixture.h"
#include "build/IconFixture.h"
#include "platform/IconSection.h"
#include "platform/VersionBlock.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

const QString kStrings = QStringLiteral("StringFileInfo\\040904E4\\");

QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const ResourceUpdateError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

QByteArray utf16(QStringView text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

uint32_t u32At(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

class ResourceUpdateTest : public ::testing::Test {
  protected:
    QString exe() const { return dir.filePath(QStringLiteral("app")); }
    void write(const FakeElf& elf) { ASSERT_TRUE(writeWholeFile(exe(), elf.bytes)); }
    QByteArray block() const {
        return readWholeFile(exe()).mid(elf.versionOffset, version::ownVersionBlock().size());
    }
    QString text(const char* key) const {
        return version::versionString(block(), kStrings + QLatin1String(key)).value_or(QStringLiteral("?"));
    }
    void updateVersion(const QString& company, const QString& description, const QString& copyright) const {
        UpdateVersionInfo(exe(), company, description, 2, 3, 4, 65535, copyright);
    }

    QTemporaryDir dir;
    FakeElf elf = makeElf(version::ownVersionBlock().toByteArray(), kIconSectionSize);
};

TEST_F(ResourceUpdateTest, FilesThatAreNotSuchElfExecutablesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(FakeElf&)> damage;
        const char* detail;
    };
    const Case cases[] = {
        {"a Windows executable", [](FakeElf& e) { e.bytes = QByteArray("MZ").append(QByteArray(200, '\0')); },
         "File isn't an ELF file (1)"},
        {"empty", [](FakeElf& e) { e.bytes.clear(); }, "File isn't an ELF file (1)"},
        {"32-bit", [](FakeElf& e) { e.put(4, 1, 1); }, "File isn't an ELF executable (1)"},
        {"big-endian", [](FakeElf& e) { e.put(5, 2, 1); }, "File isn't an ELF executable (1)"},
        {"cut inside the header", [](FakeElf& e) { e.bytes.truncate(40); },
         "File isn't an ELF executable (1)"},
        {"an object file", [](FakeElf& e) { e.put(0x10, 1, 2); }, "File isn't an ELF executable (2)"},
        {"odd section header size", [](FakeElf& e) { e.put(0x3A, 40, 2); },
         "File isn't an ELF executable (3)"},
        {"no section table", [](FakeElf& e) { e.put(0x28, 0, 8); }, "No sections (1)"},
        {"no sections", [](FakeElf& e) { e.put(0x3C, 0, 2); }, "No sections (1)"},
        {"table past the end", [](FakeElf& e) { e.put(0x3C, 40, 2); }, "No sections (2)"},
        {"no name table", [](FakeElf& e) { e.put(0x3E, 7, 2); }, "No sections (2)"},
        {"name table past the end",
         [](FakeElf& e) { e.put(e.sectionHeader(FakeElf::kNames) + 0x20, quint64(1) << 40, 8); },
         "No sections (2)"},
        {"section renamed", [](FakeElf& e) { e.bytes[e.namesOffset + 7] = 'X'; }, "Can't find section (1)"},
        {"section without file bytes",
         [](FakeElf& e) { e.put(e.sectionHeader(FakeElf::kVersion) + 4, 8, 4); }, "Invalid section (1)"},
        {"section past the end",
         [](FakeElf& e) { e.put(e.sectionHeader(FakeElf::kVersion) + 0x18, quint64(e.bytes.size()) - 8, 8); },
         "Invalid section (2)"},
        {"section size overflowing",
         [](FakeElf& e) { e.put(e.sectionHeader(FakeElf::kVersion) + 0x20, ~0ull, 8); },
         "Invalid section (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeElf damaged = elf;
        c.damage(damaged);
        write(damaged);
        EXPECT_EQ(errorOf([&] { BlankOriginalFilename(exe(), QStringLiteral("          ")); }),
                  QStringLiteral("Resource update error: ") + QLatin1String(c.detail));
        EXPECT_EQ(readWholeFile(exe()), damaged.bytes);
    }
    EXPECT_EQ(errorOf([&] { BlankOriginalFilename(dir.filePath(QStringLiteral("none")), QString()); }),
              QStringLiteral("Resource update error: Can't open file (1) (2)"));
}

TEST_F(ResourceUpdateTest, VersionTextsAreWrittenIntoTheirSlotsWithoutChangingAnyLength) {
    write(elf);
    const QByteArray before = block();
    const QString description = QStringLiteral("d").repeated(120);
    // A pair of surrogates that would straddle the slot's end is left out whole.
    const QString copyright = QStringLiteral("c").repeated(99) + QStringLiteral("\U0001F600");
    updateVersion(QStringLiteral("ACME"), description, copyright);

    // A shorter text leaves the old value's tail in place; a longer one is cut
    // at the slot; the terminators stay.
    EXPECT_EQ(text("CompanyName"), QStringLiteral("ACMEora").leftJustified(100));
    EXPECT_EQ(text("FileDescription"), description.left(100));
    EXPECT_EQ(text("LegalCopyright"), QStringLiteral("c").repeated(99) + u' ');
    EXPECT_EQ(text("FileVersion"), QStringLiteral("2.3.4.65535").leftJustified(23));
    EXPECT_EQ(text("OriginalFilename"), QStringLiteral("quellmaker"));

    const QByteArray after = block();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(readWholeFile(exe()).size(), elf.bytes.size());
    for (const char* key : {"CompanyName", "FileDescription", "FileVersion", "LegalCopyright"}) {
        const auto was = version::findVersionNode(before, kStrings + QLatin1String(key));
        const auto now = version::findVersionNode(after, kStrings + QLatin1String(key));
        ASSERT_TRUE(was && now) << key;
        EXPECT_EQ(now->end, was->end) << key;
        EXPECT_EQ(now->valueSize, was->valueSize) << key;
    }
    // Fixed info: file version words set, product version kept.
    EXPECT_EQ(u32At(after, 48), 0x00020003u);
    EXPECT_EQ(u32At(after, 52), 0x0004FFFFu);
    EXPECT_EQ(after.mid(56, 8), before.mid(56, 8));
    // Nothing outside the section moved.
    const QByteArray file = readWholeFile(exe());
    EXPECT_EQ(file.left(elf.versionOffset), elf.bytes.left(elf.versionOffset));
    const qint64 end = elf.versionOffset + before.size();
    EXPECT_EQ(file.mid(end), elf.bytes.mid(end));

    // Once more with shorter texts: the longer ones' tails stay.
    updateVersion(QStringLiteral("B"), QStringLiteral("Short"), QStringLiteral("C"));
    EXPECT_EQ(text("CompanyName"), QStringLiteral("BCMEora").leftJustified(100));
    EXPECT_EQ(text("FileDescription"), QStringLiteral("Short") + description.left(95));
}

TEST_F(ResourceUpdateTest, KeysAreFoundInAnyLetterCase) {
    QByteArray own = version::ownVersionBlock().toByteArray();
    // Same lengths, other cases: "stringfileinfo", "ORIGINALFILENAME".
    const auto relabel = [&](QStringView from, QStringView to) {
        const qsizetype at = own.indexOf(utf16(from));
        ASSERT_GE(at, 0);
        own.replace(at, 2 * to.size(), utf16(to));
    };
    relabel(u"StringFileInfo", u"stringfileinfo");
    relabel(u"OriginalFilename", u"ORIGINALFILENAME");
    elf = makeElf(own, kIconSectionSize);
    write(elf);
    BlankOriginalFilename(exe(), QStringLiteral("          "));
    EXPECT_EQ(version::versionString(block(), u"StringFileInfo\\040904e4\\originalfilename"),
              QStringLiteral("          "));
}

TEST_F(ResourceUpdateTest, UnexpectedVersionBlocksAreRefusedBeforeAnythingIsWritten) {
    using namespace version;
    // A block whose string table is complete but whose root has no fixed info.
    BlockBuffer b;
    const std::size_t root = b.beginNode(kRootKey, 0, kBinaryValue);
    const std::size_t fileInfo = b.beginNode(u"StringFileInfo", 0, kTextValue);
    const std::size_t table = b.beginNode(kStringTableKey, 0, kTextValue);
    for (const char16_t* key : {u"CompanyName", u"FileDescription", u"LegalCopyright"})
        stringNode(b, key, u"", kTextSlot);
    stringNode(b, u"FileVersion", u"", kFileVersionSlot);
    b.endNode(table);
    b.endNode(fileInfo);
    b.endNode(root);
    const QByteArray noFixedInfo(reinterpret_cast<const char*>(b.bytes.data()), qsizetype(b.size));

    QByteArray badSignature = ownVersionBlock().toByteArray();
    badSignature[40] = char(0xBE);
    QByteArray noOriginalFilename = ownVersionBlock().toByteArray();
    noOriginalFilename[noOriginalFilename.indexOf(utf16(u"OriginalFilename"))] = 'X';

    struct Case {
        const char* name;
        QByteArray block;
        bool blank;
        const char* detail;
    };
    const Case cases[] = {
        {"no such key", noOriginalFilename, true, "Unexpected version resource format (1)"},
        {"no fixed info", noFixedInfo, false, "Unexpected version resource format (2)"},
        {"wrong signature", badSignature, false, "Unexpected version resource format (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elf = makeElf(c.block, kIconSectionSize);
        write(elf);
        const QString error = errorOf([&] {
            if (c.blank)
                BlankOriginalFilename(exe(), QStringLiteral("          "));
            else
                updateVersion(QStringLiteral("ACME"), QStringLiteral("Tool"), QStringLiteral("(c)"));
        });
        EXPECT_EQ(error, QStringLiteral("Resource update error: ") + QLatin1String(c.detail));
        EXPECT_EQ(readWholeFile(exe()), elf.bytes);
    }
}

TEST_F(ResourceUpdateTest, IconFilesAreCheckedAsTheBuildTakesThem) {
    struct Case {
        const char* name;
        QByteArray icon;
        const char* detail; // nullptr: accepted
    };
    const qsizetype max = kMaxIconFileSize;
    const Case cases[] = {
        {"exactly the largest size", iconOfSize(max, {{quint32(max - 22), 22}}), nullptr},
        {"one byte more", iconOfSize(max + 1, {{quint32(max + 1 - 22), 22}}), "Icon file is too large"},
        {"an image one byte past the end", iconOfSize(100, {{79, 22}}), "Icon file is invalid"},
        {"an image ending at the end", iconOfSize(100, {{10, 6 + 32}, {52, 48}}), nullptr},
        {"no entries", iconOfSize(6, {}), nullptr},
        {"shorter than a header", QByteArray(5, '\0'), "Icon file is invalid"},
        {"entries cut off", iconOfSize(30, {{0, 0}, {0, 0}}).left(30), "Icon file is invalid"},
        {"a range that wraps around", iconOfSize(40, {{0xFFFFFFFF, 0xFFFFFFFF}}), "Icon file is invalid"},
        {"an executable", QByteArray("MZ").append(iconOfSize(40, {}).mid(2)), "Icon file is invalid"},
    };
    const QString iconFile = dir.filePath(QStringLiteral("icon.ico"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(elf);
        ASSERT_TRUE(writeWholeFile(iconFile, c.icon));
        const QString error = errorOf([&] { ReplaceMainIcon(exe(), iconFile); });
        if (c.detail) {
            EXPECT_EQ(error, QStringLiteral("Resource update error: ") + QLatin1String(c.detail));
            EXPECT_EQ(readWholeFile(exe()), elf.bytes);
            continue;
        }
        EXPECT_EQ(error, QStringLiteral("(no error)"));
        const QByteArray section = readWholeFile(exe()).mid(elf.iconOffset, kIconSectionSize);
        EXPECT_EQ(u32At(section, 0), uint32_t(c.icon.size()));
        EXPECT_EQ(section.mid(4, c.icon.size()), c.icon);
        EXPECT_EQ(ReadMainIcon(exe()), c.icon);
    }
    EXPECT_EQ(errorOf([&] { ReplaceMainIcon(exe(), dir.filePath(QStringLiteral("none.ico"))); }),
              QStringLiteral("Resource update error: Can't open icon file (1) (2)"));
}

TEST_F(ResourceUpdateTest, ASmallerIconLeavesNothingOfTheLargerOneBehind) {
    write(elf);
    const QString iconFile = dir.filePath(QStringLiteral("icon.ico"));
    const QByteArray large = iconWithImages({16, 32, 48});
    const QByteArray small = iconWithImages({16});
    for (const QByteArray& icon : {large, small}) {
        ASSERT_TRUE(writeWholeFile(iconFile, icon));
        ReplaceMainIcon(exe(), iconFile);
    }
    const QByteArray section = readWholeFile(exe()).mid(elf.iconOffset, kIconSectionSize);
    EXPECT_EQ(ReadMainIcon(exe()), small);
    EXPECT_EQ(section.mid(4 + small.size()), QByteArray(kIconSectionSize - 4 - small.size(), '\0'));

    // A section that cannot hold the file is refused, not overrun.
    elf = makeElf(version::ownVersionBlock().toByteArray(), 4 + small.size() - 1);
    write(elf);
    EXPECT_EQ(errorOf([&] { ReplaceMainIcon(exe(), iconFile); }),
              QStringLiteral("Resource update error: Icon section is too small (1)"));
    EXPECT_EQ(readWholeFile(exe()), elf.bytes);
}

} // namespace
