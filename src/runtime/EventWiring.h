// Which events of a kind's control reach the runtime form's handlers. A
// control may see more (a plain widget forwards every mouse event); the form
// takes only what the kind is wired for.
#pragma once

#include "objects/ObjectControl.h"

namespace dovetrel {

bool KindRaises(TObjectType kind, ObjectEvent event);

// The kinds whose change runs their "Actions (OnChange)" list.
bool KindRunsChangeActions(TObjectType kind);

} // namespace dovetrel
