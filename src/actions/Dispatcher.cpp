/*
 * One process-wide table maps each command to its handler. RunEventActions calls RunActions, which
 * runs each item through DoAction, and shows any ActionError through the form's host.
 */
#include "actions/Dispatcher.h"

#include "actions/ActionHost.h"

namespace dovetrel {

CommandTable& commandTable() {
    static CommandTable table;
    return table;
}

bool DoAction(ActionForm* form, const TAuAction& action) {
    CommandHandler handler = commandTable().get(action.Command);
    return handler ? handler(form, action) : false;
}

bool RunActions(ActionForm* form, const TAuActions& list) {
    const size_t count = list.size();
    // The second bound ends the loop early if the list shrinks while its actions run.
    for (size_t i = 0; i < count && i < list.size(); ++i)
        DoAction(form, list[i]);
    return true;
}

void RunEventActions(ActionForm* form, const TAuActions& list) {
    try {
        RunActions(form, list);
    } catch (const ActionError& error) {
        if (form) form->host().showError(error.message);
    }
}

} // namespace dovetrel
