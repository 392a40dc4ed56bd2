#include "runtime/ProjectActions.h"

#include "actions/ActionHost.h"
#include "actions/DataCommands.h"
#include "actions/FormCommands.h"
#include "actions/ValueCommands.h"
#include "model/RoleState.h"
#include "runtime/AutoRunForm.h"
#include "runtime/ProjectConnections.h"
#include "runtime/RuntimeHost.h"

namespace dovetrel {

namespace {

// Errors that end a project list are shown like those of a form's lists.
void runProjectList(const TAuActions& list, bool untilStopped) {
    const size_t count = list.size();
    try {
        for (size_t i = 0; i < count && i < list.size(); ++i) {
            if (untilStopped && roleState().Stop) break;
            DoProjectAction(list[i], nullptr);
        }
    } catch (const ActionError& error) {
        ActionHost* host = applicationHost();
        (host ? *host : runtimeActionHost()).showError(error.message);
    }
}

} // namespace

bool DoProjectAction(const TAuAction& action, ActionForm* form) {
    switch (action.Command) {
    case ctDatabase: {
        data::DBConnection* connection = data::GetDBConnectionFromName(projectConnections(), action.Param1);
        if (!connection) return false;
        if (action.OptionInt == 0) {
            connection->DoOpen(data::kMessageBoxes);
            return true;
        }
        if (action.OptionInt == 1) {
            if (connection->connected()) connection->DoClose();
            return true;
        }
        return false;
    }
    case ctExit:
        // Ends the start list here; a running application closes its forms
        // in reaction (the form dispatcher arms their close timers).
        roleState().Stop = true;
        return true;
    case ctShowForm:
    case ctShowFormModal: {
        if (roleState().DesignerRole) return false;
        const int index = findProjectForm(action.Param1);
        if (index < 0) return false;
        ShowProjectForm(index, action.Command == ctShowFormModal ? 1 : 0, action.OptionBool,
                        dynamic_cast<TAutoRunForm*>(form), 0);
        return true;
    }
    case ctOpenRunFile:
    case ctVisitWebsite:
    case ctSendEmail:
    case ctPrintDocument:
    case ctBrowse:
        return DoShellProjectAction(action, form);
    default:
        return false;
    }
}

void RunStartActions(const TAuActions& list) {
    runProjectList(list, true);
}

void RunExitActions(const TAuActions& list) {
    runProjectList(list, false);
}

void InstallRuntimeCommands() {
    registerFormCommands(commandTable());
    // Registered after the form commands: the value family's own handlers of
    // the shell commands serve forms directly.
    registerValueCommands(commandTable());
    registerDataCommands(commandTable());
    setProjectActionRunner(&DoProjectAction);
}

} // namespace dovetrel
