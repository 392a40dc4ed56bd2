#include "objects/ControlFactories.h"

namespace dovetrel {

ControlPtr makePictureControl(TAuObject&, FormContext&) {
    return nullptr;
}

} // namespace dovetrel
