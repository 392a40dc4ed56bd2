// Runs action lists. Each command family registers its handlers in the
// command table; the dispatcher looks the command up and runs it.
#pragma once

#include "actions/ActionForm.h"

#include <QString>
#include <array>

namespace dovetrel {

// Raised by an operation that must end the running list and the lists
// around it for the current event (text that is no number, division by
// zero, a failing file or dataset). The event's top level catches it and
// shows the message; everything else that goes wrong makes one action do
// nothing.
struct ActionError {
    QString message;
};

// form is nullptr for the project's start and exit lists.
using CommandHandler = bool (*)(ActionForm* form, const TAuAction& action);

class CommandTable {
  public:
    void set(TCommandType command, CommandHandler handler) { m_handlers[command] = handler; }
    CommandHandler get(int command) const {
        return command >= 0 && command < kCommandTypeCount ? m_handlers[size_t(command)] : nullptr;
    }

  private:
    std::array<CommandHandler, kCommandTypeCount> m_handlers{};
};

// The process-wide table, filled once by the command families.
CommandTable& commandTable();

// Runs one action; unknown or unregistered commands do nothing.
bool DoAction(ActionForm* form, const TAuAction& action);
// Runs the list in order; the count is taken before the first action. An
// ActionError passes through to the caller.
bool RunActions(ActionForm* form, const TAuActions& list);
// Runs a list for an event: an ActionError ends it and is shown by the form's host.
void RunEventActions(ActionForm* form, const TAuActions& list);

} // namespace dovetrel
