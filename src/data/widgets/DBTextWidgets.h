// otDBText, otDBEdit and otDBMemo: one field of the dataset as text.
#pragma once

#include "objects/WidgetKindTable.h"

namespace dovetrel {

ControlPtr makeDBTextControl(TAuObject& object, FormContext& form);
ControlPtr makeDBEditControl(TAuObject& object, FormContext& form);
ControlPtr makeDBMemoControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
