/*
 * Paints a panel's client area from its PanelBlock in a fixed order: a solid or gradient fill,
 * then a picture placed by its style, then the caption, then a one- or two-colour border. When a
 * design grid is set, the fill and picture go into a cached image dotted with grid points instead,
 * and no caption or border is drawn. blockChanged must run after the stored picture changes so the
 * decoded image follows it. Every other value is read from the block on each paint.
 */
#include "objects/containers/PanelBackPainter.h"

#include "objects/QtMapping.h"

#include <QPainter>

namespace dovetrel {

namespace {

// The gradient fill style of each TGradientStyle; the middle styles do not
// follow the enumeration's order.
int fillStyleOf(uint8_t gradientStyle) {
    // gsNone and any value beyond the enumeration give 0, which paintFillAndPicture treats as a
    // plain colour fill. For example, gsMiddleLeftRight gives 7 and gsTopBottomMiddle gives 6.
    switch (gradientStyle) {
    case gsTopBottom:
        return 1;
    case gsBottomTop:
        return 2;
    case gsLeftRight:
        return 3;
    case gsRightLeft:
        return 4;
    case gsMiddleTopBottom:
        return 5;
    case gsMiddleLeftRight:
        return 7;
    case gsTopBottomMiddle:
        return 6;
    case gsLeftRightMiddle:
        return 8;
    default:
        return 0;
    }
}

// Pen strokes that leave out their end point, as the border rules count pixels.
class Pen {
  public:
    explicit Pen(QPainter& p) : m_p(p) {}
    void color(TColor c) { m_color = toQColor(c); }
    // Right is exclusive, so hline(0, 4, 2) fills x 0 to 3 on row 2. A span that is empty or
    // reversed draws nothing.
    void hline(int left, int right, int y) {
        if (right > left) m_p.fillRect(left, y, right - left, 1, m_color);
    }
    void vline(int x, int top, int bottom) {
        if (bottom > top) m_p.fillRect(x, top, 1, bottom - top, m_color);
    }
    // The outline of a rectangle with a clear brush.
    void frame(int left, int top, int right, int bottom) {
        // Right and bottom are exclusive, so the outline's far edges sit on right - 1 and bottom -
        // 1.
        hline(left, right, top);
        hline(left, right, bottom - 1);
        vline(left, top, bottom);
        vline(right - 1, top, bottom);
    }
    void pixel(int x, int y, TColor c) { m_p.fillRect(x, y, 1, 1, toQColor(c)); }

  private:
    QPainter& m_p;
    QColor m_color;
};

// Averages the three low bytes separately, truncating each result, and drops the top byte. For
// example, 0x0000FF and 0x000001 give 0x000080.
TColor average(TColor a, TColor b) {
    TColor m = 0;
    for (int shift : {0, 8, 16})
        m |= (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2 << shift;
    return m;
}

} // namespace

// Decoding happens only when the stored picture differs from the last one decoded, so reapplying
// an unchanged block costs nothing.
void TPanelBack::blockChanged() {
    const TPicture& picture = m_panel.PanelBack.Picture;
    if (picture == m_decodedFrom) return;
    m_decodedFrom = picture;
    m_picture = decodePicture(picture);
}

void TPanelBack::paint(QPainter& painter, const QSize& client, const QWidget* control) {
    const EdgeRect r{0, 0, client.width(), client.height()};
    if (m_grid) {
        if (client.isEmpty()) return;
        // A first grid paint has no picture to repeat, even mid-drag.
        if (!m_grid->dragging || m_gridBitmap.isNull()) {
            // The cache is reallocated only when the size changes; otherwise it is reused and
            // painted over.
            if (m_gridBitmap.size() != client) m_gridBitmap = QImage(client, QImage::Format_RGB32);
            QPainter gp(&m_gridBitmap);
            paintFillAndPicture(gp, r);
            gp.end();
            // Grid points fall at multiples of the step, starting at 0. With an 8-pixel step on a
            // 20 by 10 client, x takes 0, 8 and 16 and y takes 0 and 8. A point exactly on the far
            // edge is dropped, and a step of 0 or less draws no points.
            if (m_grid->stepX > 0 && m_grid->stepY > 0)
                for (int i = 0; i <= r.width() / m_grid->stepX; ++i)
                    for (int j = 0; j <= r.height() / m_grid->stepY; ++j) {
                        const int x = m_grid->stepX * i, y = m_grid->stepY * j;
                        if (x < r.width() && y < r.height()) m_gridBitmap.setPixel(x, y, qRgb(0, 0, 0));
                    }
        }
        painter.drawImage(0, 0, m_gridBitmap);
        return;
    }
    paintFillAndPicture(painter, r);
    const PanelBackBlock& back = m_panel.PanelBack;
    // The caption goes on before the border so the border is drawn over it.
    if (!back.Caption.isEmpty())
        DrawLayoutText(control, painter, back.Caption, m_panel.Font, back.Alignment, back.Layout, true,
                       QRect(0, 0, r.width(), r.height()));
    paintBorder(painter, r);
}

void TPanelBack::paintFillAndPicture(QPainter& painter, const EdgeRect& r) const {
    const PanelBackBlock& back = m_panel.PanelBack;
    const int style = fillStyleOf(back.GradientStyle);
    if (style == 0)
        painter.fillRect(r.Left, r.Top, r.width(), r.height(), toQColor(m_panel.Color));
    else
        GradientFillRect(painter, style, m_panel.Color, back.GradientColor, r);
    // The picture is drawn on top of the fill.
    if (m_picture.isNull()) return;
    const int pw = m_picture.width(), ph = m_picture.height();
    switch (back.BackImageStyle) {
    case psNormal:
        painter.drawImage(r.Left, r.Top, m_picture);
        break;
    case psCenter:
        // Offsets are halved with integer division, so a picture wider than the client gets a
        // negative offset and is cut on both sides. A 60-wide picture in a 100-wide client starts
        // at x 20.
        painter.drawImage(r.Left + (r.width() - pw) / 2, r.Top + (r.height() - ph) / 2, m_picture);
        break;
    case psStretch:
        painter.drawImage(QRect(r.Left, r.Top, r.width(), r.height()), m_picture);
        break;
    case psTile:
        if (pw <= 0 || ph <= 0) break;
        // The count runs one past the whole-tile count so the last partial tile is covered. A
        // 100-wide client with 30-wide tiles draws columns at 0, 30, 60 and 90.
        for (int c = 0; c <= r.width() / pw; ++c)
            for (int row = 0; row <= r.height() / ph; ++row)
                painter.drawImage(r.Left + c * pw, r.Top + row * ph, m_picture);
        break;
    default: // psAutoSize: the panel shows no picture
        break;
    }
}

void TPanelBack::paintBorder(QPainter& painter, const EdgeRect& rect) const {
    const PanelBackBlock& back = m_panel.PanelBack;
    // pbbNone and any value past pbbBottomLine draw no border.
    if (back.Border < pbbBox || back.Border > pbbBottomLine) return;
    const bool flat = back.BorderStyle == pbbsFlat;
    TColor a = back.HighlightColor, b = back.ShadowColor;
    // Raised leaves the highlight as a and the shadow as b, and lowered swaps them. Flat sets b to
    // the highlight, so a, b and m are all one colour.
    if (back.BorderStyle == pbbsLowered) std::swap(a, b);
    if (flat) b = a;
    // average works on colour bytes, so both colours pass through ColorToRGBValue first.
    a = ColorToRGBValue(a);
    b = ColorToRGBValue(b);
    const TColor m = average(a, b);
    const int L = rect.Left, T = rect.Top, R = rect.Right, B = rect.Bottom;
    Pen pen(painter);
    switch (back.Border) {
    // Colour a runs down the left and across the top, and colour b up the right and across the
    // bottom. The two corners where they meet get the mixed colour m.
    case pbbBox:
        pen.color(a);
        pen.vline(L, T + 1, B);
        pen.hline(L, R - 1, T);
        pen.color(b);
        pen.vline(R - 1, T, B - 1);
        pen.hline(L + 1, R, B - 1);
        pen.pixel(L, B - 1, m);
        pen.pixel(R - 1, T, m);
        break;
    case pbbFrame:
        // The b frame is shifted one pixel right and down. When not flat, the a frame is drawn one
        // pixel up and left over it, so the two overlap.
        pen.color(b);
        pen.frame(L + 1, T + 1, R, B);
        if (!flat) {
            pen.color(a);
            pen.frame(L, T, R - 1, B - 1);
        }
        break;
    case pbbLeftLine:
        // A single line is one pixel wide when flat and two when not. m marks the ends where the
        // two colours meet.
        pen.color(a);
        pen.vline(L, T, B);
        if (!flat) {
            pen.color(b);
            pen.vline(L + 1, T, B);
            pen.pixel(L + 1, T, m);
            pen.pixel(L, B - 1, m);
        }
        break;
    case pbbTopLine:
        pen.color(a);
        pen.hline(L, R, T);
        if (!flat) {
            pen.color(b);
            pen.hline(L, R, T + 1);
            pen.pixel(L, T + 1, m);
            pen.pixel(R - 1, T, m);
        }
        break;
    case pbbRightLine:
        pen.color(a);
        // The right and bottom lines start two pixels in so the two-pixel pair ends on the last
        // column or row.
        pen.vline(R - 2, T, B);
        if (!flat) {
            pen.color(b);
            pen.vline(R - 1, T, B);
            pen.pixel(R - 1, T, m);
            pen.pixel(R - 2, B - 1, m);
        }
        break;
    case pbbBottomLine:
        pen.color(a);
        pen.hline(L, R, B - 2);
        if (!flat) {
            pen.color(b);
            pen.hline(L, R, B - 1);
            pen.pixel(L, B - 1, m);
            pen.pixel(R - 1, B - 2, m);
        }
        break;
    }
}

} // namespace dovetrel
