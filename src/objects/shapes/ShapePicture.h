// The shape's picture: one of the figures filled with a colour or gradient
// and outlined, a picture and a text that show only inside the figure; and
// where the moving, zooming or fading animation puts the figure.
#pragma once

#include "objects/Drawing.h"
#include "objects/shapes/ShapeBlock.h"

#include <QImage>
#include <optional>

namespace dovetrel {

// The RGBA picture of a control of `size` with the figure in `rect`; no
// rectangle leaves the picture empty. Alpha is 255 inside the figure and on
// its outline, 0 elsewhere.
QImage RenderShapePicture(const ShapeBlock& block, QSize size, std::optional<EdgeRect> rect);

// The figure's outline points for the polygon figures 3 to 22 in `rect` with
// outline width `border`; empty for the others.
QPolygon ShapeFigurePolygon(int figure, EdgeRect rect, int border);

enum ShapeAnimState : int32_t { saWayIn, saPauseBeforeIn, saWayOut, saPauseBeforeOut };

// One picture of the animation: where the figure goes (none: invisible),
// the state it moves on to, and an opacity the animation sets.
struct ShapeFrame {
    std::optional<EdgeRect> rect;
    std::optional<int> nextState;
    std::optional<int> alphaBlend;
};

// The animation geometry for the state and position; `stage` is the client
// rectangle less the margins.
ShapeFrame ShapeAnimationFrame(const ShapeBlock& block, EdgeRect client, int state, int position);

} // namespace dovetrel
