#include "platform/IconSection.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <array>
#include <cstdint>

namespace dovetrel {

namespace {

// Zero-filled in the program as linked: the build writes a project's icon
// into the copy, and the section sits in the file, not in zero-initialised
// memory, so that there are bytes to write over.
__attribute__((section(".qmkicon"), used)) alignas(4) const std::array<uint8_t, kIconSectionSize> kOwnIcon{};

quint32 le16(QByteArrayView b, qsizetype at) {
    return quint32(uint8_t(b[at])) | quint32(uint8_t(b[at + 1])) << 8;
}

quint32 le32(QByteArrayView b, qsizetype at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

constexpr qsizetype kHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;

} // namespace

bool isValidIconFile(QByteArrayView file) {
    if (file.size() < kHeaderSize || (file[0] == 'M' && file[1] == 'Z')) return false;
    const qsizetype count = qsizetype(le16(file, 4));
    if (kHeaderSize + count * kEntrySize > file.size()) return false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + i * kEntrySize;
        const quint64 size = le32(file, entry + 8);
        const quint64 offset = le32(file, entry + 12);
        if (offset + size > quint64(file.size())) return false;
    }
    return true;
}

QByteArrayView iconFileInSection(QByteArrayView section) {
    if (section.size() < 4) return {};
    const qsizetype size = qsizetype(le32(section, 0));
    if (size == 0 || size > kMaxIconFileSize || size > section.size() - 4) return {};
    const QByteArrayView file = section.sliced(4, size);
    return isValidIconFile(file) ? file : QByteArrayView();
}

QByteArrayView ownIconFile() {
    const uint8_t* bytes = kOwnIcon.data();
    // A built copy carries an icon the compiler never saw: keep the optimiser
    // from taking the section's contents for the zeros it was linked with.
    asm("" : "+r"(bytes));
    return iconFileInSection(QByteArrayView(bytes, kIconSectionSize));
}

QList<QImage> iconImages(QByteArrayView iconFile) {
    QList<QImage> images;
    if (!isValidIconFile(iconFile)) return images;
    QByteArray data = iconFile.toByteArray();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) continue;
        QImage image = reader.read();
        if (!image.isNull()) images << std::move(image);
    }
    return images;
}

QImage largestIconImage(QByteArrayView iconFile) {
    QImage best;
    for (QImage& image : iconImages(iconFile)) {
        const qint64 pixels = qint64(image.width()) * image.height();
        const qint64 bestPixels = qint64(best.width()) * best.height();
        if (best.isNull() || pixels > bestPixels || (pixels == bestPixels && image.depth() > best.depth()))
            best = std::move(image);
    }
    return best;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const QImage& image : iconImages(ownIconFile()))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

bool installApplicationIcon() {
    const QIcon icon = applicationIcon();
    if (icon.isNull()) return false;
    QGuiApplication::setWindowIcon(icon);
    return true;
}

} // namespace dovetrel
