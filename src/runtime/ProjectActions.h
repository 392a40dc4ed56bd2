// The project-level action runner of the desktop runtime: the commands that
// need no form of their own, run for the project's start and exit lists and
// handed over by the form dispatcher.
#pragma once

#include "actions/RunContext.h"

namespace dovetrel {

// Runs one form-independent command on behalf of `form` (nullptr for the
// project's start and exit lists): Database opens or closes a connection of
// the run, Exit sets the run's stop flag, ShowForm and ShowFormModal open a
// project form with `form` as its parent, the shell commands open files,
// addresses and folders, the sound commands play and stop the host's two
// channels. Any other command has no effect and gives false.
bool DoProjectAction(RunContext& run, const TAuAction& action, ActionForm* form);

// Fills the command table with the form, value and data commands. Called
// once when a run starts; the run's runner is DoProjectAction.
void InstallRuntimeCommands();

} // namespace dovetrel
