// Icon files for tests: real images stored as PNG entries, and files made of
// a header and entries alone, for the size and range checks.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QtGlobal>

namespace dovetrel::test {

struct IconEntry {
    quint32 size = 0;
    quint32 offset = 0;
};

inline void appendLe(QByteArray& b, quint32 v, int width) {
    for (int i = 0; i < width; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// The 6-byte header and one 16-byte entry per range, then zeros up to
// fileSize (or the image bytes a caller appends).
inline QByteArray iconHeader(const QList<IconEntry>& entries, int side = 16) {
    QByteArray b;
    appendLe(b, 0, 2);
    appendLe(b, 1, 2);
    appendLe(b, quint32(entries.size()), 2);
    for (const IconEntry& e : entries) {
        b.append(char(side & 0xFF)).append(char(side & 0xFF)).append(char(0)).append(char(0));
        appendLe(b, 1, 2);
        appendLe(b, 32, 2);
        appendLe(b, e.size, 4);
        appendLe(b, e.offset, 4);
    }
    return b;
}

inline QByteArray iconOfSize(qsizetype fileSize, const QList<IconEntry>& entries) {
    QByteArray b = iconHeader(entries);
    b.append(QByteArray(fileSize - b.size(), '\0'));
    return b;
}

inline QByteArray pngImage(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A real icon file: one square PNG image per side, in the order given.
inline QByteArray iconWithImages(const QList<int>& sides) {
    QList<QByteArray> images;
    for (int side : sides)
        images << pngImage(side, QColor::fromHsv((side * 7) % 360, 200, 200));
    QByteArray file;
    appendLe(file, 0, 2);
    appendLe(file, 1, 2);
    appendLe(file, quint32(sides.size()), 2);
    quint32 offset = quint32(6 + 16 * sides.size());
    for (qsizetype i = 0; i < sides.size(); ++i) {
        const int side = sides[i] >= 256 ? 0 : sides[i]; // 0 stands for 256
        file.append(char(side)).append(char(side)).append(char(0)).append(char(0));
        appendLe(file, 1, 2);
        appendLe(file, 32, 2);
        appendLe(file, quint32(images[i].size()), 4);
        appendLe(file, offset, 4);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        file += image;
    return file;
}

} // namespace dovetrel::test
