/*
 * Picture helpers that sit beside the host interface. One builds a file dialog filter from the
 * formats Qt's image reader or writer lists. One flattens a picture onto a white bitmap. One
 * encodes a bitmap as BMP bytes held in memory.
 */
#include "actions/ActionHost.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace dovetrel {

QString PictureFileFilter(FileDialogKind kind) {
    const QList<QByteArray> formats = kind == FileDialogKind::Save ? QImageWriter::supportedImageFormats()
                                                                   : QImageReader::supportedImageFormats();
    QStringList all, each;
    for (const QByteArray& format : formats) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        all << pattern;
        each << QString::fromLatin1(format).toUpper() + QStringLiteral(" (") + pattern + u')';
    }
    return QStringLiteral("All pictures (") + all.join(u' ') + QStringLiteral(");;") +
           each.join(QLatin1String(";;"));
}

QImage PictureToBitmap(const QImage& picture) {
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    // The white fill is what turns transparent areas white, since an RGB32 bitmap has no alpha.
    // Without it they would keep the image's uninitialized pixels.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    painter.end();
    return bitmap;
}

QByteArray BitmapFileBytes(const QImage& bitmap) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    return data;
}

} // namespace dovetrel
