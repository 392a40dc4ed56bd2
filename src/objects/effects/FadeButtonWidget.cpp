/*
 * Builds the fade button's body as an ARGB image and paints the button. FadeButtonBody fills the
 * back colour, draws a frame one pixel in, and sets alpha on the outer ring and the rounded
 * corners. TAuFadeButton hands that body to the FadePngImage base through renderImage, and the
 * base scales its alpha as the fade moves. paintEvent draws the faded body, then draws the picture
 * and the caption at full strength, placing them by FImageLayout.
 */
#include "objects/effects/FadeButtonWidget.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"

#include <QPainter>

namespace dovetrel {

namespace {

// The alpha of the three pixels nearest a corner, by distance from its two edges.
constexpr int kCornerAlpha[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};

} // namespace

QImage FadeButtonBody(int width, int height, TColor back, TColor border) {
    // The size is at least one pixel each way, so the image stays valid when the widget's size is
    // zero.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    const QRgb b = toQRgb(back), f = toQRgb(border);
    image.fill(b);
    const int w = width, h = height;
    // The frame lies on row and column 1 and on w-2 and h-2; the outermost ring keeps the back
    // colour and is thinned by the alpha pass below.
    for (int x = 1; x <= w - 2; ++x) {
        image.setPixel(x, 1, f);
        if (h - 2 >= 1) image.setPixel(x, h - 2, f);
    }
    for (int y = 1; y <= h - 2; ++y) {
        image.setPixel(1, y, f);
        if (w - 2 >= 1) image.setPixel(w - 2, y, f);
    }
    // Each inner corner pixel takes the channel-wise mean of back and frame; for example, channels
    // 200 and 100 give 150.
    if (w > 4 && h > 4) {
        const QRgb mid =
            qRgb((qRed(b) + qRed(f)) / 2, (qGreen(b) + qGreen(f)) / 2, (qBlue(b) + qBlue(f)) / 2);
        for (QPoint p : {QPoint(2, 2), QPoint(2, h - 3), QPoint(w - 3, 2), QPoint(w - 3, h - 3)})
            image.setPixel(p, mid);
    }
    // For example, with w = 10, pixel (0,5) is on the outer ring and gets alpha 100, pixel (0,0)
    // gets kCornerAlpha[0][0] = 0, and pixel (1,1) gets kCornerAlpha[1][1] = 150.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int alpha = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 100 : 255;
            const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            if (dx < 3 && dy < 3) alpha = kCornerAlpha[dy][dx];
            // Only the alpha byte changes; the colour drawn above stays.
            image.setPixel(x, y, (image.pixel(x, y) & 0x00FFFFFF) | (uint32_t(alpha) << 24));
        }
    return image;
}

TAuFadeButton::TAuFadeButton(FadeButtonBlock& block, FormContext& form)
    : FadePngImage(block.FadeParam, form), m_block(block) {
    setMinimumSize(1, 1);
    // When the picture moves to a new frame, the widget repaints. The body image is not rebuilt.
    connect(&m_picture, &PictureGraphic::frameChanged, this, [this] { update(); });
}

// Assigning the picture here keeps it in step with the block on every rebuild. The body depends
// only on size and colours.
QImage TAuFadeButton::renderImage() {
    m_picture.setPicture(m_block.FPicture);
    return FadeButtonBody(width(), height(), m_block.Color, m_block.FBorderColor);
}

void TAuFadeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, displayImage());
    const int m = m_block.FMargin, s = m_block.FSpace;
    const int w = width(), h = height();
    const bool has = !m_picture.isEmpty();
    // Without a picture, the sizes are 0, so the positions below fall on the edge or centre, and
    // the text area is not cut.
    const int gw = has ? m_picture.size().width() : 0, gh = has ? m_picture.size().height() : 0;
    // The text starts as the area inside the margin, and the picture's side is cut off it. With m
    // = 5, s = 5 and a 16-pixel-wide picture on the left, the picture sits at x = 5 and text.Left
    // = 26.
    EdgeRect text{m, m, w - m, h - m};
    QPoint at;
    // These defaults serve the centred layouts; each side layout sets its own values.
    int alignment = 2, layout = 1;
    switch (m_block.FImageLayout) {
    case ilTop:
        at = {(w - gw) / 2, m};
        if (has) text.Top = m + gh + s;
        layout = 0;
        break;
    case ilRight:
        at = {w - m - gw, (h - gh) / 2};
        if (has) text.Right = w - m - gw - s;
        alignment = 1;
        break;
    case ilBottom:
        at = {(w - gw) / 2, h - m - gh};
        if (has) text.Bottom = h - m - gh - s;
        layout = 2;
        break;
    // The centred layouts leave the text area whole, so the caption is drawn over the picture.
    case ilCenter:
    case ilCenterStretch:
        at = {(w - gw) / 2, (h - gh) / 2};
        break;
    default: // ilLeft
        at = {m, (h - gh) / 2};
        if (has) text.Left = m + gw + s;
        alignment = 0;
        break;
    }
    if (has) {
        const QImage& picture = m_picture.transparentImage();
        // Stretching fills the whole inner area and ignores the picture's own size and the
        // position computed above.
        if (m_block.FImageLayout == ilCenterStretch)
            p.drawImage(QRect(m, m, w - 2 * m, h - 2 * m), picture);
        else
            p.drawImage(at, picture);
    }
    DrawLayoutText(this, p, m_block.Caption, m_block.Font, alignment, layout, true,
                   QRect(text.Left, text.Top, text.width(), text.height()));
    // The design outline comes last, so it stays visible above the picture and the caption.
    if (designing()) DrawDesignOutline(p, rect());
}

} // namespace dovetrel
