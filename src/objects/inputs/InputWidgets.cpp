#include "objects/ControlFactories.h"

namespace dovetrel {

ControlPtr makeInputControl(TAuObject&, FormContext&) {
    return nullptr;
}

} // namespace dovetrel
