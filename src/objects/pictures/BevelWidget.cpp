/*
 * Paints a bevel object from its block on each paint event. The style decides which of the
 * highlight and shadow colours goes on the top-left edges. The shape picks a box, a two-ring
 * frame, a two-pixel line along one side, or, for the spacer, only the designer outline. Lines
 * follow the classic canvas rule of leaving out the end point.
 */
#include "objects/pictures/BevelWidget.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"

#include <QPainter>

namespace dovetrel {

namespace {

// A line of the classic canvas: from `a` to `b` without the end point.
// Bevels only draw horizontal and vertical lines.
void lineTo(QPainter& p, QPoint a, QPoint b, const QColor& color) {
    // An empty line draws nothing; otherwise the fill stops one step short of b. Example: a=(0,0),
    // b=(5,0) fills x 0 to 4.
    if (a == b) return;
    if (a.y() == b.y()) {
        const int step = b.x() > a.x() ? 1 : -1;
        const int last = b.x() - step;
        p.fillRect(QRect(QPoint(qMin(a.x(), last), a.y()), QPoint(qMax(a.x(), last), a.y())), color);
    } else {
        const int step = b.y() > a.y() ? 1 : -1;
        const int last = b.y() - step;
        p.fillRect(QRect(QPoint(a.x(), qMin(a.y(), last)), QPoint(a.x(), qMax(a.y(), last))), color);
    }
}

// The bevel rectangle: left and top edges in `c1`, right and bottom in `c2`.
void bevelRect(QPainter& p, int l, int t, int r, int b, const QColor& c1, const QColor& c2) {
    // Each edge leaves out its end point, which is where the next edge starts, so each corner
    // pixel is drawn once.
    lineTo(p, {l, b}, {l, t}, c1);
    lineTo(p, {l, t}, {r, t}, c1);
    lineTo(p, {r, t}, {r, b}, c2);
    lineTo(p, {r, b}, {l, b}, c2);
}

} // namespace

TAuBevel::TAuBevel(BevelBlock& block, bool designing) : m_block(block), m_designing(designing) {}

void TAuBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor highlight = toQColor(m_block.HighlightColor);
    const QColor shadow = toQColor(m_block.ShadowColor);
    const bool lowered = m_block.Style == bsLowered;
    // Lowered swaps the colours so the shadow falls on the top-left edges.
    const QColor c1 = lowered ? shadow : highlight;
    const QColor c2 = lowered ? highlight : shadow;
    const int w = width(), h = height();
    switch (m_block.Shape) {
    case bsBox:
        bevelRect(p, 0, 0, w - 1, h - 1, c1, c2);
        break;
    case bsFrame:
        // A ring in c2 shifted one pixel down-right, then a ring in c1 over it, gives a two-pixel
        // groove or ridge.
        bevelRect(p, 1, 1, w - 1, h - 1, c2, c2);
        bevelRect(p, 0, 0, w - 2, h - 2, c1, c1);
        break;
    case bsTopLine:
        // The line shapes pass w or h as the end point, which the left-out end makes the last
        // pixel, so each line spans the full side.
        lineTo(p, {0, 0}, {w, 0}, c1);
        lineTo(p, {0, 1}, {w, 1}, c2);
        break;
    case bsBottomLine:
        lineTo(p, {0, h - 2}, {w, h - 2}, c1);
        lineTo(p, {0, h - 1}, {w, h - 1}, c2);
        break;
    case bsLeftLine:
        lineTo(p, {0, 0}, {0, h}, c1);
        lineTo(p, {1, 0}, {1, h}, c2);
        break;
    case bsRightLine:
        lineTo(p, {w - 2, 0}, {w - 2, h}, c1);
        lineTo(p, {w - 1, 0}, {w - 1, h}, c2);
        break;
    case bsSpacer:
        if (m_designing) DrawDesignOutline(p, rect());
        break;
    default:
        break;
    }
}

} // namespace dovetrel
