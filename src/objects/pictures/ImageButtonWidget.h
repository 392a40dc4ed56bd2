// TAuImageButton: a speed button with a normal and a mouse-over picture and
// font, five frame styles and six arrangements of picture and caption.
#pragma once

#include "objects/PictureGraphic.h"
#include "objects/pictures/ImageButtonBlock.h"

#include <QWidget>

namespace dovetrel {

class TAuImageButton final : public QWidget {
  public:
    TAuImageButton(ImageButtonBlock& block, bool designing);

    // Shows the block: pictures, frame style, layout and caption.
    void applyBlock();
    bool isMouseInControl() const { return m_mouseIn; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool isFlat() const;
    // Draws the frame for the style and returns the rectangle for the contents.
    QRect drawFrame(QPainter& p, bool pressed, bool hot);
    void drawContents(QPainter& p, const QRect& client, bool pressed, bool hot);

    ImageButtonBlock& m_block;
    bool m_designing;
    PictureGraphic m_image;
    PictureGraphic m_imageOver;
    bool m_mouseIn = false; // FIsMouseInControl
    bool m_down = false;
    bool m_pressing = false; // the left button went down on the button
};

} // namespace dovetrel
