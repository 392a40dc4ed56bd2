/*
 * Shows the working form as a grabbed pixmap and draws selection marks on top of it; the live
 * controls stay in the form. The mouse and keyboard change the TAuObject records directly.
 * showChange() then tells each object's control to follow, and refresh() grabs the picture again.
 * Selection lives only in each object's Selected flag and is gathered on demand by
 * collectSelected(). Mouse handling is a small state machine: the press picks a Mode, moves apply
 * deltas while dragging or sizing, and the release settles the selection. Each change to the form
 * is framed by editStarting() before it and edited() after it.
 */
#include "designer/DesignSurface.h"

#include "designer/PaletteTable.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectOps.h"
#include "objects/containers/PanelWidget.h"
#include "runtime/AutoRunForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <set>

namespace dovetrel {

namespace {

// Selected objects none of whose ancestors is selected, children before parents.
void collectSelected(TAuObject& object, std::vector<TAuObject*>& out) {
    // Walks the children from last to first and recurses before adding the child itself. Every
    // selected descendant is therefore gathered, deeper ones before their parent and later
    // siblings before earlier ones. Example: root has A and B, B is selected, and so is its child
    // C. The walk visits B, pushes C, then pushes B, then visits A, giving [C, B].
    for (auto it = object.Objects.rbegin(); it != object.Objects.rend(); ++it) {
        collectSelected(**it, out);
        if ((*it)->Selected) out.push_back(it->get());
    }
}

void unselectAll(TAuObject& object) {
    // Clears only the descendants. The object passed in keeps its own flag, so clearing from the
    // root never touches the root's flag.
    for (auto& child : object.Objects) {
        child->Selected = false;
        unselectAll(*child);
    }
}

// Kinds that sit on the form itself wherever they are dropped.
bool goesOnForm(TObjectType kind) {
    // These kinds ignore the container under the drop point and always become children of the
    // root.
    return kind == otTimer || kind == otDBQuery || kind == otDBTable || kind == otReport;
}

QString addTitle(TObjectType kind) {
    return QStringLiteral("Add ") + KindDisplayName(kind) + QStringLiteral(" object");
}

// The refusal text when the container cannot hold the kind, else empty.
QString refusal(TObjectType kind, const TAuObject& container, QString& title) {
    // title is written only when the drop is refused. An empty result means the container accepts
    // the kind. The splitter check runs first, then band kinds (report only), then report items
    // (report or either band kind).
    const TObjectType c = container.ObjectType;
    if (kind == otSplitter && c == otPanel) {
        title = QStringLiteral("Add Splitter Object");
        return QStringLiteral(
            "Form or Panel object can not be container (parent) for Splitter object, please "
            "try to add the Splitter to the ScrollBox, GroupBox or TabSheet object.");
    }
    const QString tail = QStringLiteral(" object can be container (parent) for ") + KindDisplayName(kind) +
                         QStringLiteral(" object.");
    if ((kind == otRepBand || kind == otRepSubDetailBand) && c != otReport) {
        title = addTitle(kind);
        return QStringLiteral("Only the ") + KindDisplayName(otReport) + tail;
    }
    if (isReportItemKind(kind) && c != otReport && c != otRepBand && c != otRepSubDetailBand) {
        title = addTitle(kind);
        return QStringLiteral("Only the ") + KindDisplayName(otReport) + QStringLiteral(", ") +
               KindDisplayName(otRepBand) + QStringLiteral(" or ") + KindDisplayName(otRepSubDetailBand) +
               tail;
    }
    return {};
}

} // namespace

DesignSurface::DesignSurface(TAutoRunForm& form, QWidget* parent) : QWidget(parent), m_form(form) {
    // Strong focus lets arrow and Delete keys reach keyPressEvent. Mouse tracking delivers moves
    // without a held button, which the grip cursor in mouseMoveEvent needs.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Object templates are dropped here from the template list.
    setAcceptDrops(true);
}

TAuObject* DesignSurface::root() const {
    return m_form.rootObject();
}

void DesignSurface::refresh() {
    // The root panel reads m_designGrid while it paints. Its steps must therefore be current
    // before grab() below, and the grid is detached when showGrid is off.
    m_designGrid.stepX = grid.x;
    m_designGrid.stepY = grid.y;
    if (TAuObject* r = root())
        if (auto* panel = dynamic_cast<TAuPanel*>(controlOf(*r)))
            panel->setDesignGrid(showGrid ? &m_designGrid : nullptr);
    // A window that is never on the screen lays its controls out only when
    // asked; the picture must show them where they run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The picture is a snapshot. Any change to a control shows on the surface only after another
    // refresh().
    m_picture = m_form.grab();
    // Adds the grip strip on the right and below. Example: a 400×300 form gives a fixed 406×306
    // surface, and the extra 6 pixels are where formGripAt() reports a grip.
    setFixedSize(m_form.size() + QSize(kFormGrip, kFormGrip));
    update();
}

void DesignSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    TAuObject* r = root();
    if (!r) return;
    std::vector<TAuObject*> selected;
    collectSelected(*r, selected);
    // The primary object gets three nested dotted frames inset by 3, 2 and 1 pixels. Every
    // selected object gets the handle boxes.
    const TAuObject* primary = selectedObject();
    for (const TAuObject* object : selected) {
        const QRect rect = objectRect(*object, &m_form);
        // An object with no visible area gets no marks.
        if (rect.isEmpty()) continue;
        if (object == primary) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            for (int inset : {3, 2, 1})
                p.drawRect(rect.adjusted(inset, inset, -inset - 1, -inset - 1));
        }
        // Handle fill shows the object's state: white when locked, light gray when aligned (Align
        // not 0), plain gray when free. Locked and aligned objects also get a gray outline instead
        // of a black one.
        const QColor fill = object->Locked       ? Qt::white
                            : object->Align != 0 ? QColor(Qt::lightGray)
                                                 : Qt::gray;
        p.setPen(object->Locked || object->Align != 0 ? Qt::gray : Qt::black);
        p.setBrush(fill);
        for (const QRect& handle : handleRects(rect))
            p.drawRect(handle.adjusted(0, 0, -1, -1));
    }
    // The rubber band is drawn only after the pointer has travelled past the small threshold in
    // mouseMoveEvent.
    if (m_mode == Mode::Rectangle && m_moved) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_band);
    }
}

TAuObject* DesignSurface::selectedObject() const {
    std::vector<TAuObject*> selected;
    // Uses the same traversal as painting, so the "first" object is the deepest, last-listed
    // selected one.
    if (root()) collectSelected(*root(), selected);
    return selected.empty() ? nullptr : selected.front();
}

void DesignSurface::clearSelection() {
    if (root()) unselectAll(*root());
    update();
}

void DesignSurface::select(TAuObject* object) {
    clearSelection();
    // clearSelection() runs first, so the given object ends up the only selected one below the
    // root.
    if (object) object->Selected = true;
    update();
}

QSize DesignSurface::parentSize(const TAuObject& object) const {
    // Returns the size of the widget that holds the parent's children. It falls back to the form's
    // size when the object has no parent, the parent has no control, or that control has no child
    // host.
    const ObjectControl* control = object.Parent ? controlOf(*object.Parent) : nullptr;
    const QWidget* host = control ? control->childParent() : nullptr;
    return host ? host->size() : m_form.size();
}

void DesignSurface::showChange(TAuObject& object) {
    if (ObjectControl* control = controlOf(object)) control->modelChanged();
}

TAuObject* DesignSurface::addObject(TObjectType kind, const QPoint& at) {
    TAuObject* r = root();
    const KindInfo* info = findKindInfo(kind);
    // Refuses without touching anything when no form is loaded or the kind has no kind table
    // entry.
    if (!r || !info) return nullptr;
    // Other kinds go into the container under the point, as found by containerAt().
    TAuObject& container = goesOnForm(kind) ? *r : containerAt(*r, at, &m_form);
    QString title;
    // A refusal still emits objectAdded() so the palette returns to the select tool. It emits no
    // editStarting(), so no undo step is opened.
    if (const QString text = refusal(kind, container, title); !text.isEmpty()) {
        showMessage(m_form.messages(), title, text, MessageIcon::Information);
        emit objectAdded();
        return nullptr;
    }
    // Signals before the first change so listeners can capture the form as it was.
    emit editStarting();
    const ObjectControl* host = controlOf(container);
    // The top-left of the container's child area, in form coordinates. Subtracting it gives the
    // container-local position: a click at (120,80) in a container whose area starts at (100,50)
    // gives (20,30) before snapping.
    const QPoint origin =
        host && host->childParent() ? host->childParent()->mapTo(&m_form, QPoint(0, 0)) : QPoint();
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = FreeObjectName(&container, kind);
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(object->ObjectName);
    const QPoint place = at - origin;
    object->Left = snap ? snapToStep(place.x(), grid.x) : place.x();
    object->Top = snap ? snapToStep(place.y(), grid.y) : place.y();
    // Kinds whose table sizes are zero or negative keep the size NewAuObject() gave them.
    if (info->defaultWidth > 0) object->Width = info->defaultWidth;
    if (info->defaultHeight > 0) object->Height = info->defaultHeight;
    TAuObject* added = container.appendChild(std::move(object));
    // The palette hook runs after the object is appended, so it sees its parent and the current
    // grid and snap settings.
    if (const PaletteEntry* entry = paletteEntry(kind); entry && entry->afterAdd)
        entry->afterAdd(*added, PaletteAddContext{m_form.messages(), grid.x, grid.y, snap});
    m_form.session().childObjectsReplaced(container);
    // The new object becomes the only selection below the root.
    unselectAll(*r);
    added->Selected = true;
    refresh();
    emit edited(QStringLiteral("Add ") + added->ObjectName);
    emit objectAdded();
    emit selectionChanged();
    return added;
}

void DesignSurface::deleteSelection() {
    TAuObject* r = root();
    if (!r) return;
    std::vector<TAuObject*> selected;
    collectSelected(*r, selected);
    std::set<TAuObject*> parents;
    std::vector<TAuObject*> removed;
    // Skips any object that has a selected ancestor, because removing that ancestor already takes
    // the object with it.
    for (TAuObject* object : selected) {
        bool nested = false;
        for (TAuObject* up = object->Parent; up; up = up->Parent)
            nested = nested || up->Selected;
        if (!nested) removed.push_back(object);
    }
    // Nothing selected means no edit and no signals.
    if (removed.empty()) return;
    emit editStarting();
    for (TAuObject* object : removed) {
        TAuObject* parent = object->Parent;
        const auto it = std::find_if(parent->Objects.begin(), parent->Objects.end(),
                                     [object](const auto& c) { return c.get() == object; });
        // The child's index in its parent is found by pointer identity, then the child is taken
        // out of the parent's list.
        std::unique_ptr<TAuObject> taken = parent->takeChild(int(it - parent->Objects.begin()));
        FreeAuObject(taken);
        // A set, so each parent gets one childObjectsReplaced() call however many of its children
        // were removed.
        parents.insert(parent);
    }
    for (TAuObject* parent : parents)
        m_form.session().childObjectsReplaced(*parent);
    refresh();
    emit edited(QStringLiteral("Delete"));
    emit selectionChanged();
}

// Expects a loaded form, because root() is dereferenced without a check. Mouse drags pass
// limited=true, which skips locked objects and goes through applyDrag() with the grid and the
// parent's size. Keyboard nudges pass false: they move or grow every selected object, locked or
// not. Width and height are kept at 1 or more.
void DesignSurface::applyToSelection(int handle, int dx, int dy, bool limited) {
    std::vector<TAuObject*> selected;
    collectSelected(*root(), selected);
    for (TAuObject* object : selected) {
        if (limited) {
            if (object->Locked) continue;
            applyDrag(*object, handle, dx, dy, grid, parentSize(*object));
        } else if (handle == 0) {
            object->Left += dx;
            object->Top += dy;
        } else {
            object->Width = std::max(1, object->Width + dx);
            object->Height = std::max(1, object->Height + dy);
        }
        showChange(*object);
    }
}

int DesignSurface::formGripAt(const QPoint& at) const {
    const QSize size = m_form.size();
    const bool right = at.x() >= size.width(), below = at.y() >= size.height();
    // Returns 0 outside the surface or over the form itself. Returns 5 in the corner past both
    // edges, 4 in the strip to the right and 6 in the strip below. With a 400×300 form, (403,100)
    // gives 4 and (403,303) gives 5.
    if (!rect().contains(at) || (!right && !below)) return 0;
    return right && below ? 5 : right ? 4 : 6;
}

void DesignSurface::sizeForm(int dx, int dy) {
    // As an object's, the form's size never goes below one grid step.
    const int width = m_handle == 6 ? m_form.width() : std::max(grid.x, m_form.width() + dx);
    // The bottom grip (6) keeps the width and the right grip (4) keeps the height. With grid.x 8,
    // shrinking a 10-pixel-wide form by 8 stops at 8.
    const int height = m_handle == 4 ? m_form.height() : std::max(grid.y, m_form.height() + dy);
    m_form.resize(width, height);
}

void DesignSurface::mousePressEvent(QMouseEvent* event) {
    TAuObject* r = root();
    // Only left and right presses act, and nothing acts without a loaded form.
    if (!r || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) return;
    setFocus();
    const QPoint at = event->position().toPoint();
    // Form sizing takes priority over the palette. It opens the edit at once, and the release
    // reports it only if the form really changed size.
    if (const int grip = formGripAt(at); grip && event->button() == Qt::LeftButton) {
        emit editStarting();
        m_mode = Mode::FormSizing;
        m_handle = grip;
        m_pressed = m_last = at;
        m_moved = false;
        return;
    }
    // When a palette kind is armed, either button adds one object and the press ends there.
    if (const std::optional<TObjectType> kind = paletteKind ? paletteKind() : std::nullopt) {
        addObject(*kind, at);
        m_mode = Mode::Idle;
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The pop-up menu follows and takes the release: only select.
        TAuObject* hit = topObjectAt(*r, at, &m_form);
        if (hit && !hit->Selected) select(hit);
        m_mode = Mode::Idle;
        emit selectionChanged();
        return;
    }
    // Rectangle is the default outcome. A Ctrl press stays in this mode, so the release toggles
    // the selection instead of dragging.
    m_mode = Mode::Rectangle;
    m_moved = false;
    m_pressed = m_last = at;
    m_band = QRect();
    if (TAuObject* hit = topObjectAt(*r, at, &m_form); hit && showTabAt(*hit, at)) {
        select(hit);
        m_mode = Mode::Idle;
        emit selectionChanged();
        return;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        std::vector<TAuObject*> selected;
        collectSelected(*r, selected);
        // Handles of objects that are already selected win over whatever object lies under the
        // point. A positive hitTest result becomes the handle to drag.
        for (TAuObject* object : selected) {
            const int hit = hitTest(*object, objectRect(*object, &m_form), at);
            if (hit > 0) {
                m_mode = Mode::Dragging;
                m_handle = hit;
                break;
            }
        }
        if (m_mode != Mode::Dragging) {
            if (TAuObject* hit = topObjectAt(*r, at, &m_form)) {
                // Pressing on an already-selected object keeps the rest of the selection, so the
                // whole group drags together.
                if (!hit->Selected) select(hit);
                m_mode = Mode::Dragging;
                m_handle = 0;
                emit selectionChanged();
            }
        }
    }
    // Only a drag opens an edit. A rubber-band selection changes no object.
    if (m_mode == Mode::Dragging) emit editStarting();
    update();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_mode == Mode::Idle) {
        static constexpr Qt::CursorShape grips[] = {Qt::ArrowCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
                                                    Qt::SizeVerCursor};
        const int grip = formGripAt(at);
        // The grips 4, 5 and 6 map to table slots 1, 2 and 3, and slot 0 is the arrow.
        setCursor(grips[grip ? grip - 3 : 0]);
    } else if (m_mode == Mode::Dragging || m_mode == Mode::FormSizing) {
        int dx = at.x() - m_last.x();
        int dy = at.y() - m_last.y();
        if (snap) {
            // With snapping, nothing happens until the pointer has moved a full step on at least
            // one axis. Each delta is then cut toward zero to whole steps. With an 8×8 grid, dx 13
            // and dy 3 become 8 and 0.
            if (std::abs(dx) < grid.x && std::abs(dy) < grid.y) return;
            dx = dx / grid.x * grid.x;
            dy = dy / grid.y * grid.y;
        }
        if (dx == 0 && dy == 0) return;
        // The flag is raised only around this refresh, so the panel paints the grid while the
        // picture is grabbed during a drag.
        m_designGrid.dragging = true;
        if (m_mode == Mode::FormSizing)
            sizeForm(dx, dy);
        else
            applyToSelection(m_handle, dx, dy, true);
        // m_last advances by the applied delta, not to the pointer. The unapplied remainder (5 in
        // the example above) carries into the next move.
        m_last += QPoint(dx, dy);
        m_moved = true;
        refresh();
        m_designGrid.dragging = false;
    } else if (m_mode == Mode::Rectangle) {
        // Once the pointer is more than 2 pixels (Manhattan distance) from the press, the flag
        // stays set for the rest of the gesture.
        m_moved = m_moved || (at - m_pressed).manhattanLength() > 2;
        m_band = QRect(m_pressed, at).normalized();
        update();
    }
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event) {
    TAuObject* r = root();
    // Presses that ended in Idle (right clicks, palette adds, tab clicks) have nothing to finish
    // on release.
    if (!r || m_mode == Mode::Idle) return;
    const bool toggle = event->modifiers() & Qt::ControlModifier;
    if (m_mode == Mode::FormSizing) {
        m_mode = Mode::Idle;
        // The edit is reported as "Size Form" only if the form was actually resized, and the flag
        // is reset in the same step.
        if (std::exchange(m_moved, false)) emit edited(QStringLiteral("Size Form"));
        return;
    }
    if (m_mode == Mode::Dragging) {
        // Nothing is reported here when the drag never moved.
        if (m_moved) emit edited(m_handle == 0 ? QStringLiteral("Move") : QStringLiteral("Size"));
    } else if (m_moved) {
        // A rectangle selects among the form's own objects only.
        for (auto& child : r->Objects) {
            // Ctrl flips the children the band touches and leaves the rest alone. Without Ctrl,
            // exactly the touched children become selected and each one's descendants are cleared.
            const bool inside = objectRect(*child, &m_form).intersects(m_band);
            if (toggle)
                child->Selected = child->Selected != inside;
            else
                child->Selected = inside;
            if (!toggle) unselectAll(*child);
        }
    } else {
        // A click without movement: without Ctrl, the object under the point becomes the only
        // selection. With Ctrl, that object's flag is flipped and the other selections are kept.
        TAuObject* hit = topObjectAt(*r, event->position().toPoint(), &m_form);
        if (!toggle) unselectAll(*r);
        if (hit) hit->Selected = !toggle || !hit->Selected;
        // A selection never spans containers.
        std::vector<TAuObject*> selected;
        collectSelected(*r, selected);
        // Keeps only the hit object's siblings. When nothing was hit, the selection is left as it
        // is.
        for (TAuObject* other : selected)
            if (hit && other->Parent != hit->Parent) other->Selected = false;
    }
    m_mode = Mode::Idle;
    m_moved = false;
    emit selectionChanged();
    update();
}

void DesignSurface::keyPressEvent(QKeyEvent* event) {
    if (!root()) return;
    if (event->key() == Qt::Key_Delete) {
        deleteSelection();
        return;
    }
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        // Keys other than Delete and the arrows go to the base widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // Ctrl moves and Shift resizes, and Ctrl wins when both are held. An arrow without either
    // modifier, or with no selection, does nothing.
    const bool move = event->modifiers() & Qt::ControlModifier;
    const bool size = event->modifiers() & Qt::ShiftModifier;
    if ((!move && !size) || !selectedObject()) return;
    emit editStarting();
    // Sizing passes handle 5 and moving passes handle 0, both one pixel at a time with no grid.
    // Shift+Right turns a 100×50 object into 101×50.
    applyToSelection(move ? 0 : 5, dx, dy, false);
    refresh();
    emit edited(move ? QStringLiteral("Move") : QStringLiteral("Size"));
}

} // namespace dovetrel
