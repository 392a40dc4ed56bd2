/*
 * Works out design-surface geometry from the controls of the object tree. It maps a control to
 * form coordinates, places the eight selection handles and classifies a point as a handle, the
 * body or a miss. The object or container under a point is found by walking the tree, grid
 * snapping rounds to the nearest step, and drags are applied to stored bounds. topObjectAt and
 * containerAt both rely on deepestAt, which descends only into children whose rectangle contains
 * the point.
 */
#include "designer/SurfaceGeometry.h"

#include "model/KindTable.h"
#include "objects/ObjectControl.h"

#include <QWidget>
#include <algorithm>

namespace dovetrel {

// A control that is hidden within the form, such as one on a tab sheet not in view, yields an
// empty rect, so hit tests and deepestAt pass over it.
QRect objectRect(const TAuObject& object, const QWidget* form) {
    const ObjectControl* control = controlOf(object);
    const QWidget* w = control ? control->widget() : nullptr;
    if (!w || !w->isVisibleTo(form)) return {};
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// Centres lie on the rect's corners and edge midpoints, so each handle sits half outside the
// object. For a rect at (10,10) of size 40 by 20, handle 4 is centred on (50,20) and covers
// (46,16) to (53,23).
std::array<QRect, 8> handleRects(const QRect& r) {
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const std::array<QPoint, 8> centres = {
        QPoint(x, y),         QPoint(x + w / 2, y),     QPoint(x + w, y), QPoint(x + w, y + h / 2),
        QPoint(x + w, y + h), QPoint(x + w / 2, y + h), QPoint(x, y + h), QPoint(x, y + h / 2)};
    std::array<QRect, 8> rects;
    for (size_t i = 0; i < centres.size(); ++i)
        rects[i] = QRect(centres[i] - QPoint(4, 4), QSize(8, 8));
    return rects;
}

int hitTest(const TAuObject& object, const QRect& rect, const QPoint& point) {
    if (rect.isEmpty()) return -1;
    if (object.Selected) {
        // Widening each 8-by-8 square by one pixel on the right and bottom makes it reach four
        // pixels on both sides of its centre.
        const std::array<QRect, 8> handles = handleRects(rect);
        // Overlapping handles of a small object: the higher number wins.
        for (int i = 7; i >= 0; --i)
            if (handles[size_t(i)].adjusted(0, 0, 1, 1).contains(point)) return i + 1;
    }
    return rect.contains(point) ? 0 : -1;
}

namespace {

// Children are tried last first, because later children lie on top. A child whose own rect misses
// the point is not searched, even if its descendants extend beyond it; a hit child with no deeper
// hit is returned itself.
TAuObject* deepestAt(TAuObject& object, const QPoint& point, const QWidget* form) {
    for (auto it = object.Objects.rbegin(); it != object.Objects.rend(); ++it) {
        TAuObject& child = **it;
        if (!objectRect(child, form).contains(point)) continue;
        if (TAuObject* inner = deepestAt(child, point, form)) return inner;
        return &child;
    }
    return nullptr;
}

} // namespace

bool receivesObjects(TObjectType kind) {
    switch (kind) {
    case otPanel:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otReport:
    case otRepBand:
    case otRepSubDetailBand:
        return true;
    default:
        return false;
    }
}

TAuObject* topObjectAt(TAuObject& root, const QPoint& point, const QWidget* form) {
    return deepestAt(root, point, form);
}

// Starts the walk at the hit object itself and climbs through its ancestors, stopping before the
// root.
TAuObject& containerAt(TAuObject& root, const QPoint& point, const QWidget* form) {
    TAuObject* hit = deepestAt(root, point, form);
    for (TAuObject* o = hit; o && o != &root; o = o->Parent)
        if (receivesObjects(o->ObjectType)) return *o;
    return root;
}

int snapToStep(int value, int step) {
    if (step <= 0) return value;
    // Adding half a step and flooring rounds to the nearest multiple. With step 8, 11 gives 8, 12
    // gives 16, and -5 becomes -1, which floors to -8.
    const int shifted = value + step / 2;
    // Rounds toward minus infinity, so negative places snap like positive ones.
    return (shifted >= 0 ? shifted / step : -((-shifted + step - 1) / step)) * step;
}

// A left or top handle moves the edge and shrinks the size by the same amount, so the opposite
// edge stays put. Left is clamped between grid.x - Width and parent width - grid.x: with grid 8,
// parent 300 and Width 100, that is -92 to 292. The std::max keeps the lower bound from exceeding
// the upper one, as std::clamp requires.
void applyDrag(TAuObject& o, int handle, int dx, int dy, Grid grid, QSize parentSize) {
    const bool left = handle == 1 || handle == 7 || handle == 8;
    const bool right = handle == 3 || handle == 4 || handle == 5;
    const bool top = handle == 1 || handle == 2 || handle == 3;
    const bool bottom = handle == 5 || handle == 6 || handle == 7;
    if (handle == 0) {
        o.Left += dx;
        o.Top += dy;
    } else {
        if (left) o.Left += dx, o.Width -= dx;
        if (right) o.Width += dx;
        if (top) o.Top += dy, o.Height -= dy;
        if (bottom) o.Height += dy;
        o.Width = std::max(o.Width, grid.x);
        o.Height = std::max(o.Height, grid.y);
    }
    o.Left = std::clamp(o.Left, grid.x - o.Width, std::max(grid.x - o.Width, parentSize.width() - grid.x));
    o.Top = std::clamp(o.Top, grid.y - o.Height, std::max(grid.y - o.Height, parentSize.height() - grid.y));
}

} // namespace dovetrel
