/*
 * Runs the commands that need no form of their own, either for a form's action list or for the
 * project's start and exit lists, and registers every command family in the shared command table.
 * Each case reads only the action's command, Param1, OptionInt and OptionBool. Sounds and shell
 * commands go to the form's host when there is a form, otherwise to the run's host.
 */
#include "runtime/ProjectActions.h"

#include "reports/engine/ReportCommands.h"

#include "actions/ActionHost.h"
#include "actions/CommandSupport.h"
#include "actions/DataCommands.h"
#include "actions/FormCommands.h"
#include "actions/MediaCommands.h"
#include "actions/ValueCommands.h"
#include "model/RoleState.h"
#include "runtime/AutoRunForm.h"

namespace dovetrel {

bool DoProjectAction(RunContext& run, const TAuAction& action, ActionForm* form) {
    switch (action.Command) {
    case ctDatabase: {
        // An unknown connection name fails the action before OptionInt is read.
        data::DBConnection* connection = data::GetDBConnectionFromName(run.connections(), action.Param1);
        if (!connection) return false;
        // OptionInt 0 opens, 1 closes, and any other value gives false.
        if (action.OptionInt == 0) {
            connection->DoOpen(data::kMessageBoxes);
            return true;
        }
        if (action.OptionInt == 1) {
            // Closing a connection that is not connected does nothing but still succeeds.
            if (connection->connected()) connection->DoClose();
            return true;
        }
        return false;
    }
    case ctExit:
        // Ends the start list here; a running application closes its forms
        // in reaction (the form dispatcher arms their close timers).
        run.stop = true;
        return true;
    case ctShowForm:
    case ctShowFormModal: {
        // The designer shows no project forms from a list.
        if (roleState().DesignerRole) return false;
        const int index = findProjectForm(run.project(), action.Param1);
        if (index < 0) return false;
        // The parent stays null when the form's window is not a running form.
        ShowProjectForm(run, index, action.Command == ctShowFormModal ? 1 : 0, action.OptionBool,
                        dynamic_cast<TAutoRunForm*>(formWindow(form)), 0);
        return true;
    }
    case ctOpenRunFile:
    case ctVisitWebsite:
    case ctSendEmail:
    case ctPrintDocument:
    case ctBrowse:
        return DoShellProjectAction(action, form ? form->host() : run.host(), run);
    case ctPlaySound:
    case ctPlayBackMusic:
        // An empty sound path fails without touching the host.
        if (action.Param1.isEmpty()) return false;
        (form ? form->host() : run.host())
            .playSound(action.Command == ctPlaySound ? 0 : 1, resolvedPath(run, action.Param1),
                       action.OptionBool);
        return true;
    case ctStopSound:
    case ctStopBackMusic:
        (form ? form->host() : run.host()).stopSound(action.Command == ctStopSound ? 0 : 1);
        return true;
    default:
        return false;
    }
}

void InstallRuntimeCommands() {
    registerFormCommands(commandTable());
    // Registered after the form commands: the value family's own handlers of
    // the shell commands serve forms directly.
    registerValueCommands(commandTable());
    registerDataCommands(commandTable());
    registerReportCommands(commandTable());
    registerMediaCommands(commandTable());
}

} // namespace dovetrel
