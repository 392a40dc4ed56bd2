// Helpers of the runtime tests that run forms over databases: a project
// connection to a SQLite file, opened as a project load opens it, and a
// running form loaded from a model built in memory.
#pragma once

#include "data/EngineTestSupport.h"
#include "runtime/RuntimeTestSupport.h"

namespace dovetrel::test {

// Stores a connection to the SQLite file as connected and opens the run's connections.
inline void openProjectSqlite(RuntimeFixture& fixture, const QString& name, const QString& file) {
    TDBConnectionData connection =
        connectionData(name, QStringLiteral("Provider=SQLite;Data Source=") + file);
    connection.DBConnected = true;
    fixture.project.Connections.push_back(connection);
    fixture.run.openConnections();
}

// A running form of the run over the model, which it takes.
inline std::unique_ptr<TAutoRunForm> loadRunningForm(RunContext& run, TFormModel& form) {
    auto window = std::make_unique<TAutoRunForm>(run);
    const bool loaded = window->loadModel(
        [&form](TFormModel& model) {
            model = std::move(form);
            return true;
        },
        false);
    EXPECT_TRUE(loaded);
    return window;
}

} // namespace dovetrel::test
