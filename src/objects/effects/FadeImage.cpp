/*
 * Shows a rendered picture at a variable opacity and ties that opacity to the fade state.
 * ScaleImageAlpha makes the display copy from the source with scaled alpha, and AlphaPngImage
 * holds both copies. FadePngImage routes each opacity FadeState applies into setAlphaBlend, which
 * rebuilds the display copy. applyBlock, and resizes once a block has been applied, rebuild the
 * source through the kind's renderImage. Its mouse handlers feed the fade state except while
 * designing. PaintKeepingAlpha lets a kind draw into an image without changing its alpha.
 */
#include "objects/effects/FadeImage.h"

#include "objects/Drawing.h"
#include "objects/ObjectControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace dovetrel {

QImage ScaleImageAlpha(const QImage& source, int percent) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    // The alpha is scaled with integer division: alpha 255 at 33 percent gives 8415 / 100 = 84.
    const uint32_t a = uint32_t(std::clamp(percent, 0, 100));
    // At full opacity the converted copy is returned without a pixel pass.
    if (a == 100) return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFF) | ((uint32_t(qAlpha(line[x])) * a / 100) << 24);
    }
    return out;
}

void PaintKeepingAlpha(QImage& image, const std::function<void(QPainter&)>& paint) {
    // The alpha channel is kept aside. The copy that is painted on is made fully opaque first, so
    // the drawing blends over solid pixels, and the saved alpha is then put back.
    const QImage alpha = image.convertToFormat(QImage::Format_ARGB32);
    QImage opaque = alpha;
    for (int y = 0; y < opaque.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    {
        QPainter p(&opaque);
        paint(p);
    }
    for (int y = 0; y < opaque.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        const auto* kept = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFF) | (kept[x] & 0xFF000000u);
    }
    // The result goes back to the image's own format.
    image = opaque.convertToFormat(image.format());
}

AlphaPngImage::AlphaPngImage(QWidget* parent) : QWidget(parent) {
    resize(192, 192);
}

void AlphaPngImage::setPngObject(const QImage& picture) {
    m_source = picture.convertToFormat(QImage::Format_ARGB32);
    m_display = m_source;
    update();
}

void AlphaPngImage::resetImage() {
    m_display = ScaleImageAlpha(m_source, m_alphaBlend);
    update();
}

// Skipping an unchanged value saves a full image pass on ticks that leave the opacity where it is.
void AlphaPngImage::setAlphaBlend(int percent) {
    if (percent == m_alphaBlend) return;
    m_alphaBlend = percent;
    resetImage();
}

void AlphaPngImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_display);
}

FadePngImage::FadePngImage(FadeParamBlock& param, FormContext& form)
    : m_param(param), m_designing(form.designing()),
      m_fade(param, NewTickSource(form), [this](int alpha) { setAlphaBlend(alpha); }) {
    // With Qt::WA_Hover off, entering and leaving do not ask for a repaint; only the fade state
    // reacts to them.
    setAttribute(Qt::WA_Hover, false);
}

void FadePngImage::applyBlock() {
    // On the first call, blockRead runs before the picture is built, and restAt shows NormalAlpha
    // at once and starts the timer if Fade is set.
    if (!m_read) {
        m_read = true;
        m_shownNormalAlpha = m_param.NormalAlpha;
        blockRead();
        m_fade.restAt(m_param.NormalAlpha);
    } else {
        m_fade.syncFade();
        // A fade starts only when NormalAlpha itself has changed, so later applies keep any
        // opacity the mouse has set.
        if (m_param.NormalAlpha != m_shownNormalAlpha) {
            m_shownNormalAlpha = m_param.NormalAlpha;
            m_fade.setAlpha(m_param.NormalAlpha);
        }
    }
    buildImage();
}

void FadePngImage::buildImage() {
    // The built size is recorded so that resizeEvent rebuilds only on a real size change.
    m_builtSize = size();
    setPngObject(renderImage());
    // setPngObject leaves the display copy unscaled, so the current opacity is applied again here.
    resetImage();
}

void FadePngImage::paintEvent(QPaintEvent* event) {
    AlphaPngImage::paintEvent(event);
    if (!m_designing) return;
    QPainter p(this);
    DrawDesignOutline(p, rect());
}

void FadePngImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before the first applyBlock there is nothing to rebuild.
    if (m_read && size() != m_builtSize) buildImage();
}

void FadePngImage::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // A disabled widget ignores enter and press but still handles leave and release, so it can
    // return to its resting opacity.
    if (!m_designing && isEnabled()) m_fade.mouseEnter();
}

void FadePngImage::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!m_designing) m_fade.mouseLeave();
}

void FadePngImage::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!m_designing && isEnabled() && event->button() == Qt::LeftButton) m_fade.mouseDown();
}

void FadePngImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!m_designing && event->button() == Qt::LeftButton) m_fade.mouseUp();
}

} // namespace dovetrel
