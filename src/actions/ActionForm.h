// What the action engine needs from the form an action runs for. The form
// session implements it for desktop windows, web pages and headless runs;
// the engine itself knows no widgets.
#pragma once

#include "model/Records.h"

namespace dovetrel {

class ActionHost;
class FormWindow;
class RunContext;

class ActionForm {
  public:
    virtual ~ActionForm() = default;
    // The object at a path of this form ("Panel1.Edit1"), or nullptr.
    virtual TAuObject* findObject(const QString& path) = 0;
    // The application's main form, and the form that opened this one (or nullptr).
    virtual ActionForm* mainForm() = 0;
    virtual ActionForm* parentForm() = 0;
    // The outside world: boxes, dialogs, files, shell, clipboard.
    virtual ActionHost& host() = 0;
    // The run the form belongs to: the project, its connections, the
    // project-level commands.
    virtual RunContext& run() = 0;
    // The window that shows the form; nullptr for a form without one.
    virtual FormWindow* window() { return nullptr; }
};

} // namespace dovetrel
