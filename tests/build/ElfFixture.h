// A small 64-bit little-endian ELF executable with the two sections a build
// patches, laid out so that tests can break each field the lookup checks.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace dovetrel::test {

struct FakeElf {
    QByteArray bytes;
    qint64 sectionTable = 0;
    qint64 versionOffset = 0;
    qint64 iconOffset = 0;
    qint64 namesOffset = 0;
    static constexpr int kVersion = 1;
    static constexpr int kIcon = 2;
    static constexpr int kNames = 3;
    static constexpr int kSections = 4;

    qint64 sectionHeader(int index) const { return sectionTable + 64 * index; }
    void put(qint64 at, quint64 value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    }
    QByteArray versionBlock(qint64 size) const { return bytes.mid(versionOffset, size); }
};

inline FakeElf makeElf(const QByteArray& versionBlock, qint64 iconSectionSize) {
    FakeElf elf;
    const QByteArray names = QByteArray(".qmkver\0.qmkicon\0.shstrtab\0", 27).prepend('\0');
    elf.versionOffset = 64;
    elf.iconOffset = (elf.versionOffset + versionBlock.size() + 3) & ~qint64(3);
    elf.namesOffset = elf.iconOffset + iconSectionSize;
    elf.sectionTable = (elf.namesOffset + names.size() + 7) & ~qint64(7);
    elf.bytes = QByteArray(elf.sectionTable + 64 * FakeElf::kSections, '\0');
    elf.bytes.replace(0, 7,
                      QByteArray("\x7F"
                                 "ELF\x02\x01\x01",
                                 7));
    elf.put(0x10, 2, 2);  // an executable
    elf.put(0x12, 62, 2); // x86-64
    elf.put(0x14, 1, 4);
    elf.put(0x28, quint64(elf.sectionTable), 8);
    elf.put(0x34, 64, 2);
    elf.put(0x36, 56, 2);
    elf.put(0x3A, 64, 2);
    elf.put(0x3C, FakeElf::kSections, 2);
    elf.put(0x3E, FakeElf::kNames, 2);
    elf.bytes.replace(elf.versionOffset, versionBlock.size(), versionBlock);
    elf.bytes.replace(elf.namesOffset, names.size(), names);
    struct Section {
        int index;
        quint32 name;
        quint32 type;
        qint64 offset;
        qint64 size;
    };
    const Section sections[] = {
        {FakeElf::kVersion, 1, 1, elf.versionOffset, versionBlock.size()},
        {FakeElf::kIcon, 9, 1, elf.iconOffset, iconSectionSize},
        {FakeElf::kNames, 18, 3, elf.namesOffset, names.size()},
    };
    for (const Section& s : sections) {
        const qint64 h = elf.sectionHeader(s.index);
        elf.put(h, s.name, 4);
        elf.put(h + 4, s.type, 4);
        elf.put(h + 0x18, quint64(s.offset), 8);
        elf.put(h + 0x20, quint64(s.size), 8);
    }
    return elf;
}

} // namespace dovetrel::test
