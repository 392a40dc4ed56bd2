// What the forms of one run share and take from outside: the project's
// records, the live connections, the host, the message sink and the runner
// of the form-independent commands. A desktop application has one run for
// the process; a web application has one per browser session. A run belongs
// to the thread that runs its lists; only the project, which nothing changes
// once a run has started, may be shared by runs on other threads.
#pragma once

#include "actions/PropertyTable.h"
#include "data/engine/DBConnection.h"
#include "model/Records.h"

namespace dovetrel {

class ActionForm;
class ActionHost;
class MessageSink;
class RunContext;

// Runs one form-independent command on behalf of `form` (nullptr for the
// project's start and exit lists); false for any other command.
using ProjectActionRunner = bool (*)(RunContext& run, const TAuAction& action, ActionForm* form);

class RunContext {
  public:
    RunContext(const TAutoRunProject& project, ActionHost& host, MessageSink& messages);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const TAutoRunProject& project() const { return m_project; }
    ActionHost& host() const { return m_host; }
    MessageSink& messages() const { return m_messages; }
    data::DBConnectionList& connections() { return m_connections; }

    // Builds the connections again from the project's stored ones and opens
    // those stored as connected, with message boxes on failure.
    void openConnections();

    // The project's start list: each action in order while the stop flag is
    // not set. The length is taken once, before the first action runs.
    void runStartActions();
    // The project's exit list, run when the main form closes: every action in order.
    void runExitActions();

    // The file the form streams are read from: the project file, or the
    // executable of a built application.
    QString projectFile;
    // Runs the form-independent commands; unset, they do nothing.
    ProjectActionRunner runner = nullptr;
    // The application's main form: "[MainForm]", and the form whose closing
    // runs the exit list and ends the run.
    ActionForm* mainForm = nullptr;
    // Set by Exit: the start list ends here and the running forms close.
    bool stop = false;
    // The property rows the run's actions have named.
    PropertyRowCache propertyRows;

  private:
    void runProjectList(const TAuActions& list, bool untilStopped);

    const TAutoRunProject& m_project;
    ActionHost& m_host;
    MessageSink& m_messages;
    data::DBConnectionList m_connections;
};

} // namespace dovetrel
