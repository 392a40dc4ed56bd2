// The program's icon section and the icon files it holds.
#include "platform/IconSection.h"

#include "app/ProcessSupport.h"
#include "build/IconFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

QByteArray sectionHolding(const QByteArray& file, quint32 sizeWord,
                          qsizetype sectionSize = kIconSectionSize) {
    QByteArray section;
    appendLe(section, sizeWord, 4);
    section += file;
    return section.leftJustified(sectionSize, '\0', true);
}

TEST(IconSection, IsReservedInTheExecutableAndEmpty) {
    const QByteArray elf = readWholeFile(quellmakerBinary());
    const std::optional<ElfSection> section = findElfSection(elf, kIconSectionName);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->size, kIconSectionSize);
    EXPECT_EQ(elf.mid(section->offset, section->size), QByteArray(kIconSectionSize, '\0'));
    EXPECT_TRUE(ownIconFile().isEmpty());
    EXPECT_TRUE(applicationIcon().isNull());
}

TEST(IconSection, HoldsAnIconFileOnlyWhenItsSizeWordAndEntriesAreSound) {
    const QByteArray icon = iconWithImages({16, 32});
    struct Case {
        const char* name;
        QByteArray section;
        bool holds;
    };
    const Case cases[] = {
        {"size word and file", sectionHolding(icon, quint32(icon.size())), true},
        {"the largest file", sectionHolding(iconOfSize(kMaxIconFileSize, {}), quint32(kMaxIconFileSize)),
         true},
        {"no size", sectionHolding(icon, 0), false},
        {"past the largest file", sectionHolding(icon, quint32(kMaxIconFileSize + 1)), false},
        {"past the section", sectionHolding(icon, quint32(icon.size()), icon.size() + 3), false},
        {"a size cutting an image", sectionHolding(icon, quint32(icon.size() - 1)), false},
        {"no size word", QByteArray(3, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArrayView file = iconFileInSection(c.section);
        EXPECT_EQ(!file.isEmpty(), c.holds);
        if (c.holds) {
            EXPECT_EQ(file, c.section.mid(4, file.size()));
        }
    }
}

TEST(IconSection, DecodesEveryImageAndPicksTheLargest) {
    const QByteArray icon = iconWithImages({16, 256, 32});
    const QList<QImage> images = iconImages(icon);
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[1].size(), QSize(256, 256));
    EXPECT_EQ(largestIconImage(icon).size(), QSize(256, 256));

    // Images stored as bitmaps, as icon editors write them.
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bitmapIcon;
    QBuffer buffer(&bitmapIcon);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "ICO"));
    EXPECT_EQ(largestIconImage(bitmapIcon).size(), QSize(40, 40));

    EXPECT_TRUE(largestIconImage(iconOfSize(6, {})).isNull());
    EXPECT_TRUE(iconImages(QByteArray("MZ")).isEmpty());
}

} // namespace
