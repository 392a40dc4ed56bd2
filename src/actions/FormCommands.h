// The form-level commands: closing and switching the running form, the
// counted loop, running a variable's custom list, and the hand-over of the
// form-independent commands to the project-level runner.
#pragma once

#include "actions/Dispatcher.h"
#include "actions/RunContext.h"

namespace dovetrel {

// Database, Exit, ShowForm, ShowFormModal, OpenRunFile, VisitWebsite,
// SendEmail, PrintDocument, Browse, PlaySound, StopSound, PlayBackMusic and
// StopBackMusic: the commands that need no form of their own.
bool isProjectCommand(int command);

// CloseForm, GotoForm, Loop, DoCustomActions, and every form-independent
// command through the runner of the form's run.
void registerFormCommands(CommandTable& table);

// Index of the first project form whose name equals `name` exactly, or -1.
int findProjectForm(const TAutoRunProject& project, const QString& name);

// "[MainForm]" and "[ParentForm]" name another window in place of an object.
// They are honoured only in a run (never in the designer) and only with a
// non-empty path beside them. When they are, `selected` receives that form
// (nullptr when there is none) and the result is true; an ordinary object
// name gives false.
bool selectPseudoForm(ActionForm& form, const QString& name, const QString& path, ActionForm*& selected);

// An object path with each dot-separated part trimmed of blanks.
QString trimmedObjectPath(const QString& path);

} // namespace dovetrel
