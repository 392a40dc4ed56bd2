// The project-level action runner: the commands that need no form of their
// own, run for the project's start and exit lists and delegated to by the
// form dispatcher.
#pragma once

#include "model/Records.h"

namespace dovetrel {

// Runs one form-independent command; any other command has no effect.
void DoProjectAction(const TAuAction& action);

// The project's start list: each action in order while the stop flag is not
// set. The length is taken once, before the first action runs.
void RunStartActions(const TAuActions& list);

} // namespace dovetrel
