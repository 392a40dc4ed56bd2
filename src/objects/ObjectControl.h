// The live controls of objects: a Qt widget per object that shows the
// object's block, raises the object's events to its runtime form, and is
// owned by the object record.
#pragma once

#include "actions/ObjectEvents.h"
#include "model/Records.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class QMouseEvent;

namespace dovetrel {

class ActionHost;
class MessageSink;

// What a control needs from the runtime form that hosts it.
class FormContext {
  public:
    virtual ~FormContext() = default;
    // The designer's working form outside a preview: controls take their
    // design looks and raise no actions.
    virtual bool designing() const = 0;
    // A control of `object` raised an event; mouse events carry their event.
    virtual void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent* mouse = nullptr) = 0;
    // An item of a main or popup menu was chosen.
    virtual void menuItemClicked(const TMenuItemData& item) = 0;
    // The host of the running form, which serves the controls' dialogs;
    // nullptr where no form runs (the designer).
    virtual ActionHost* actionHost() { return nullptr; }
    // Where the controls' boxes go.
    virtual MessageSink& messages() = 0;
};

class ObjectControl : public ObjectView {
  public:
    ObjectControl(TAuObject& object, FormContext& form);
    ~ObjectControl() override;
    ObjectControl(const ObjectControl&) = delete;
    ObjectControl& operator=(const ObjectControl&) = delete;

    TAuObject& object() const { return m_object; }
    FormContext& form() const { return m_form; }
    QWidget* widget() const { return m_widget; }
    std::optional<QRect> placedBounds() const override;
    // Where the children's widgets go (a panel itself, a notebook's page control).
    virtual QWidget* childParent() const { return m_widget; }
    // Shows the block's values, in stream order (after a read, or a change by name).
    virtual void applyBlock() = 0;
    // Called once the object's children are loaded (notebook pages, list rebuilds).
    virtual void childrenLoaded() {}
    // The running form has been shown (or switched to) and faded in: what
    // starts with the form, such as a media player's playing, starts now.
    virtual void formShown() {}
    // An action changed the block or the header: show the new values. When
    // the value the kind reports changes of (changeValue) moved, the control
    // raises its change event, as the user's edit would.
    void modelChanged() override;
    // The value whose changes the kind reports as its change event (a text,
    // a position, a page); nothing for kinds that report none.
    virtual QVariant changeValue() const { return {}; }

  protected:
    // Takes the widget; it is deleted with this control unless Qt deleted it first.
    void setWidget(QWidget* widget);
    // Routes click, double click, enter, leave and the mouse buttons of
    // `source` to the form as this object's events.
    void forwardMouseEvents(QWidget* source);
    // Raises an event of this object on its form.
    void raise(ObjectEvent event, const QMouseEvent* mouse = nullptr);

  private:
    TAuObject& m_object;
    FormContext& m_form;
    QPointer<QWidget> m_widget;
};

// The object's control, or nullptr.
ObjectControl* controlOf(const TAuObject& object);

// Creates the control of the object's kind (the record already holds its
// block), parents it, shows the block, applies the header (hint, cursor,
// popup menu, enabled, visible, align, bounds) and connects its events.
// Width and height come from the header only when the object was read from a
// stream; a new object keeps its kind's default size.
bool CreateObjectControl(TAuObject& object, QWidget* parent, FormContext& form, bool fromStream);

// Creates the controls of the whole subtree below `object` (whose control exists).
bool CreateChildControls(TAuObject& object, FormContext& form, bool fromStream);

} // namespace dovetrel
