// The controls of the data-bound kinds, one group per file. Each returns the
// control for its own kinds and nullptr for the others; makeDataControl asks
// them in turn.
#pragma once

#include "objects/ControlFactories.h"

namespace dovetrel {

ControlPtr makeDataNavigatorControl(TAuObject& object, FormContext& form);
ControlPtr makeDataTextControl(TAuObject& object, FormContext& form);
ControlPtr makeDataRichTextImageControl(TAuObject& object, FormContext& form);
ControlPtr makeDataChoiceControl(TAuObject& object, FormContext& form);
ControlPtr makeDataListControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
