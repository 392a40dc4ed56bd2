/*
 * Builds the run's connections from the project records, and runs the project's start and exit
 * lists through the runner with no form; an ActionError ends the list and its message goes to the
 * host's error box.
 */
#include "actions/RunContext.h"

#include "actions/ActionHost.h"
#include "actions/Dispatcher.h"

namespace dovetrel {

RunContext::RunContext(const TAutoRunProject& project, ActionHost& host, MessageSink& messages)
    : m_project(project), m_host(host), m_messages(messages) {}

void RunContext::openConnections() {
    m_connections.clear();
    for (const TDBConnectionData& stored : m_project.Connections) {
        m_connections.push_back(std::make_unique<data::DBConnection>(stored, m_messages));
        if (stored.DBConnected) m_connections.back()->DoOpen(data::kMessageBoxes);
    }
}

void RunContext::runStartActions() {
    runProjectList(m_project.OnStartActions, true);
}

void RunContext::runExitActions() {
    runProjectList(m_project.OnExitActions, false);
}

// Errors that end a project list are shown like those of a form's lists.
void RunContext::runProjectList(const TAuActions& list, bool untilStopped) {
    const size_t count = list.size();
    try {
        // count is fixed before the first action, so actions appended while the list runs are not
        // reached; the size check stops early if the list shrinks.
        for (size_t i = 0; i < count && i < list.size(); ++i) {
            if (untilStopped && stop) break;
            if (runner) runner(*this, list[i], nullptr);
        }
    } catch (const ActionError& error) {
        m_host.showError(error.message);
    }
}

} // namespace dovetrel
