// otDBNavigator: a bar of buttons that move through its dataset and edit it.
#pragma once

#include "objects/WidgetKindTable.h"

namespace dovetrel {

ControlPtr makeDBNavigatorControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
