/*
 * Renders effect text. Lines are laid out with QTextLayout and turned into a QPainterPath, which
 * is rotated and mirrored about the rectangle's centre. The path is then filled into an offscreen
 * premultiplied layer with a texture, gradient or plain brush, then roughened by spray and noise
 * and box-blurred. A separately blurred shadow layer is drawn first, at the shadow offset, and
 * both layers are drawn under the effect's alpha. EffectTextExtent measures with the same line
 * layout and row step that EffectTextPath draws with. The spray and noise use fixed seeds, so
 * repeated paints give identical pixels.
 */
#include "objects/effects/EffectText.h"

#include "objects/QtMapping.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dovetrel {

namespace {

// One laid-out row: its characters and its natural width, which right and centre alignment use.
struct Line {
    QString text;
    qreal width = 0;
};

// CRLF is first folded to LF, and each paragraph is then broken by QTextLayout. With wrapping, the
// width is at least 1. Without it, a width of 1e6 keeps each paragraph on one row. If a paragraph
// yields no line, an empty row is pushed so that it still takes a row. For example, "a\r\n\r\nb"
// gives three rows, the middle one empty.
std::vector<Line> layoutLines(const QString& text, const QFont& font, qreal width, bool wordWrap) {
    std::vector<Line> lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalised.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wordWrap ? std::max<qreal>(width, 1) : 1e6);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            lines.push_back({part, line.naturalTextWidth()});
            any = true;
        }
        layout.endLayout();
        if (!any) lines.push_back({});
    }
    return lines;
}

// The row step is the font height plus rowPitch. Totals subtract one pitch because nothing follows
// the last row. With height 16, pitch 4 and three rows, the total is 3*20-4 = 56.
qreal rowHeight(const QFont& font, const EffectTextLayout& layout) {
    return QFontMetricsF(font).height() + layout.rowPitch;
}

// A texture wins over a gradient, and a gradient wins over the plain colour. A texture that fails
// to decode falls through to the gradient or colour.
QBrush fillBrush(const TextEffectBlock& effect, const QColor& color, const QRectF& bounds) {
    if (effect.TextureEnabled && !effect.TexturePicture.isEmpty()) {
        const QImage texture = decodePicture(effect.TexturePicture);
        if (!texture.isNull()) {
            if (effect.TextureMode == tmTiled) return QBrush(texture);
            // For non-tiled modes, the texture is painted into a colour-filled canvas the size of
            // the bounds, at least 1x1. The brush is then translated so the canvas's corner sits
            // at the bounds' top-left.
            QImage canvas(bounds.size().toSize().expandedTo(QSize(1, 1)),
                          QImage::Format_ARGB32_Premultiplied);
            canvas.fill(color);
            QPainter p(&canvas);
            if (effect.TextureMode == tmStretched)
                p.drawImage(canvas.rect(), texture);
            else if (effect.TextureMode == tmCenter)
                p.drawImage((canvas.width() - texture.width()) / 2, (canvas.height() - texture.height()) / 2,
                            texture);
            else
                p.drawImage(0, 0, texture);
            p.end();
            QBrush brush(canvas);
            brush.setTransform(QTransform::fromTranslate(bounds.left(), bounds.top()));
            return brush;
        }
    }
    if (!effect.GradientEnabled) return QBrush(color);
    const QColor start = QColor::fromRgb(toQRgb(effect.GradientStartColor));
    const QColor end = QColor::fromRgb(toQRgb(effect.GradientEndColor));
    QLinearGradient g;
    const QPointF c = bounds.center();
    switch (effect.GradientStyle) {
    case gsRightToLeft:
        g = QLinearGradient(bounds.topRight(), bounds.topLeft());
        break;
    case gsTopToBottom:
        g = QLinearGradient(bounds.topLeft(), bounds.bottomLeft());
        break;
    case gsBottomToTop:
        g = QLinearGradient(bounds.bottomLeft(), bounds.topLeft());
        break;
    // The centre styles run end, start, end, so the start colour sits in the middle.
    case gsCenterToLR:
        g = QLinearGradient(QPointF(bounds.left(), c.y()), QPointF(bounds.right(), c.y()));
        g.setColorAt(0, end);
        g.setColorAt(0.5, start);
        g.setColorAt(1, end);
        return QBrush(g);
    case gsCenterToTB:
        g = QLinearGradient(QPointF(c.x(), bounds.top()), QPointF(c.x(), bounds.bottom()));
        g.setColorAt(0, end);
        g.setColorAt(0.5, start);
        g.setColorAt(1, end);
        return QBrush(g);
    // gsLeftToRight and any unknown style value run left to right.
    default:
        g = QLinearGradient(bounds.topLeft(), bounds.topRight());
        break;
    }
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    return QBrush(g);
}

// Moves every pixel by up to `spray` percent of a tenth of the text height,
// the same way on every paint.
void sprayPixels(QImage& image, int spray, int reach) {
    // Each output pixel copies a source within ±d, clamped at the edges. The copies go into a
    // separate image so shifted pixels are never reread. d is at least 1: with reach 16 and spray
    // 50, 16*50/1000 = 0, which is raised to 1.
    const int d = std::max(1, reach * spray / 1000);
    QImage out(image.size(), image.format());
    out.fill(Qt::transparent);
    QRandomGenerator random(0x5EED);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int sx = std::clamp(x + random.bounded(-d, d + 1), 0, image.width() - 1);
            const int sy = std::clamp(y + random.bounded(-d, d + 1), 0, image.height() - 1);
            out.setPixel(x, y, image.pixel(sx, sy));
        }
    image = out;
}

// Darkens or lightens the text's pixels at random by up to `noise` levels.
void addNoise(QImage& image, int noise) {
    // Fully transparent pixels are skipped. The offset scales with alpha, and each channel is
    // clamped to alpha, which keeps the premultiplied values valid. With noise 20 and alpha 128,
    // the offset of -20..20 becomes -10..10.
    QRandomGenerator random(0xA015E);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0) continue;
            const int n = random.bounded(-noise, noise + 1) * a / 255;
            line[x] = qRgba(std::clamp(qRed(line[x]) + n, 0, a), std::clamp(qGreen(line[x]) + n, 0, a),
                            std::clamp(qBlue(line[x]) + n, 0, a), a);
        }
    }
}

} // namespace

// layout 1 centres the block vertically and layout 2 bottom-aligns it. Alignment 1 right-aligns
// each line by its own width, and alignment 2 centres it. With rect height 100 and total 56,
// centring adds 22 to top. Text taller than the rect gets a negative offset and starts above it.
// Glyphs sit one ascent below their row top. Empty rows draw nothing but still advance.
QPainterPath EffectTextPath(const QString& text, const QFont& font, const QRect& rect,
                            const EffectTextLayout& layout) {
    const std::vector<Line> lines = layoutLines(text, font, rect.width(), layout.wordWrap);
    const QFontMetricsF metrics(font);
    const qreal row = rowHeight(font, layout);
    const qreal total = row * qreal(lines.size()) - layout.rowPitch;
    qreal top = rect.top();
    if (layout.layout == 1) top += (rect.height() - total) / 2;
    if (layout.layout == 2) top += rect.height() - total;
    QPainterPath path;
    for (const Line& line : lines) {
        qreal x = rect.left();
        if (layout.alignment == 1) x = rect.left() + rect.width() - line.width;
        if (layout.alignment == 2) x = rect.left() + (rect.width() - line.width) / 2;
        if (!line.text.isEmpty()) path.addText(x, top + metrics.ascent(), font, line.text);
        top += row;
    }
    return path;
}

// Width is the widest line rounded up. Height is the rows times the step, minus one pitch, floored
// at 0 and rounded up.
QSize EffectTextExtent(const QString& text, const QFont& font, int width, const EffectTextLayout& layout) {
    const std::vector<Line> lines = layoutLines(text, font, width, layout.wordWrap);
    qreal widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const qreal height = rowHeight(font, layout) * qreal(lines.size()) - layout.rowPitch;
    return {int(std::ceil(widest)), int(std::ceil(std::max<qreal>(height, 0)))};
}

// Three rounds each run a sliding window of 2*radius+1 pixels along rows, then along columns. Each
// row or column is copied to the buffer first, because results are written back in place. Samples
// outside the image are skipped, but the divisor stays n, so edges fade toward transparent. Pixels
// are read as 32-bit QRgb.
void BoxBlur(QImage& image, int radius) {
    if (radius <= 0 || image.isNull()) return;
    const int w = image.width(), h = image.height();
    std::vector<QRgb> buffer(size_t(std::max(w, h)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                buffer[size_t(j)] = *at(i, j);
            int sum[4] = {0, 0, 0, 0};
            auto add = [&](int j, int sign) {
                if (j < 0 || j >= length) return;
                const QRgb p = buffer[size_t(j)];
                sum[0] += sign * qAlpha(p);
                sum[1] += sign * qRed(p);
                sum[2] += sign * qGreen(p);
                sum[3] += sign * qBlue(p);
            };
            // The window is primed with -radius..radius-1, so adding j+radius before the first
            // write completes the window centred on j = 0.
            for (int j = -radius; j < radius; ++j)
                add(j, 1);
            const int n = 2 * radius + 1;
            for (int j = 0; j < length; ++j) {
                add(j + radius, 1);
                *at(i, j) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                // Removing j-radius after the write leaves the window ready for j+1.
                add(j - radius, -1);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
        pass(w, h, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    }
}

void DrawEffectText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color, const TextEffectBlock& effect, const EffectTextLayout& layout) {
    const int alpha = std::clamp(effect.Alpha, 0, 100);
    if (alpha == 0 || text.isEmpty() || rect.isEmpty()) return;
    // The text is laid out at the origin, so the rotation centre and the layers use rect-local
    // coordinates. rect.topLeft is added only when the layers are drawn.
    QPainterPath path = EffectTextPath(text, font, QRect(QPoint(0, 0), rect.size()), layout);
    const QPointF centre(rect.width() / 2.0, rect.height() / 2.0);
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    // Angle is truncated to 16 bits and then negated, so a positive angle turns the text
    // counter-clockwise on screen. For example, 65626 becomes 90.
    turn.rotate(-qreal(int16_t(effect.Angle)));
    turn.scale(effect.HorzMirror ? -1 : 1, effect.VertMirror ? -1 : 1);
    turn.translate(-centre.x(), -centre.y());
    path = turn.map(path);

    // The layers reach past the rectangle so that shadows and blurs are not cut.
    const int blur = std::clamp(effect.Blur, 0, 100) / 10;
    const int shadowBlur = std::clamp(effect.ShadowBlur, 0, 20);
    // Each of the three box rounds spreads by the radius. Blur 100 gives radius 10 and pad 32.
    // ShadowBlur, clamped to 20, can give up to 62.
    const int pad = 2 + std::max(blur, shadowBlur) * 3;
    const QSize layerSize = rect.size() + QSize(2 * pad, 2 * pad);
    // These are the bounds of the already turned path, so a gradient or texture spans the text as
    // it is shown.
    const QRectF bounds = path.boundingRect();

    QImage layer(layerSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, layout.antialias);
        p.translate(pad, pad);
        const QBrush brush = fillBrush(effect, color, bounds);
        if (effect.Outline) {
            // An outline strokes the path with a 1-pixel pen carrying the same fill brush.
            p.strokePath(path, QPen(brush, 1));
        } else {
            p.fillPath(path, brush);
        }
    }
    // Spray reaches by the font's pixel height. Spray and noise run before the blur, so the blur
    // softens them.
    if (effect.Spray > 0) sprayPixels(layer, std::clamp(effect.Spray, 0, 100), QFontMetrics(font).height());
    if (effect.Noise > 0) addNoise(layer, std::clamp(effect.Noise, 0, 255));
    BoxBlur(layer, blur);

    painter.save();
    // The painter's existing opacity is multiplied, not replaced, and the outer save/restore puts
    // it back.
    painter.setOpacity(painter.opacity() * alpha / 100.0);
    // The shadow is the same path in plain ShadowColor, with no texture or gradient. It is blurred
    // by ShadowBlur and drawn before the text, so the text lies on top. Its ShadowAlpha multiplies
    // the text alpha.
    if (effect.ShadowEnabled) {
        QImage shadow(layerSize, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter p(&shadow);
            p.setRenderHint(QPainter::Antialiasing, layout.antialias);
            p.translate(pad, pad);
            if (effect.Outline)
                p.strokePath(path, QPen(QColor::fromRgb(toQRgb(effect.ShadowColor)), 1));
            else
                p.fillPath(path, QColor::fromRgb(toQRgb(effect.ShadowColor)));
        }
        BoxBlur(shadow, shadowBlur);
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(effect.ShadowAlpha, 0, 100) / 100.0);
        // Subtracting pad lines the layer's path origin up with rect plus the shadow offset.
        painter.drawImage(rect.topLeft() + QPoint(effect.ShadowOffsetX - pad, effect.ShadowOffsetY - pad),
                          shadow);
        painter.restore();
    }
    painter.drawImage(rect.topLeft() - QPoint(pad, pad), layer);
    painter.restore();
}

} // namespace dovetrel
