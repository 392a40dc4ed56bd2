// The project-level action runner: the commands that need no form of their
// own, run for the project's start and exit lists and handed over by the
// form dispatcher.
#pragma once

#include "actions/ActionForm.h"

namespace dovetrel {

// Runs one form-independent command on behalf of `form` (nullptr for the
// project's start and exit lists): Database opens or closes a connection of
// the project, Exit sets the stop flag, ShowForm and
// ShowFormModal open a project form with `form` as its parent, the shell
// commands open files, addresses and folders. Any other command has no
// effect and gives false.
bool DoProjectAction(const TAuAction& action, ActionForm* form);

// The project's start list: each action in order while the stop flag is not
// set. The length is taken once, before the first action runs.
void RunStartActions(const TAuActions& list);
// The project's exit list, run when the main window closes: every action in
// order.
void RunExitActions(const TAuActions& list);

// Fills the command table with the form commands and hands the
// form-independent ones to DoProjectAction. Called once when a run starts.
void InstallRuntimeCommands();

} // namespace dovetrel
