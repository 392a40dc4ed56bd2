// One factory per kind family; each returns the control for its own kinds
// and nullptr for the others.
#pragma once

#include "objects/ObjectControl.h"

namespace dovetrel {

using ControlPtr = std::unique_ptr<ObjectControl>;

ControlPtr makeContainerControl(TAuObject& object, FormContext& form);
ControlPtr makeInputControl(TAuObject& object, FormContext& form);
ControlPtr makePictureControl(TAuObject& object, FormContext& form);
ControlPtr makeDataControl(TAuObject& object, FormContext& form);
ControlPtr makeChartControl(TAuObject& object, FormContext& form);

// Kinds whose own widgets come later: a plain widget that keeps the object's
// place and bounds, so that forms holding them load and run.
ControlPtr makePlainControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
