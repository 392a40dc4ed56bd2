// The commands that compute with values and reach beyond the forms:
// IfThenElse, ShowMessage, SetPropertyValue, the variable commands (String,
// Color, DateTime, Arithmetic), the file commands (LoadFromFile, SaveToFile,
// LoadObjects, FileAndDir, Registry) and the shell and system commands
// (ShellExecute, OpenRunFile, VisitWebsite, SendEmail, PrintDocument, Browse,
// Dialog, SetFocus, Shell, Application).
#pragma once

#include "actions/Dispatcher.h"

#include <optional>

namespace dovetrel {

class ActionHost;
class RunContext;
struct TAuValue;

void registerValueCommands(CommandTable& table);

// OpenRunFile, VisitWebsite, SendEmail, PrintDocument and Browse need no
// form: the project-level runner hands them here with the host of the form
// that ran them, or of the run for the project's start and exit lists. False
// for any other command.
bool DoShellProjectAction(const TAuAction& action, ActionHost& host, RunContext& run);

// IfThenElse's comparison of two values (0 "=", 1 ">", 2 ">=", 3 "<",
// 4 "<=", 5 "<>"): nothing when the pair cannot be compared that way.
std::optional<bool> CompareValues(const TAuValue& left, const TAuValue& right, int comparison);

// The families, registered together by registerValueCommands.
void registerVariableCommands(CommandTable& table);
void registerFileCommands(CommandTable& table);
void registerShellCommands(CommandTable& table);

} // namespace dovetrel
