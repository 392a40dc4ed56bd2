// A stored picture made ready to draw. Still pictures are decoded once; a GIF
// runs its animation, as the graphic does once it is read. The stored bytes
// are never touched: what Qt cannot decode is drawn as an empty picture.
#pragma once

#include "model/Records.h"

#include <QImage>
#include <QObject>
#include <memory>

class QBuffer;
class QMovie;

namespace dovetrel {

class PictureGraphic final : public QObject {
    Q_OBJECT
  public:
    explicit PictureGraphic(QObject* parent = nullptr);
    ~PictureGraphic() override;

    // Decodes the picture; an animated GIF starts running. The same picture
    // again changes nothing.
    void setPicture(const TPicture& picture);

    // Nothing to draw: no graphic, or one that Qt cannot decode.
    bool isEmpty() const { return m_image.isNull(); }
    QSize size() const { return m_image.size(); }
    // The frame to draw now.
    const QImage& image() const { return m_image; }
    // The frame made transparent: a bitmap loses the colour of its
    // bottom-left pixel; other graphics carry their own transparency.
    const QImage& transparentImage() const;
    // Metafiles and icons ignore a Transparent setting.
    bool honoursTransparent() const;

    bool isAnimated() const { return m_movie != nullptr; }
    int frameCount() const;

  signals:
    // The animation moved to another frame.
    void frameChanged();

  private:
    TPicture m_picture;
    QImage m_image;
    mutable QImage m_masked;
    // The movie reads from the buffer, so it is declared (and destroyed) after it.
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie;
};

} // namespace dovetrel
