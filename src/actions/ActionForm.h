// What the action engine needs from the window an action runs for. The
// desktop runtime form and the web page implement it; the engine itself
// knows no widgets.
#pragma once

#include "model/Records.h"

namespace dovetrel {

class ActionHost;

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
};

} // namespace dovetrel
