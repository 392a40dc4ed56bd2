/*
 * Painting helpers built on QPainter. InterpolateColor blends two colours one byte channel at a
 * time, rounding halves to even. GradientFillRect picks a layout by style number and paints it as
 * one-pixel lines, taking each line's colour from InterpolateColor. DrawLayoutText places text at
 * the top, centre or bottom of a rectangle, and DrawDesignOutline dots the rectangle's edge.
 */
#include "objects/Drawing.h"

#include "objects/QtMapping.h"

#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <utility>

namespace dovetrel {

namespace {

// num / den rounded to nearest, ties to even; den > 0.
int64_t roundHalfEven(int64_t num, int64_t den) {
    // C++ division truncates toward zero, so a negative remainder is moved into [0, den) to get
    // the floor. Example: -7/2 gives q=-3 and r=-1, which becomes q=-4 and r=1; that is a tie with
    // q even, so -3.5 rounds to -4. For 7/2, q=3 is odd, so the result is 4.
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

void hline(QPainter& p, int left, int right, int y, TColor color) {
    // The span is half-open, so right is excluded, and an empty or reversed span draws nothing.
    if (right > left) p.fillRect(left, y, right - left, 1, toQColor(color));
}

void vline(QPainter& p, int x, int top, int bottom, TColor color) {
    if (bottom > top) p.fillRect(x, top, 1, bottom - top, toQColor(color));
}

} // namespace

TColor InterpolateColor(TColor a, TColor b, int steps, int index) {
    const TColor ra = ColorToRGBValue(a);
    const TColor rb = ColorToRGBValue(b);
    // A steps value of zero or less is treated as 1.
    const int64_t d = steps > 0 ? steps : 1;
    uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const int64_t ca = (ra >> shift) & 0xFF;
        const int64_t cb = (rb >> shift) & 0xFF;
        // Example: a channel going from 0 to 255 with steps 4 and index 1 gives 255/4 = 63.75,
        // which rounds to 64. The & 0xFF below wraps any result that leaves 0..255.
        const int64_t channel = ca + roundHalfEven((cb - ca) * index, d);
        result |= uint32_t(channel & 0xFF) << shift;
    }
    return TColor(result);
}

void GradientFillRect(QPainter& painter, int style, TColor c1, TColor c2, EdgeRect r) {
    if (r.Right <= r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom <= r.Top) std::swap(r.Top, r.Bottom);
    const int w = r.width(), h = r.height();
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    switch (style) {
    case 1:
    case 2: {
        const TColor from = style == 1 ? c1 : c2, to = style == 1 ? c2 : c1;
        // Rows run from Top to Bottom inclusive and use h+1 steps, so the first row is exactly
        // `from` and the last row gets index h, which is h/(h+1) of the way to `to`.
        for (int y = r.Top; y <= r.Bottom; ++y)
            hline(painter, r.Left, r.Right, y, InterpolateColor(from, to, h + 1, y - r.Top));
        break;
    }
    case 3:
    case 4: {
        const TColor from = style == 3 ? c1 : c2, to = style == 3 ? c2 : c1;
        for (int x = r.Left; x <= r.Right; ++x)
            vline(painter, x, r.Top, r.Bottom, InterpolateColor(from, to, w + 1, x - r.Left));
        break;
    }
    case 5:
    case 6: {
        // Style 5 has C1 in the middle and C2 at both edges; style 6 the reverse.
        const TColor edge = style == 5 ? c2 : c1, middle = style == 5 ? c1 : c2;
        // The upper half covers Top..midY-1 and the lower half covers midY..Bottom-1, both with
        // h/2 steps. The Bottom row is not painted.
        for (int y = r.Top; y < midY; ++y)
            hline(painter, r.Left, r.Right, y, InterpolateColor(edge, middle, h / 2, y - r.Top));
        for (int y = midY; y < r.Bottom; ++y)
            hline(painter, r.Left, r.Right, y, InterpolateColor(middle, edge, h / 2, y - midY));
        break;
    }
    case 7:
        // Both halves are c2 at the outer edge. Example: Left=0 and w=10 give midX=5; the left
        // loop uses indexes 0..4 and the right loop uses 5..1, so the column at Right-1 is one
        // step from c2.
        for (int x = r.Left; x < midX; ++x)
            vline(painter, x, r.Top, r.Bottom, InterpolateColor(c2, c1, w / 2, x - r.Left));
        for (int x = midX; x < r.Right; ++x)
            vline(painter, x, r.Top, r.Bottom, InterpolateColor(c2, c1, w / 2, r.Right - x));
        break;
    case 8:
        // Indexes grow outward from the middle, so the middle is c2 and each edge tends toward c1.
        // With Left=0 and w=10, columns 4..0 and 5..9 both use indexes 0..4.
        for (int x = midX - 1; x >= r.Left; --x)
            vline(painter, x, r.Top, r.Bottom, InterpolateColor(c2, c1, w / 2, midX - 1 - x));
        for (int x = midX; x < r.Right; ++x)
            vline(painter, x, r.Top, r.Bottom, InterpolateColor(c2, c1, w / 2, x - midX));
        break;
    default:
        // Any other style, 0 included, paints nothing.
        break;
    }
}

void DrawLayoutText(const QWidget* control, QPainter& painter, const QString& text, const QFont& font,
                    const QColor& color, int alignment, int layout, bool wordWrap, const QRect& rect) {
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    // Alignment 1 is right, 2 is centre, and anything else is left. Layout 0 keeps the text at the
    // top, 2 sets it at the bottom, and any other non-zero value centres it vertically.
    flags |= alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (wordWrap) flags |= Qt::TextWordWrap;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    if (control) painter.setLayoutDirection(control->layoutDirection());
    EdgeRect r = EdgeRect::from(rect);
    if (layout != 0) {
        // The very tall probe lets boundingRect measure the whole wrapped height. Empty text is
        // measured as a space, so it still takes one line.
        const QRect probe(r.Left, r.Top, r.width(), 1 << 20);
        const int textHeight =
            painter.boundingRect(probe, flags, text.isEmpty() ? QStringLiteral(" ") : text).height();
        if (layout == 2) {
            r.Top = r.Bottom - textHeight;
        } else {
            // The rectangle grows or shrinks evenly toward the text height. A 20-high rectangle
            // with 30 of text gives d=5, so the height becomes 30. An odd difference loses one
            // pixel to integer division.
            const int d = (textHeight - r.height()) / 2;
            r.Top -= d;
            r.Bottom += d;
        }
    }
    painter.drawText(QRect(r.Left, r.Top, r.width(), r.height()), flags, text);
    painter.restore();
}

void DrawLayoutText(const QWidget* control, QPainter& painter, const QString& text, const TFontData& font,
                    int alignment, int layout, bool wordWrap, const QRect& rect) {
    DrawLayoutText(control, painter, text, toQFont(font), toQColor(font.Color), alignment, layout, wordWrap,
                   rect);
}

void DrawDesignOutline(QPainter& painter, const QRect& rect) {
    // Every other pixel along the edge, starting at the top-left corner.
    const int l = rect.left(), t = rect.top(), r = l + rect.width(), b = t + rect.height();
    QPolygon dots;
    auto add = [&](int x, int y) {
        // A point is kept when its offset from the top-left corner has an even sum, so the corner
        // itself is always drawn.
        if (((x - l + y - t) & 1) == 0) dots << QPoint(x, y);
    };
    for (int x = l; x < r; ++x) {
        add(x, t);
        // The guard keeps a one-pixel-high rectangle from adding its single row twice.
        if (b - 1 > t) add(x, b - 1);
    }
    // The sides skip the first and last rows, because the top and bottom passes have already
    // covered the corners.
    for (int y = t + 1; y < b - 1; ++y) {
        add(l, y);
        if (r - 1 > l) add(r - 1, y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace dovetrel
