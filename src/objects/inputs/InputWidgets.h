// What the controls of the input and list kinds share: the typed block, a
// guard that keeps values shown from the block from being written back or
// raised as changes, and the mouse relay of compound widgets.
#pragma once

#include "objects/WidgetKindTable.h"

#include <QFrame>
#include <QObject>
#include <QPalette>

namespace dovetrel {

// The mouse events a kind passes on to its form; the wiring differs per kind.
enum class MouseEventSet : uint8_t {
    All,         // click, double click, enter, leave, down, move, up
    AllButClick, // the same, the widget raising Click itself once it acted on it
    ClickHover,  // click, double click, enter, leave
    None
};

// Helpers of this family's controls.
namespace inputs {

// The font with its colour as the widget's text colour.
void applyFont(QWidget* widget, const TFontData& font);
// `color` as the widget's `role` (the text background of an edit is Base).
void applyColor(QWidget* widget, TColor color, QPalette::ColorRole role);
// `color` filling the whole widget, as behind a check box's caption.
void applyBackground(QWidget* widget, TColor color);
// A single border or none around a framed widget.
void applyBorder(QFrame* frame, uint8_t borderStyle);
// Not a tab stop: the widget still takes the focus when clicked.
void applyTabStop(QWidget* widget, bool tabStop);

} // namespace inputs

class InputControlBase : public ObjectControl {
  public:
    void applyBlock() final;

  protected:
    using ObjectControl::ObjectControl;
    // Shows the block's values in stream order.
    virtual void showBlock() = 0;
    // True while the block is being shown: widget signals then echo the
    // block and are neither written back nor raised.
    bool applying() const { return m_applying; }
    // Runs `change` as if the block were being shown: the widget's signals
    // are neither written back nor raised.
    template <class F> void quietly(F&& change) {
        const bool was = m_applying;
        m_applying = true;
        change();
        m_applying = was;
    }
    // Relays the mouse traffic of `outer` and of every widget inside it
    // (line edits of spin boxes, viewports of lists) as this object's
    // events, once per event, in `outer`'s coordinates. Mouse events never
    // reach the containers behind the control.
    void relayMouse(QWidget* outer, MouseEventSet set);
    // The context of every connection from the widget to this control: it
    // goes before the widget, so that signals the widget sends while it is
    // being torn down reach no handler.
    QObject* receiver() { return &m_receiver; }

  private:
    bool m_applying = false;
    QObject m_receiver;
};

template <class Block> class InputControl : public InputControlBase {
  public:
    Block& block() const { return static_cast<Block&>(*object().Block); }

  protected:
    using InputControlBase::InputControlBase;
};

// The family's entries of the widgets' kind table.
void registerInputControls(WidgetKindTable& table);

} // namespace dovetrel
