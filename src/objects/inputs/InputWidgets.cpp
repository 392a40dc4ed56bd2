/*
 * Applies block values to Qt widgets and relays mouse input from compound widgets to the object's
 * events. The helpers in the inputs namespace set fonts, palette colours, frames and focus policy,
 * each by changing a copy of the widget's palette or a single property. MouseRelay is an event
 * filter on a widget and its inner parts: it turns raw Qt mouse events into MouseDown, MouseUp,
 * Click, DblClick, MouseMove, MouseEnter and MouseLeave, drops the repeats a child hands on to its
 * parent, and filters them by the control's event set. InputControlBase::relayMouse installs the
 * relay, and registerInputControls maps each input kind to the factory that builds its control.
 */
#include "objects/inputs/InputWidgets.h"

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

// The font colour goes into the Text, WindowText and ButtonText roles, so it shows whichever of
// these the widget draws its text with.
void applyFont(QWidget* widget, const TFontData& font) {
    widget->setFont(toQFont(font));
    const QColor color = toQColor(font.Color);
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

// palette() returns a copy, so the changed palette has to be set back for the colour to take
// effect.
void applyColor(QWidget* widget, TColor color, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(color));
    widget->setPalette(palette);
}

void applyBackground(QWidget* widget, TColor color) {
    // Qt fills a widget's background only when autoFillBackground is on, so without that line the
    // colour would not show.
    applyColor(widget, color, widget->backgroundRole());
    widget->setAutoFillBackground(true);
}

void applyBorder(QFrame* frame, uint8_t borderStyle) {
    // Any border value other than bsSingle gives no frame.
    frame->setFrameShape(borderStyle == InputBorder::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void applyTabStop(QWidget* widget, bool tabStop) {
    // With the tab stop off, the widget can still take focus by a click.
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
    // The relay is a child of the outer widget and is destroyed with it. WA_NoMousePropagation
    // keeps mouse events from passing beyond the outer widget to its own parent. Parts are found
    // once, here, so a part created later is not watched.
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

    // The filter always returns false, so each part still handles its own event. Enter and Leave
    // count only on the outer widget, since moving between inner parts also sends them to each
    // part.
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
        // Mouse tracking makes moves with no button held reach the filter too.
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }

    // When a list's viewport ignores a press and Qt hands it to the list, the filter sees the same
    // event twice; the second copy matches the stored type, time and global position and is
    // dropped.
    void mouse(const QMouseEvent& event) {
        // The copy handed on to a parent keeps type, time stamp and place.
        if (event.type() == m_lastType && event.timestamp() == m_lastTime &&
            event.globalPosition() == m_lastPlace)
            return;
        m_lastType = event.type();
        m_lastTime = event.timestamp();
        m_lastPlace = event.globalPosition();

        // The position is mapped into the outer widget, so event coordinates are the same
        // whichever part the mouse was over.
        const QMouseEvent mapped(event.type(), m_outer->mapFromGlobal(event.globalPosition()),
                                 event.scenePosition(), event.globalPosition(), event.button(),
                                 event.buttons(), event.modifiers(), event.pointingDevice());
        switch (event.type()) {
        case QEvent::MouseButtonPress:
            // Only a left press arms a click; any other press disarms it. A left release raises
            // MouseUp and then Click only if armed and still inside the outer widget, and every
            // left release disarms the click.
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
        // AllButClick drops only Click; ClickHover keeps only Click, DblClick, MouseEnter and
        // MouseLeave; None drops everything.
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
    // Set by a left press, cleared by any other press and by every left release.
    bool m_pressed = false;
    // Type, time stamp and global position of the last event handled, used to drop its copy when a
    // parent receives it again.
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTime = 0;
    QPointF m_lastPlace;
};

} // namespace

void InputControlBase::applyBlock() {
    quietly([this] { showBlock(); });
}

// With MouseEventSet::None, no relay is made; the outer widget only stops propagation, so no mouse
// event passes up to the container.
void InputControlBase::relayMouse(QWidget* outer, MouseEventSet set) {
    if (set == MouseEventSet::None) {
        outer->setAttribute(Qt::WA_NoMousePropagation);
        return;
    }
    // The callback captures this, so it calls raise only while the receiver, held in a QPointer,
    // still exists; once the receiver is destroyed, the pointer reads null and events are dropped.
    const QPointer<QObject> alive = receiver();
    new MouseRelay(outer, set, [this, alive](ObjectEvent event, const QMouseEvent* mouse) {
        if (alive) raise(event, mouse);
    });
}

void registerInputControls(WidgetKindTable& table) {
    // Only the control field is set, so every other field of each entry keeps its default value.
    table.add(otStandardButton, {.control = makeControl<AuStandardButton>});
    table.add(otEdit, {.control = makeControl<AuEdit>});
    table.add(otCheckBox, {.control = makeControl<AuCheckBox>});
    table.add(otRadioButton, {.control = makeControl<AuRadioButton>});
    table.add(otListBox, {.control = makeControl<AuListBox>});
    table.add(otComboBox, {.control = makeControl<AuComboBox>});
    table.add(otMemo, {.control = makeControl<AuMemo>});
    table.add(otMaskEdit, {.control = makeControl<AuMaskEdit>});
    table.add(otSpinEdit, {.control = makeControl<AuSpinEdit>});
    table.add(otDateTimePicker, {.control = makeControl<AuDateTimePicker>});
    table.add(otRichText, {.control = makeControl<AuRichText>});
    table.add(otTimer, {.control = makeControl<AuTimer>});
    table.add(otScrollBar, {.control = makeControl<AuScrollBar>});
    table.add(otTrackBar, {.control = makeControl<AuTrackBar>});
    table.add(otProgressBar, {.control = makeControl<AuProgressBar>});
    table.add(otMonthCalendar, {.control = makeControl<AuMonthCalendar>});
    table.add(otColorBox, {.control = makeControl<AuColorBox>});
    table.add(otListView, {.control = makeControl<AuListView>});
    table.add(otTreeView, {.control = makeControl<AuTreeView>});
}

} // namespace dovetrel
