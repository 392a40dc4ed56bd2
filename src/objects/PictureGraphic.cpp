/*
 * Decodes a stored picture into an image to draw. When the class name says GIF and it has at least
 * two frames, a QMovie plays it from a QBuffer over the stored bytes; each frame replaces m_image
 * and emits frameChanged. A bitmap's transparent copy is built on first request and cached until
 * the next picture.
 */
#include "objects/PictureGraphic.h"

#include "objects/QtMapping.h"

#include <QBuffer>
#include <QMovie>

namespace dovetrel {

namespace {

// Class names are compared without regard to case, so "tgifimage" matches too.
bool isClass(const QString& className, const char* name) {
    return className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

PictureGraphic::PictureGraphic(QObject* parent) : QObject(parent) {}

PictureGraphic::~PictureGraphic() = default;

void PictureGraphic::setPicture(const TPicture& picture) {
    // Showing the same picture again keeps a running animation where it is.
    if (picture == m_picture) return;
    // The movie goes before the buffer it reads from.
    m_movie.reset();
    m_buffer.reset();
    m_picture = picture;
    m_masked = QImage();
    m_image = decodePicture(picture);
    if (m_image.isNull() || !isClass(m_picture.ClassName, "TGIFImage")) return;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_picture.Data);
    m_buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(m_buffer.get(), QByteArray("gif"));
    // An invalid or single-frame GIF stays a still image, and its buffer is dropped.
    if (!movie->isValid() || movie->frameCount() < 2) {
        m_buffer.reset();
        return;
    }
    m_movie = std::move(movie);
    m_movie->setCacheMode(QMovie::CacheAll);
    connect(m_movie.get(), &QMovie::frameChanged, this, [this] {
        m_image = m_movie->currentImage();
        emit frameChanged();
    });
    m_movie->start();
}

const QImage& PictureGraphic::transparentImage() const {
    if (m_image.isNull() || !isClass(m_picture.ClassName, "TBitmap")) return m_image;
    // Bitmaps do not animate, so the masked copy stays valid until the next picture.
    if (!m_masked.isNull()) return m_masked;
    QImage masked = m_image.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel is the key; every pixel of exactly that colour becomes fully
    // transparent. An empty image never reaches this point, because it returns early above.
    const QRgb key = masked.pixel(0, masked.height() - 1);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    m_masked = masked;
    return m_masked;
}

bool PictureGraphic::honoursTransparent() const {
    return !isClass(m_picture.ClassName, "TMetafile") && !isClass(m_picture.ClassName, "TIcon");
}

// An empty picture counts 0 frames, and a still picture counts 1.
int PictureGraphic::frameCount() const {
    return m_movie ? m_movie->frameCount() : (m_image.isNull() ? 0 : 1);
}

} // namespace dovetrel
