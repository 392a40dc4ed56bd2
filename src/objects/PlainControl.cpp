#include "objects/ControlFactories.h"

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

ControlPtr makePlainControl(TAuObject& object, FormContext& form) {
    return std::make_unique<PlainControl>(object, form);
}

} // namespace dovetrel
