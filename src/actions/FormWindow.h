// The window side of a running form that the form commands drive: closing
// it, switching it to another project form, knowing whether it is modal. The
// desktop runtime window implements it; the engine itself knows no widgets.
#pragma once

#include "actions/ActionForm.h"

namespace dovetrel {

class FormWindow {
  public:
    virtual ~FormWindow() = default;
    // Arms the close timer (10 ms): the form closes once, after the list that
    // asked for it has finished.
    virtual void closeSoon() = 0;
    // Arms the form-switch timer: the window shows the project form at
    // `index` once the running list has finished. A second request before the
    // timer fires replaces the first.
    virtual void goToFormSoon(int index, bool keepSize) = 0;
    // The window was opened with ShowFormModal.
    virtual bool openedModally() const = 0;
};

// The window of a form, or nullptr for a form without one.
inline FormWindow* formWindow(ActionForm* form) {
    return form ? form->window() : nullptr;
}

} // namespace dovetrel
