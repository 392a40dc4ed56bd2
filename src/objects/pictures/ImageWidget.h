// TImageEx: the picture control of the image kind and of the report image
// kinds. It draws its picture plain, centred, stretched or scaled to fit and
// can size itself to the picture.
#pragma once

#include "objects/PictureGraphic.h"

#include <QWidget>

namespace dovetrel {

// Where a picture of size `picture` goes in a client area of size `client`.
QRect imageDestRect(QSize picture, QSize client, bool stretch, bool proportional, bool center);

class TImageEx : public QWidget {
  public:
    explicit TImageEx(bool designing, QWidget* parent = nullptr);

    void setPicture(const TPicture& picture);
    const PictureGraphic& graphic() const { return m_graphic; }
    void setAutoSize(bool on);
    void setStretch(bool on);
    void setCenter(bool on);
    void setProportional(bool on);
    void setTransparent(bool on);
    // Report images show corner marks in the designer instead of the outline.
    void setIsRepImage(bool on);
    // The object's alignment decides which sides follow the picture's size.
    void setAlignKind(uint8_t align);

    QRect destRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void pictureChanged();
    void applyAutoSize();
    void updateOpaque();

    PictureGraphic m_graphic;
    bool m_designing;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
    bool m_proportional = false;
    bool m_transparent = false;
    bool m_isRepImage = false;
    uint8_t m_align = 0;
    bool m_pictureSet = false; // a picture with stored bytes
};

} // namespace dovetrel
