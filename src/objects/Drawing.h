// Drawing helpers shared by the painted objects: gradient fills, caption
// layout and the outline that marks invisible-looking objects in the designer.
#pragma once

#include "model/Records.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace dovetrel {

// A rectangle by its edges, right and bottom excluded, the way stored
// coordinates and the drawing rules name them. Unlike QRect it may be given
// with swapped edges.
struct EdgeRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    static EdgeRect from(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
};

// The colour `index` steps of `steps` from A to B, per channel, rounded to
// nearest with ties to even; each channel keeps its low 8 bits.
TColor InterpolateColor(TColor a, TColor b, int steps, int index);

// Fills `rect` with one-pixel lines of the gradient `style` 1 to 8 from C1 to
// C2; style 0 or anything above 8 draws nothing. Nothing is clipped: styles
// 1 to 4 also draw the line on the right or bottom edge itself.
void GradientFillRect(QPainter& painter, int style, TColor c1, TColor c2, EdgeRect rect);

// Draws text the way a label does: alignment 0 left, 1 right, 2 centre;
// layout 0 top, 1 centre, 2 bottom; an ampersand is drawn as it is; the
// control's reading direction applies. No background is drawn.
void DrawLayoutText(const QWidget* control, QPainter& painter, const QString& text, const QFont& font,
                    const QColor& color, int alignment, int layout, bool wordWrap, const QRect& rect);
void DrawLayoutText(const QWidget* control, QPainter& painter, const QString& text, const TFontData& font,
                    int alignment, int layout, bool wordWrap, const QRect& rect);

// The designer's dotted grey frame around an object that would otherwise be
// hard to find on the working form.
void DrawDesignOutline(QPainter& painter, const QRect& rect);

} // namespace dovetrel
