#include "objects/inputs/InputWidgets.h"

#include "objects/ControlFactories.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputBlocks.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
#include "objects/inputs/RangeWidgets.h"
#include "objects/inputs/TimerWidget.h"
#include "objects/inputs/TreeViewWidget.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <functional>

namespace dovetrel {

namespace inputs {

void applyFont(QWidget* widget, const TFontData& font) {
    widget->setFont(toQFont(font));
    const QColor color = toQColor(font.Color);
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

void applyColor(QWidget* widget, TColor color, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(color));
    widget->setPalette(palette);
}

void applyBackground(QWidget* widget, TColor color) {
    applyColor(widget, color, widget->backgroundRole());
    widget->setAutoFillBackground(true);
}

void applyBorder(QFrame* frame, uint8_t borderStyle) {
    frame->setFrameShape(borderStyle == InputBorder::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void applyTabStop(QWidget* widget, bool tabStop) {
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace inputs

namespace {

// A compound widget (a spin box and its line edit, a list and its viewport)
// sees one mouse event at several of its parts: a part that ignores an event
// hands it on to its parent. The relay watches every part and passes each
// event on once, mapped into the outer widget.
class MouseRelay final : public QObject {
  public:
    MouseRelay(QWidget* outer, MouseEventSet set, std::function<void(ObjectEvent, const QMouseEvent*)> raise)
        : QObject(outer), m_outer(outer), m_set(set), m_raise(std::move(raise)) {
        outer->setAttribute(Qt::WA_NoMousePropagation);
        watch(outer);
        for (QWidget* part : outer->findChildren<QWidget*>()) {
            // Scroll bars and popups are not the control's face: the
            // platform raises no mouse events of a control for them.
            if (part->isWindow() || qobject_cast<QScrollBar*>(part)) continue;
            watch(part);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
            if (watched == m_outer) pass(ObjectEvent::MouseEnter, nullptr);
            break;
        case QEvent::Leave:
            if (watched == m_outer) pass(ObjectEvent::MouseLeave, nullptr);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            mouse(*static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void watch(QWidget* part) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }

    void mouse(const QMouseEvent& event) {
        // The copy handed on to a parent keeps type, time stamp and place.
        if (event.type() == m_lastType && event.timestamp() == m_lastTime &&
            event.globalPosition() == m_lastPlace)
            return;
        m_lastType = event.type();
        m_lastTime = event.timestamp();
        m_lastPlace = event.globalPosition();

        const QMouseEvent mapped(event.type(), m_outer->mapFromGlobal(event.globalPosition()),
                                 event.scenePosition(), event.globalPosition(), event.button(),
                                 event.buttons(), event.modifiers(), event.pointingDevice());
        switch (event.type()) {
        case QEvent::MouseButtonPress:
            m_pressed = event.button() == Qt::LeftButton;
            if (m_pressed) pass(ObjectEvent::MouseDown, &mapped);
            break;
        case QEvent::MouseButtonRelease:
            if (event.button() != Qt::LeftButton) break;
            pass(ObjectEvent::MouseUp, &mapped);
            if (m_pressed && m_outer->rect().contains(mapped.position().toPoint()))
                pass(ObjectEvent::Click, &mapped);
            m_pressed = false;
            break;
        case QEvent::MouseButtonDblClick:
            if (event.button() == Qt::LeftButton) pass(ObjectEvent::DblClick, &mapped);
            break;
        default:
            pass(ObjectEvent::MouseMove, &mapped);
            break;
        }
    }

    void pass(ObjectEvent event, const QMouseEvent* mouse) {
        switch (m_set) {
        case MouseEventSet::All:
            break;
        case MouseEventSet::AllButClick:
            if (event == ObjectEvent::Click) return;
            break;
        case MouseEventSet::ClickHover:
            if (event != ObjectEvent::Click && event != ObjectEvent::DblClick &&
                event != ObjectEvent::MouseEnter && event != ObjectEvent::MouseLeave)
                return;
            break;
        case MouseEventSet::None:
            return;
        }
        m_raise(event, mouse);
    }

    QWidget* m_outer;
    MouseEventSet m_set;
    std::function<void(ObjectEvent, const QMouseEvent*)> m_raise;
    bool m_pressed = false;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTime = 0;
    QPointF m_lastPlace;
};

template <class Control> ControlPtr make(TAuObject& object, FormContext& form) {
    return std::make_unique<Control>(object, form);
}

} // namespace

void InputControlBase::applyBlock() {
    quietly([this] { showBlock(); });
}

void InputControlBase::relayMouse(QWidget* outer, MouseEventSet set) {
    if (set == MouseEventSet::None) {
        outer->setAttribute(Qt::WA_NoMousePropagation);
        return;
    }
    const QPointer<QObject> alive = receiver();
    new MouseRelay(outer, set, [this, alive](ObjectEvent event, const QMouseEvent* mouse) {
        if (alive) raise(event, mouse);
    });
}

ControlPtr makeInputControl(TAuObject& object, FormContext& form) {
    switch (object.ObjectType) {
    case otStandardButton:
        return make<AuStandardButton>(object, form);
    case otEdit:
        return make<AuEdit>(object, form);
    case otCheckBox:
        return make<AuCheckBox>(object, form);
    case otRadioButton:
        return make<AuRadioButton>(object, form);
    case otListBox:
        return make<AuListBox>(object, form);
    case otComboBox:
        return make<AuComboBox>(object, form);
    case otMemo:
        return make<AuMemo>(object, form);
    case otMaskEdit:
        return make<AuMaskEdit>(object, form);
    case otSpinEdit:
        return make<AuSpinEdit>(object, form);
    case otDateTimePicker:
        return make<AuDateTimePicker>(object, form);
    case otRichText:
        return make<AuRichText>(object, form);
    case otTimer:
        return make<AuTimer>(object, form);
    case otScrollBar:
        return make<AuScrollBar>(object, form);
    case otTrackBar:
        return make<AuTrackBar>(object, form);
    case otProgressBar:
        return make<AuProgressBar>(object, form);
    case otMonthCalendar:
        return make<AuMonthCalendar>(object, form);
    case otColorBox:
        return make<AuColorBox>(object, form);
    case otListView:
        return make<AuListView>(object, form);
    case otTreeView:
        return make<AuTreeView>(object, form);
    default:
        return nullptr;
    }
}

} // namespace dovetrel
