/*
 * Draws the balloon picture: a bevelled body in the block's colour with rounded corners, an
 * optional pointer arrow on one side, and the wrapped caption. Everything is coloured through a
 * 256-entry palette derived from the body and border colours. The body is filled and bevelled with
 * plain lines, then corner and arrow templates, built once and shared, are stamped over it. Each
 * template entry packs an alpha from bit 16 upward and, in its low bits, a palette index, or two
 * indices whose colours are averaged. The body rectangle and the text rectangle both give up 18
 * pixels on the arrow's side.
 */
#include "objects/shapes/BalloonPicture.h"

#include "objects/QtMapping.h"
#include "objects/effects/FadeImage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace dovetrel {

namespace {

// Corners are 12 by 12. Arrows are 22 rows by 18 columns, so an arrow placed six rows into the
// body reaches 16 rows into the 18-pixel strip the body gives up.
constexpr int kCorner = 12;
constexpr int kArrowRows = 22;
constexpr int kArrowColumns = 18;
// Palette entries 128 through 255 all hold the border colour; 128 is the first of them.
constexpr int kBorder = 128;

// The palette entries of the body's edge, ring by ring from the outside:
// ring 0 is transparent, ring 1 the border, then four bevel tones; the body
// colour (entry 0) lies inside. The top and left edges are lit, the bottom
// and right ones shaded.
constexpr int kLit[6] = {0, kBorder, 125, 112, 92, 70};
constexpr int kShaded[6] = {0, kBorder, 38, 19, 6, 2};

using Template = std::vector<uint32_t>;

// A template entry for a pixel `depth` pixels inside the outline: the
// outermost ring fades out softly. `mixed` blends the lit and shaded tones,
// where a corner turns from one edge to the other.
uint32_t entryAt(double depth, bool lit, bool mixed) {
    // Depth below 1 is fully transparent, and from 1 to 1.5 the alpha ramps up over the border
    // colour. For example, depth 1.25 gives lround(0.5 * 255) = 128. Ring 1 from 1.5 on is opaque
    // border.
    const int ring = int(std::floor(depth));
    if (ring <= 1) {
        const int alpha = int(std::lround(std::clamp((depth - 1) * 2, 0.0, 1.0) * 255));
        return alpha == 0 ? 0 : (uint32_t(alpha) << 16) | kBorder;
    }
    // Ring 6 and deeper is the opaque body colour, entry 0.
    if (ring >= 6) return 0xFFu << 16;
    uint32_t code = uint32_t(lit ? kLit[ring] : kShaded[ring]);
    // A mixed code puts the shaded index in bits 8 to 15 and the lit one in bits 0 to 7. Every
    // shaded tone from ring 2 on is non-zero, so the code is at least 256, which tells place to
    // average the two.
    if (mixed) code = uint32_t(kShaded[ring]) << 8 | uint32_t(kLit[ring]);
    return 0xFFu << 16 | code;
}

// A corner whose tip is at entry (0, 0) before flipping; the flags say whether the
// vertical and the horizontal edge meeting there are lit.
Template cornerTemplate(bool flipX, bool flipY, bool litVertical, bool litHorizontal) {
    Template t(kCorner * kCorner);
    for (int row = 0; row < kCorner; ++row)
        for (int column = 0; column < kCorner; ++column) {
            const int x = flipX ? kCorner - 1 - column : column;
            const int y = flipY ? kCorner - 1 - row : row;
            // Depth is measured from a circle of radius 11.5 around entry (11, 11) of the
            // unflipped corner. That entry has depth 11.5, while the tip (0, 0) gets 11.5 -
            // hypot(11, 11) ≈ -4.06 and is transparent.
            const double dx = kCorner - 1 - x, dy = kCorner - 1 - y;
            const double depth = kCorner - 0.5 - std::hypot(dx, dy);
            // A point lies nearer the horizontal edge when dy > dx. On the diagonal, a corner
            // whose two edges are lit differently blends both tones.
            const bool nearHorizontal = dy > dx;
            const bool lit = nearHorizontal ? litHorizontal : litVertical;
            t[size_t(row * kCorner + column)] = entryAt(depth, lit, dx == dy && litVertical != litHorizontal);
        }
    return t;
}

// Distance of (x, y) from the line through a and b, positive on the side of `inside`.
double sideDistance(double x, double y, QPointF a, QPointF b, QPointF inside) {
    // (nx, ny) is a normal of a→b. The sign is flipped when `inside` lies on its negative side, so
    // points on inside's side come out positive.
    const double nx = b.y() - a.y(), ny = a.x() - b.x();
    const double length = std::hypot(nx, ny);
    const double d = (nx * (x - a.x()) + ny * (y - a.y())) / length;
    const double s = nx * (inside.x() - a.x()) + ny * (inside.y() - a.y());
    return s >= 0 ? d : -d;
}

// The bottom-left arrow (A1): its first six rows overlay the body's bottom
// edge, below that the arrow narrows down towards a tip just past its last
// row, near the left side.
// The others are its mirror images; top arrows are lit.
Template arrowTemplate(bool mirror, bool flip, bool lit) {
    // The two sides run from (0.5, 0) and (17.5, 0) to a tip at (2, 25), below the last row, and
    // (7, 4) lies between them.
    const QPointF left(0.5, 0), right(17.5, 0), tip(2, 25), inside(7, 4);
    Template t(kArrowRows * kArrowColumns);
    for (int row = 0; row < kArrowRows; ++row)
        for (int column = 0; column < kArrowColumns; ++column) {
            const int i = flip ? kArrowRows - 1 - row : row;
            const int j = mirror ? kArrowColumns - 1 - column : column;
            const double x = j + 0.5, y = i + 0.5;
            // 6 - y is the depth into the body band: row 0 gets 5.5 and row 4 gets 1.5 (border),
            // matching the body's bottom bevel. The larger of the band depth and the wedge depth
            // joins the arrow to the body without a seam.
            const double body = 6 - y;
            const double arrow =
                std::min(sideDistance(x, y, left, tip, inside), sideDistance(x, y, right, tip, inside));
            t[size_t(row * kArrowColumns + column)] = entryAt(std::max(body, arrow), lit, false);
        }
    return t;
}

struct Templates {
    // Top left has both edges lit, bottom right both shaded, and the other two corners mix. a1 is
    // the bottom-left arrow, a2 its mirror, a3 the mirror flipped upward, and a4 the flip alone;
    // both top arrows use lit tones.
    Template topLeft = cornerTemplate(false, false, true, true);
    Template topRight = cornerTemplate(true, false, false, true);
    Template bottomRight = cornerTemplate(true, true, false, false);
    Template bottomLeft = cornerTemplate(false, true, true, false);
    Template a1 = arrowTemplate(false, false, false);
    Template a2 = arrowTemplate(true, false, false);
    Template a3 = arrowTemplate(true, true, true);
    Template a4 = arrowTemplate(false, true, true);
};

const Templates& templates() {
    // The templates are built on first use and kept for the program's lifetime. The language runs
    // a function-local static initialiser once, even under concurrent first calls.
    static const Templates t;
    return t;
}

QRgb average(QRgb a, QRgb b) {
    // Each channel is the mean of the two, rounded down.
    return qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2);
}

// Copies a template with its first entry at (x, y); a transposed one puts
// entry [i][j] at (x + i, y + j).
void place(QImage& image, const Template& t, int rows, int columns, int x, int y, bool transposed,
           const std::array<QRgb, 256>& palette) {
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // A transposed placement swaps rows and columns and turns a vertical arrow sideways:
            // its 22 rows then run across and its 18 columns down.
            const int px = transposed ? x + i : x + j, py = transposed ? y + j : y + i;
            // Pixels outside the image are skipped, so an arrow or corner near the picture's edge
            // is clipped.
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
            const uint32_t entry = t[size_t(i * columns + j)];
            const uint32_t code = entry & 0xFFFF;
            const QRgb color = code >= 256 ? average(palette[code & 0xFF], palette[(code >> 8) & 0xFF])
                                           : palette[code & 0xFF];
            const uint32_t alpha = std::min<uint32_t>(entry >> 16, 255);
            // The pixel is replaced outright, transparent entries included, so a template also
            // cuts away whatever lies under its transparent parts.
            image.setPixel(px, py, (color & 0x00FFFFFF) | alpha << 24);
        }
}

} // namespace

// Entries 0 to 63 darken the body colour by 2 per step, so entry 63 is 126 darker. Entries 64 to
// 127 lighten it, and 128 to 255 are the border colour. Each channel is clamped to 0..255.
std::array<QRgb, 256> BalloonPalette(TColor border, TColor body) {
    std::array<QRgb, 256> palette{};
    const QRgb k = toQRgb(body);
    const auto shifted = [&](int d) {
        return qRgb(std::clamp(qRed(k) + d, 0, 255), std::clamp(qGreen(k) + d, 0, 255),
                    std::clamp(qBlue(k) + d, 0, 255));
    };
    for (int i = 0; i < 64; ++i)
        palette[size_t(i)] = shifted(-2 * i);
    for (int i = 64; i < 128; ++i) {
        const int step = i - 64;
        // The lightening step depends on the body's red channel: doubled below 64, halved from 192
        // on. For example, red 100 at entry 125 gives step 61, d = 61, and red 161.
        const int d = qRed(k) < 64 ? 2 * step : qRed(k) >= 192 ? step / 2 : step;
        palette[size_t(i)] = shifted(d);
    }
    for (int i = 128; i < 256; ++i)
        palette[size_t(i)] = toQRgb(border);
    return palette;
}

// The body gives up an 18-pixel strip on the arrow's side. For example, a 200 by 100 balloon with
// a bottom arrow gets Left 0, Top 0, Right 199, Bottom 81. No arrow, or an unknown value, keeps
// the whole picture.
EdgeRect BalloonBodyRect(int arrow, QSize size) {
    const int W = size.width(), H = size.height();
    switch (arrow) {
    case BalloonArrow::TopLeft:
    case BalloonArrow::TopRight:
        return {0, 18, W - 1, H - 1};
    case BalloonArrow::RightUp:
    case BalloonArrow::RightDown:
        return {0, 0, W - 19, H - 1};
    case BalloonArrow::BottomRight:
    case BalloonArrow::BottomLeft:
        return {0, 0, W - 1, H - 19};
    case BalloonArrow::LeftDown:
    case BalloonArrow::LeftUp:
        return {18, 0, W - 1, H - 1};
    default:
        return {0, 0, W - 1, H - 1};
    }
}

// Inset by the margin on every side, then by 18 more on the arrow's side. For example, margin 12
// in a 200 by 100 balloon with a bottom arrow gives x 12, y 12, width 176, height 58.
QRect BalloonTextRect(int arrow, int margin, QSize size) {
    int x = margin, y = margin;
    int cw = size.width() - 2 * margin, ch = size.height() - 2 * margin;
    switch (arrow) {
    case BalloonArrow::LeftDown:
    case BalloonArrow::LeftUp:
        x += 18;
        cw -= 18;
        break;
    case BalloonArrow::TopLeft:
    case BalloonArrow::TopRight:
        y += 18;
        ch -= 18;
        break;
    case BalloonArrow::RightUp:
    case BalloonArrow::RightDown:
        cw -= 18;
        break;
    case BalloonArrow::BottomRight:
    case BalloonArrow::BottomLeft:
        ch -= 18;
        break;
    default:
        break;
    }
    return {x, y, cw, ch};
}

QImage RenderBalloonPicture(const BalloonBlock& block, QSize size) {
    // expandedTo makes a zero or negative size still yield a 1 by 1 image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const EdgeRect r = BalloonBodyRect(block.FArrow, size);
    const auto palette = BalloonPalette(block.FBorderColor, block.Color);
    const QRgb border = toQRgb(block.FBorderColor);
    const auto hline = [&](int y, QRgb color) {
        for (int x = r.Left; x <= r.Right - 1; ++x)
            if (image.rect().contains(x, y)) image.setPixel(x, y, color);
    };
    const auto vline = [&](int x, QRgb color) {
        for (int y = r.Top; y <= r.Bottom - 1; ++y)
            if (image.rect().contains(x, y)) image.setPixel(x, y, color);
    };
    for (int y = r.Top; y < r.Bottom; ++y)
        hline(y, palette[0]);
    // Each step draws one full row and one full column in a single tone. The four lit tones go two
    // to five pixels in from the top and left; the four shaded tones and two border lines go at
    // the bottom and right; the top-left border line goes one pixel in. Later steps overwrite
    // earlier ones where lines cross.
    const struct {
        QRgb color;
        int y, x;
    } steps[] = {{palette[125], r.Top + 2, r.Left + 2},    {palette[112], r.Top + 3, r.Left + 3},
                 {palette[92], r.Top + 4, r.Left + 4},     {palette[70], r.Top + 5, r.Left + 5},
                 {palette[2], r.Bottom - 6, r.Right - 6},  {palette[6], r.Bottom - 5, r.Right - 5},
                 {palette[19], r.Bottom - 4, r.Right - 4}, {palette[38], r.Bottom - 3, r.Right - 3},
                 {border, r.Bottom - 2, r.Right - 2},      {border, r.Bottom - 1, r.Right - 1},
                 {border, r.Top + 1, r.Left + 1}};
    for (const auto& step : steps) {
        hline(step.y, step.color);
        vline(step.x, step.color);
    }
    // Alpha is set and colours are kept: only Left+1..Right-2 by Top+1..Bottom-2 becomes opaque,
    // and everything else, including the arrow strip, becomes transparent until templates cover
    // it.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = y >= r.Top + 1 && y <= r.Bottom - 2 && x >= r.Left + 1 && x <= r.Right - 2;
            line[x] = (line[x] & 0x00FFFFFF) | (inside ? 0xFF000000u : 0u);
        }
    }
    const Templates& t = templates();
    // Each corner's 12 by 12 template sits at a body corner, 12 pixels in from Right and Bottom,
    // and rounds off the square lines drawn there.
    place(image, t.topLeft, kCorner, kCorner, r.Left, r.Top, false, palette);
    place(image, t.topRight, kCorner, kCorner, r.Right - 12, r.Top, false, palette);
    place(image, t.bottomRight, kCorner, kCorner, r.Right - 12, r.Bottom - 12, false, palette);
    place(image, t.bottomLeft, kCorner, kCorner, r.Left, r.Bottom - 12, false, palette);
    const auto arrow = [&](const Template& a, int x, int y, bool transposed) {
        place(image, a, kArrowRows, kArrowColumns, x, y, transposed, palette);
    };
    // Bottom arrows start six rows above the body's bottom so their band overlaps its bevel, 12
    // pixels in from a corner; the 30 is 12 plus the 18 columns. Top arrows start 16 rows above
    // the top, so after the flip their last six rows overlap the top edge. Sideways arrows are top
    // or bottom ones transposed.
    switch (block.FArrow) {
    case BalloonArrow::BottomLeft:
        arrow(t.a1, r.Left + 12, r.Bottom - 6, false);
        break;
    case BalloonArrow::BottomRight:
        arrow(t.a2, r.Right - 30, r.Bottom - 6, false);
        break;
    case BalloonArrow::TopRight:
        arrow(t.a3, r.Right - 30, r.Top - 16, false);
        break;
    case BalloonArrow::TopLeft:
        arrow(t.a4, r.Left + 12, r.Top - 16, false);
        break;
    case BalloonArrow::LeftUp:
        arrow(t.a4, r.Left - 16, r.Top + 12, true);
        break;
    case BalloonArrow::LeftDown:
        arrow(t.a3, r.Left - 16, r.Bottom - 30, true);
        break;
    case BalloonArrow::RightUp:
        arrow(t.a1, r.Right - 6, r.Top + 12, true);
        break;
    case BalloonArrow::RightDown:
        arrow(t.a2, r.Right - 6, r.Bottom - 30, true);
        break;
    default:
        break;
    }
    // An empty caption draws no text. Otherwise the caption is wrapped into the rectangle from
    // BalloonTextRect, which uses the same 18-pixel strip as the body.
    if (!block.Caption.isEmpty())
        PaintKeepingAlpha(image, [&](QPainter& p) {
            DrawLayoutText(nullptr, p, block.Caption, block.Font, block.FAlignment, block.FLayout, true,
                           BalloonTextRect(block.FArrow, block.FMargin, size));
        });
    return image;
}

} // namespace dovetrel
