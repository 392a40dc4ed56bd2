// The action host of the desktop runtime.
#pragma once

#include "actions/ActionHost.h"

namespace dovetrel {

// The process's one desktop host: Qt dialogs, the desktop's handlers and
// programs started without a shell.
ActionHost& runtimeActionHost();

} // namespace dovetrel
