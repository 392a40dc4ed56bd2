// otDBCheckBox and otDBRadioGroup: a field chosen among checked values.
#pragma once

#include "objects/WidgetKindTable.h"

namespace dovetrel {

ControlPtr makeDBCheckBoxControl(TAuObject& object, FormContext& form);
ControlPtr makeDBRadioGroupControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
