// The picture fade kinds' base: a widget that renders itself into an RGBA
// source picture and paints a copy whose alpha is scaled by its opacity
// (TAlphaPngImage), with the fade state and mouse opacities on top
// (TFadePngImage). A kind builds its picture in buildImage().
#pragma once

#include "objects/effects/FadeState.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace dovetrel {

class FormContext;

// The source picture with every alpha scaled by `percent` (limited to 0-100)
// with integer division; the colour channels stay as they are. The result is
// non-premultiplied ARGB32.
QImage ScaleImageAlpha(const QImage& source, int percent);

// Draws into `image` with `paint` and leaves the image's alpha channel as it
// was, so that pictures and texts show only where the figure is.
void PaintKeepingAlpha(QImage& image, const std::function<void(QPainter&)>& paint);

class AlphaPngImage : public QWidget {
  public:
    explicit AlphaPngImage(QWidget* parent = nullptr);

    // Copies the picture into both the source and the display copy.
    void setPngObject(const QImage& picture);
    const QImage& pngObject() const { return m_source; }
    const QImage& displayImage() const { return m_display; }
    // The display copy from the source again, with the opacity applied.
    void resetImage();
    int alphaBlend() const { return m_alphaBlend; }
    // Applies the opacity, only on a change.
    void setAlphaBlend(int percent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_source;
    QImage m_display;
    int m_alphaBlend = 100;
};

class FadePngImage : public AlphaPngImage {
  public:
    FadePngImage(FadeParamBlock& param, FormContext& form);

    FadeState& fade() { return m_fade; }
    bool designing() const { return m_designing; }
    // Shows the block: the first call is the one after the block was read,
    // which rests at NormalAlpha without fading; later calls fade to a
    // changed NormalAlpha. Both rebuild the picture.
    void applyBlock();
    // Builds the source picture again and shows it.
    void buildImage();

  protected:
    // The kind's picture for the current size.
    virtual QImage renderImage() = 0;
    // What the kind does after the block has been read, before the picture.
    virtual void blockRead() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    FadeParamBlock& m_param;
    bool m_designing;
    FadeState m_fade;
    bool m_read = false;
    int m_shownNormalAlpha = 0;
    QSize m_builtSize;
};

} // namespace dovetrel
