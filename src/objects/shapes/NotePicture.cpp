/*
 * Paints a note into an ARGB image by drawing the body and arrow as shrinking rings on three
 * canvases at once: a source in colour, plus a black copy and a white copy used only to work out
 * alpha. Where the black and white copies agree, the pixel is opaque body. Where they differ, the
 * black copy's blue channel gives the alpha, so the grey shadow rings, painted on the black copy
 * alone, become a translucent shadow. Text is then painted over the result, and Bind or Pad gets a
 * built-in picture blended in at the top centre. NoteInsets, NoteArrow and NoteTextRect share the
 * same side rules, so body, arrow and text line up.
 */
#include "objects/shapes/NotePicture.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"
#include "objects/effects/FadeImage.h"

#include <QLinearGradient>
#include <QMargins>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace dovetrel {

namespace {

// Inclusive at both ends, so a boundary value such as 3 counts for both neighbouring ranges.
bool inRange(int v, int low, int high) {
    return v >= low && v <= high;
}

// Moves each channel by percent of its distance from white: positive lightens and negative
// darkens. With x = 100, percent 50 gives 100 + 7750/100 = 177, and percent -10 gives 100 - 15 =
// 85 because integer division truncates toward zero; the clamp keeps the result in 0..255.
QColor tone(QRgb k, int percent) {
    const auto channel = [percent](int x) { return std::clamp(x + percent * (255 - x) / 100, 0, 255); };
    return QColor(channel(qRed(k)), channel(qGreen(k)), channel(qBlue(k)));
}

// Draws the figure of a ring at an offset on each painter in `colour`.
void drawRing(std::initializer_list<QPainter*> painters, int graphic, QSize size, int round, int ring,
              int offset, const QColor& color) {
    const QMargins in = NoteInsets(graphic);
    // Ring n shrinks the body by n pixels on every side, and offset moves the whole figure; the
    // shadow uses an offset of 4 to sit down and to the right.
    const int x1 = in.left() + offset + ring, y1 = in.top() + offset + ring;
    const int x2 = size.width() - in.right() + offset - ring,
              y2 = size.height() - in.bottom() + offset - ring;
    // The arrow is not shrunk; NoteArrow instead shifts it toward the body by a per-direction step
    // for each ring, so the rings also form bands along the arrow.
    const QPolygon arrow = NoteArrow(graphic, size, ring).translated(offset, offset);
    for (QPainter* p : painters) {
        p->setPen(Qt::NoPen);
        p->setBrush(color);
        // A body with no room left after the insets and the ring is skipped rather than drawn with
        // a negative size, while the arrow is still drawn.
        if (x2 > x1 && y2 > y1) p->drawRoundedRect(QRect(x1, y1, x2 - x1, y2 - y1), round / 2.0, round / 2.0);
        if (!arrow.isEmpty()) p->drawPolygon(arrow);
    }
}

QImage bindPicture() {
    QImage image(60, 37, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The wire handle, folded up behind the clip.
    QPainterPath wire;
    wire.moveTo(16, 22);
    wire.lineTo(21, 3);
    wire.quadTo(30, 0, 39, 3);
    wire.lineTo(44, 22);
    // The thick dark stroke goes first and a thinner light one follows on the same path, which
    // leaves a dark outline around a light wire.
    p.setPen(QPen(QColor(90, 90, 96), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wire);
    p.setPen(QPen(QColor(205, 208, 214), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wire);
    // The clip's steel body, narrower at its jaws.
    QPainterPath body;
    // The body is drawn after the wire, so its top at y 17 covers the wire's lower ends, which
    // reach down to y 22.
    body.moveTo(8, 36);
    body.lineTo(13, 17);
    body.lineTo(47, 17);
    body.lineTo(52, 36);
    body.closeSubpath();
    QLinearGradient steel(0, 17, 0, 36);
    steel.setColorAt(0, QColor(110, 110, 118));
    steel.setColorAt(0.45, QColor(40, 40, 46));
    steel.setColorAt(1, QColor(20, 20, 24));
    p.setPen(QPen(QColor(10, 10, 12, 220), 1));
    p.setBrush(steel);
    p.drawPath(body);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // The half-pixel y keeps the one-pixel highlight on a single row under antialiasing.
    p.drawLine(QPointF(14, 18.5), QPointF(46, 18.5));
    return image;
}

QImage padPicture() {
    QImage image(70, 33, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of tape, slightly turned, with torn ends.
    p.translate(35, 17);
    p.rotate(-4);
    QPolygonF strip;
    const int half = 30, high = 11;
    // Each side has seven points from -11 to +11 in steps of 22/6, and the odd points step 2.5
    // pixels inward to give the torn zigzag. The left side runs down and the right side runs up,
    // so the polygon closes without crossing itself.
    for (int i = 0; i <= 6; ++i)
        strip << QPointF(-half + (i % 2 ? 2.5 : 0), -high + i * (2.0 * high / 6));
    for (int i = 6; i >= 0; --i)
        strip << QPointF(half - (i % 2 ? 2.5 : 0), -high + i * (2.0 * high / 6));
    p.setPen(QPen(QColor(200, 190, 150, 150), 1));
    p.setBrush(QColor(246, 238, 205, 175));
    p.drawPolygon(strip);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    p.drawLine(QPointF(-half + 3, -high + 3), QPointF(half - 3, -high + 3));
    return image;
}

// Draws a picture with alpha over the note; each pixel keeps the larger alpha.
void overlay(QImage& image, const QImage& picture, int left) {
    // Rows stop at the note's height and columns outside it are skipped, so a picture wider than
    // the note, placed at a negative left, is clipped on both sides.
    for (int y = 0; y < picture.height() && y < image.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int px = left + x;
            if (px < 0 || px >= image.width()) continue;
            const QRgb s = picture.pixel(x, y), d = image.pixel(px, y);
            const int a = qAlpha(s);
            // Colour is the source blended over the destination by the source alpha. Keeping the
            // larger alpha stops a translucent picture from thinning the note under it: tape at
            // alpha 175 over the opaque body stays at 255.
            const auto mix = [a](int top, int below) { return (top * a + below * (255 - a)) / 255; };
            image.setPixel(px, y,
                           qRgba(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)),
                                 std::max(a, qAlpha(d))));
        }
}

} // namespace

// Each arrow is a triangle placed using q, half the smaller side, and s, which grows at half q's
// rate. For a 200 x 120 note, q = 60 and s = 53*50/100 + 15 = 41. Values outside the twelve cases
// return an empty polygon, which drawRing skips.
QPolygon NoteArrow(int graphic, QSize size, int ring) {
    const int W = size.width(), H = size.height();
    const int q = std::min(W / 2, H / 2);
    const int s = (q - 7) * 50 / 100 + 15;
    QPolygon points;
    QPoint shift;
    switch (graphic) {
    case NoteGraphic::ArrowLeftBottomCorner:
        points = QPolygon({{15, H - 15}, {s, H - q - 8}, {q + 8, H - s}});
        shift = {2, -2};
        break;
    case NoteGraphic::ArrowLeftBottom:
        points = QPolygon({{5, H - 15}, {q + 4, H - 15}, {q + 4, H - q - 14}});
        shift = {2, -1};
        break;
    case NoteGraphic::ArrowLeftTop:
        points = QPolygon({{5, 15}, {q + 4, 15}, {q + 4, q + 14}});
        shift = {2, 1};
        break;
    case NoteGraphic::ArrowLeftTopCorner:
        points = QPolygon({{15, 15}, {q + 8, s}, {s, q + 8}});
        shift = {2, 2};
        break;
    case NoteGraphic::ArrowTopLeft:
        points = QPolygon({{15, 5}, {15, q + 4}, {q + 14, q + 4}});
        shift = {1, 2};
        break;
    case NoteGraphic::ArrowTopRight:
        points = QPolygon({{W - 15, 5}, {W - 15, q + 4}, {W - q - 14, q + 4}});
        shift = {-1, 2};
        break;
    case NoteGraphic::ArrowTopRightCorner:
        points = QPolygon({{W - 15, 15}, {W - q - 8, s}, {W - s, q + 8}});
        shift = {-2, 2};
        break;
    case NoteGraphic::ArrowRightTop:
        points = QPolygon({{W - 5, 15}, {W - q - 4, 15}, {W - q - 4, q + 14}});
        shift = {-2, 1};
        break;
    case NoteGraphic::ArrowRightBottom:
        points = QPolygon({{W - 5, H - 15}, {W - q - 4, H - 15}, {W - q - 4, H - q - 14}});
        shift = {-2, -1};
        break;
    case NoteGraphic::ArrowRightBottmCorner:
        points = QPolygon({{W - 15, H - 15}, {W - s, H - q - 8}, {W - q - 8, H - s}});
        shift = {-2, -2};
        break;
    case NoteGraphic::ArrowBottomRight:
        points = QPolygon({{W - 15, H - 5}, {W - 15, H - q - 4}, {W - q - 14, H - q - 4}});
        shift = {-1, -2};
        break;
    case NoteGraphic::ArrowBottomLeft:
        points = QPolygon({{15, H - 5}, {15, H - q - 4}, {q + 14, H - q - 4}});
        shift = {1, -2};
        break;
    default:
        return {};
    }
    // Multiplying the shift by ring moves the triangle one step toward the body per ring; for
    // example, ring 3 of ArrowLeftBottom moves 6 right and 3 up.
    return points.translated(shift * ring);
}

// A side with an arrow is inset 22 pixels and every other side 5. Values 0, 3, 6 and 9 each fall
// in two ranges, so they inset two sides, while Bind and Pad inset only the top, where their
// picture sits.
QMargins NoteInsets(int g) {
    const bool left = inRange(g, 0, 3);
    const bool top = inRange(g, 3, 6) || g == NoteGraphic::Bind || g == NoteGraphic::Pad;
    const bool right = inRange(g, 6, 9);
    const bool bottom = g == 0 || inRange(g, 9, 11);
    return {left ? 22 : 5, top ? 22 : 5, right ? 22 : 5, bottom ? 22 : 5};
}

// Adds 17 on the same sides NoteInsets widens, its 22 less the usual 5, so the text keeps its
// distance from the body. With margin 10 and graphic 0, a 200 x 120 note gives the rect (27, 10,
// 163, 83).
QRect NoteTextRect(int g, int margin, QSize size) {
    int x = margin, y = margin, cw = size.width() - 2 * margin, ch = size.height() - 2 * margin;
    if (inRange(g, 0, 3)) {
        x += 17;
        cw -= 17;
    }
    if (inRange(g, 3, 6) || g == NoteGraphic::Bind || g == NoteGraphic::Pad) {
        y += 17;
        ch -= 17;
    }
    if (inRange(g, 6, 9)) cw -= 17;
    if (g == 0 || inRange(g, 9, 11)) ch -= 17;
    return {x, y, cw, ch};
}

// Built on the first call and kept from then on; a function-local static is initialised only once,
// even with concurrent first callers.
const QImage& NoteBindPicture() {
    static const QImage image = bindPicture();
    return image;
}

const QImage& NotePadPicture() {
    static const QImage image = padPicture();
    return image;
}

QImage RenderNotePicture(const NoteBlock& block, QSize size) {
    // A zero or negative size is raised to 1 x 1 so that every image is valid.
    size = size.expandedTo(QSize(1, 1));
    QImage source(size, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    // dark and light are opaque scratch canvases used only to derive alpha; one starts black and
    // the other white, so pixels left untouched differ between them.
    QImage dark(size, QImage::Format_RGB32);
    dark.fill(Qt::black);
    QImage light(size, QImage::Format_RGB32);
    light.fill(Qt::white);
    const int g = block.FGraphic, round = block.FRound;
    const QRgb k = toQRgb(block.FBackColor);
    {
        QPainter s(&source), d(&dark), l(&light);
        // The shadow goes on the black canvas alone. Ring 0 is the largest and darkest, and each
        // smaller ring is painted lighter over it, so the shadow's outer band ends at 0x20 and its
        // middle at 0x80.
        if (block.FShadow) {
            const QColor greys[] = {QColor(0x20, 0x20, 0x20), QColor(0x40, 0x40, 0x40),
                                    QColor(0x60, 0x60, 0x60), QColor(0x80, 0x80, 0x80)};
            for (int ring = 0; ring < 4; ++ring)
                drawRing({&d}, g, size, round, ring, 4, greys[ring]);
        }
        if (block.FFlat) {
            drawRing({&s, &d, &l}, g, size, round, 0, 0, QColor(k));
        } else {
            // Without Flat, the four rings leave one-pixel bands: a 10% darker outline, a band
            // half-way to white, a band a quarter of the way, then the plain colour filling the
            // rest.
            drawRing({&s, &d, &l}, g, size, round, 0, 0, tone(k, -10));
            drawRing({&s, &d, &l}, g, size, round, 1, 0, tone(k, 50));
            drawRing({&s, &d, &l}, g, size, round, 2, 0, tone(k, 25));
            drawRing({&s, &d, &l}, g, size, round, 3, 0, QColor(k));
        }
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        const auto* dl = reinterpret_cast<const QRgb*>(dark.constScanLine(y));
        const auto* ll = reinterpret_cast<const QRgb*>(light.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Body pixels match on both canvases and get alpha 255. Background is black on one
            // canvas and white on the other, so it gets the black canvas's blue, 0. Shadow pixels
            // get their grey, 32 to 128, over the source's black left from the transparent fill.
            const uint32_t alpha = (dl[x] & 0xFFFFFF) == (ll[x] & 0xFFFFFF) ? 255u : uint32_t(qBlue(dl[x]));
            line[x] = (line[x] & 0x00FFFFFF) | alpha << 24;
        }
    }
    // The text is painted after the alpha pass, inside NoteTextRect, so it follows the same side
    // insets as the body.
    if (!block.Text.isEmpty())
        PaintKeepingAlpha(source, [&](QPainter& p) {
            DrawLayoutText(nullptr, p, block.Text, block.Font, block.Alignment, 0, true,
                           NoteTextRect(g, block.FMargin, size));
        });
    // The picture is centred horizontally and blended over body and text at the very top of the
    // note.
    if (g == NoteGraphic::Bind || g == NoteGraphic::Pad) {
        const QImage& picture = g == NoteGraphic::Bind ? NoteBindPicture() : NotePadPicture();
        overlay(source, picture, (size.width() - picture.width()) / 2);
    }
    return source;
}

} // namespace dovetrel
