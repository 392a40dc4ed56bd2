// Where the objects of the working form lie on the design surface, what a
// point hits, and how a drag moves or sizes an object.
#pragma once

#include "model/Records.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

class QWidget;

namespace dovetrel {

// The object's control in the coordinates of `form` (the working form's
// window); empty when the object has no shown control.
QRect objectRect(const TAuObject& object, const QWidget* form);

// The eight handles of a selected object, numbered 1 to 8 from the top-left
// corner clockwise; each is an 8-by-8 square centred on its point.
std::array<QRect, 8> handleRects(const QRect& rect);
// 1 to 8 for a handle of a selected object, 0 for its body, -1 for a miss.
int hitTest(const TAuObject& object, const QRect& rect, const QPoint& point);

// Kinds that hold the objects added or pasted onto them.
bool receivesObjects(TObjectType kind);

// The deepest object whose control contains the point, children before
// their parent and the last child first; nullptr for the form itself.
TAuObject* topObjectAt(TAuObject& root, const QPoint& point, const QWidget* form);
// The container that receives a new object at the point: the deepest hit
// container kind, else the parent of the object hit, else the root.
TAuObject& containerAt(TAuObject& root, const QPoint& point, const QWidget* form);

// Rounds to the nearest grid step.
int snapToStep(int value, int step);

struct Grid {
    int x = 8;
    int y = 8;
};

// Applies a move (handle 0) or a size by handle 1..8 to the object's stored
// bounds: a size never goes below one grid step, and at least one grid step
// of the object stays inside its parent of `parentSize`.
void applyDrag(TAuObject& object, int handle, int dx, int dy, Grid grid, QSize parentSize);

} // namespace dovetrel
