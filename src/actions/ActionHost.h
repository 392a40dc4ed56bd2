// Everything the action engine needs from the outside world goes through this
// one interface: the desktop host shows Qt dialogs and starts programs, the
// web host answers through the browser, the test host records every call and
// answers from a script.
#pragma once

#include "model/Messages.h"

#include <QString>
#include <QStringList>

namespace dovetrel {

class ActionHost {
  public:
    virtual ~ActionHost() = default;
    // A message box; returns the button chosen.
    virtual MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon,
                                     MessageButtons buttons, MessageAnswer defaultAnswer) = 0;
    // The application's top-level error handler: shows an error that ended an event's lists.
    virtual void showError(const QString& message) = 0;
};

} // namespace dovetrel
