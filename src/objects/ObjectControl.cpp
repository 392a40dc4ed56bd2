/*
 * Builds and drives the live widget of each object. CreateObjectControl makes the kind's control,
 * parents its widget, shows the block, then applies the header. CreateChildControls repeats this
 * depth-first over the subtree and then aligns each container's children. Containers keep their
 * aligned children placed through AlignFilter on every resize. MouseForwarder turns a widget's
 * mouse events into object events. modelChanged re-shows the block and header after an action and
 * raises Change when the reported value moved.
 */
#include "objects/ObjectControl.h"

#include "model/KindTable.h"
#include "objects/MenuBuilder.h"
#include "objects/QtMapping.h"
#include "objects/WidgetKindTable.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

namespace dovetrel {

namespace {

// child->Align is compared with these values, so alTop is 1 and alClient is 5.
enum AlignKind : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Lays out the aligned children of one container the way the platform's
// alignment does: top strips, bottom strips, left and right columns, then
// the client child fills what is left.
void alignChildren(const TAuObject& parent, const QWidget* host) {
    // Each pass takes a strip off `free`. Example: with a 200x100 content area at (0,0), a top
    // child 20 high gets (0,0,200,20) and free starts at y 20. A bottom child 10 high gets y
    // 99+1-10 = 90, and free ends at 89. A client child then gets (0,20,200,70). Within one pass,
    // children go in Objects order.
    QRect free = host->contentsRect();
    for (AlignKind kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (const auto& child : parent.Objects) {
            ObjectControl* control = controlOf(*child);
            if (!control || child->Align != kind || !control->widget()) continue;
            QWidget* w = control->widget();
            // Skips a child whose widget is parented elsewhere, so only widgets that actually sit
            // on this host are moved.
            if (w->parentWidget() != host) continue;
            switch (kind) {
            case alTop:
                w->setGeometry(free.left(), free.top(), free.width(), w->height());
                free.setTop(free.top() + w->height());
                break;
            case alBottom:
                w->setGeometry(free.left(), free.bottom() + 1 - w->height(), free.width(), w->height());
                free.setBottom(free.bottom() - w->height());
                break;
            case alLeft:
                w->setGeometry(free.left(), free.top(), w->width(), free.height());
                free.setLeft(free.left() + w->width());
                break;
            case alRight:
                w->setGeometry(free.right() + 1 - w->width(), free.top(), w->width(), free.height());
                free.setRight(free.right() - w->width());
                break;
            case alClient:
                w->setGeometry(free);
                break;
            case alNone:
                break;
            }
        }
    }
}

class AlignFilter final : public QObject {
  public:
    // The filter is parented to the host, so it is deleted with the host. It holds the record by
    // reference, so the record must outlive the host widget.
    AlignFilter(const TAuObject& parent, QWidget* host) : QObject(host), m_parent(parent), m_host(host) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            alignChildren(m_parent, m_host);
        // Returning false lets the host still handle the resize itself.
        return false;
    }

  private:
    const TAuObject& m_parent;
    QWidget* m_host;
};

// Turns a widget's mouse traffic into object events.
class MouseForwarder final : public QObject {
  public:
    MouseForwarder(QObject* owner, std::function<void(ObjectEvent, const QMouseEvent*)> raise)
        : QObject(owner), m_raise(std::move(raise)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            // Remembers whether the press was with the left button. Only a left press raises
            // MouseDown, and only it can lead to Click.
            m_pressed = m->button() == Qt::LeftButton;
            if (m_pressed) m_raise(ObjectEvent::MouseDown, m);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton) break;
            m_raise(ObjectEvent::MouseUp, m);
            // Click needs a left press followed by a left release inside the widget's own rect.
            // parent() is the source widget, because forwardMouseEvents passes the source as the
            // owner.
            if (m_pressed && static_cast<QWidget*>(parent())->rect().contains(m->position().toPoint()))
                m_raise(ObjectEvent::Click, m);
            m_pressed = false;
            break;
        }
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) m_raise(ObjectEvent::DblClick, m);
            break;
        }
        // With mouse tracking on, moves arrive with or without a button held, and each one is
        // raised.
        case QEvent::MouseMove:
            m_raise(ObjectEvent::MouseMove, static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Enter:
            m_raise(ObjectEvent::MouseEnter, nullptr);
            break;
        case QEvent::Leave:
            m_raise(ObjectEvent::MouseLeave, nullptr);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    std::function<void(ObjectEvent, const QMouseEvent*)> m_raise;
    bool m_pressed = false;
};

// Applies the record's header to a freshly made widget. A Cursor of 0 keeps the widget's own
// cursor. A new object takes its kind's default size, or the widget's current size where the
// default is 0, and writes that size back into the record; a streamed object keeps the stored
// size.
void applyHeader(TAuObject& object, ObjectControl& control, bool fromStream) {
    QWidget* w = control.widget();
    w->setToolTip(object.Hint);
    if (object.Cursor != 0) w->setCursor(toCursorShape(object.Cursor));
    if (object.PopupMenu && !object.PopupMenu->empty()) {
        auto* menu = new QMenu(w);
        fillMenu(menu, *object.PopupMenu, control.form());
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, menu,
                         [w, menu](const QPoint& at) { menu->popup(w->mapToGlobal(at)); });
    }
    w->setEnabled(object.Enable);
    const KindInfo& kind = kindInfo(object.ObjectType);
    int width = object.Width, height = object.Height;
    if (!fromStream) {
        width = kind.defaultWidth > 0 ? kind.defaultWidth : w->width();
        height = kind.defaultHeight > 0 ? kind.defaultHeight : w->height();
        object.Width = width;
        object.Height = height;
    }
    w->setGeometry(object.Left, object.Top, width, height);
    // The designer shows every object; a run shows what the header says.
    w->setVisible(control.form().designing() || object.Visible);
}

} // namespace

ObjectControl::ObjectControl(TAuObject& object, FormContext& form) : m_object(object), m_form(form) {}

// m_widget is a QPointer, so it is null if Qt already deleted the widget, and deleting null does
// nothing.
ObjectControl::~ObjectControl() {
    delete m_widget.data();
}

void ObjectControl::setWidget(QWidget* widget) {
    m_widget = widget;
}

// Compares changeValue before and after applyBlock. Change is raised only when the value was
// valid, it differs afterwards, and the form is not designing; kinds that report nothing return an
// invalid QVariant and never raise it. The block is applied even without a widget.
void ObjectControl::modelChanged() {
    const QVariant before = changeValue();
    applyBlock();
    if (before.isValid() && changeValue() != before && !m_form.designing()) raise(ObjectEvent::Change);
    if (!m_widget) return;
    m_widget->setToolTip(m_object.Hint);
    m_widget->setEnabled(m_object.Enable);
    m_widget->setGeometry(m_object.Left, m_object.Top, m_object.Width, m_object.Height);
    m_widget->setVisible(m_form.designing() || m_object.Visible);
}

void ObjectControl::raise(ObjectEvent event, const QMouseEvent* mouse) {
    m_form.objectEvent(m_object, event, mouse);
}

void ObjectControl::forwardMouseEvents(QWidget* source) {
    // Without tracking, MouseMove would only arrive while a button is held.
    source->setMouseTracking(true);
    source->installEventFilter(
        new MouseForwarder(source, [this](ObjectEvent e, const QMouseEvent* m) { raise(e, m); }));
}

// Assumes every Control held by a record is an ObjectControl.
ObjectControl* controlOf(const TAuObject& object) {
    return static_cast<ObjectControl*>(object.Control.get());
}

bool CreateObjectControl(TAuObject& object, QWidget* parent, FormContext& form, bool fromStream) {
    // The old control and its widget go first. A record without a block gets no control and false.
    object.Control.reset();
    if (!object.Block) return false;
    ControlPtr control = makeObjectControl(object, form);
    QWidget* w = control->widget();
    w->setParent(parent);
    control->applyBlock();
    applyHeader(object, *control, fromStream);
    QWidget* host = control->childParent();
    // Only container kinds with a child host get live alignment.
    if (host && isContainerKind(object.ObjectType)) host->installEventFilter(new AlignFilter(object, host));
    object.Control = std::move(control);
    return true;
}

// Recurses depth-first and stops at the first failure, leaving the controls already made in place.
// childrenLoaded runs after all children exist. One explicit alignment pass follows, since
// AlignFilter reacts only to later resizes.
bool CreateChildControls(TAuObject& object, FormContext& form, bool fromStream) {
    ObjectControl* control = controlOf(object);
    if (!control) return false;
    for (auto& child : object.Objects) {
        if (!CreateObjectControl(*child, control->childParent(), form, fromStream)) return false;
        if (!CreateChildControls(*child, form, fromStream)) return false;
    }
    control->childrenLoaded();
    if (QWidget* host = control->childParent()) alignChildren(object, host);
    return true;
}

// The widget's geometry in its parent's coordinates, or nothing once the widget is gone.
std::optional<QRect> ObjectControl::placedBounds() const {
    if (!m_widget) return std::nullopt;
    return m_widget->geometry();
}

} // namespace dovetrel
