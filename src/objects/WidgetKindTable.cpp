/*
 * Builds the kind table once and makes the control for an object from its kind's factory, falling
 * back to a plain widget control.
 */
#include "objects/WidgetKindTable.h"

namespace dovetrel {

namespace {

class PlainControl final : public ObjectControl {
  public:
    PlainControl(TAuObject& object, FormContext& form) : ObjectControl(object, form) {
        auto* w = new QWidget;
        setWidget(w);
        forwardMouseEvents(w);
    }
    void applyBlock() override {}
};

} // namespace

const WidgetKind& widgetKind(TObjectType kind) {
    // The static is initialised on the first call only, so registerWidgetKinds runs once.
    static const std::unique_ptr<const WidgetKindTable> table = [] {
        auto t = std::make_unique<WidgetKindTable>();
        registerWidgetKinds(*t);
        return t;
    }();
    return table->get(kind);
}

ControlPtr makeObjectControl(TAuObject& object, FormContext& form) {
    const ControlFactory make = widgetKind(object.ObjectType).control;
    // A kind with no factory, or a factory returning nullptr, gets the plain control.
    if (ControlPtr control = make ? make(object, form) : nullptr) return control;
    return std::make_unique<PlainControl>(object, form);
}

} // namespace dovetrel
