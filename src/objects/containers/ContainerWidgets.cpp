#include "objects/ControlFactories.h"

namespace dovetrel {

ControlPtr makeContainerControl(TAuObject&, FormContext&) {
    return nullptr;
}

} // namespace dovetrel
