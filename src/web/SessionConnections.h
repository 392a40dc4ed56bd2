// A web session's own database connections, read anew from the project
// file's connection block for every session, so that no two sessions share
// a connection.
#pragma once

#include "data/engine/DBConnection.h"
#include "model/ProjectFile.h"

namespace dovetrel::web {

// Why a session's connections did not all load.
inline constexpr char kInitConnectionsFailed[] = "Init database connections failed.";
inline constexpr char kOpenConnectionsFailed[] = "Failed to open database connections.";
inline constexpr char kLoadConnectionsFailed[] = "Failed to load database connections";

struct SessionConnections {
    // Set when the connections did not all load or open.
    bool SessionError = false;
    QString SessionErrorMessage;
};

// Fills `out` with the connections stored at the project's connection block
// offset in `projectFile` and opens, silently, those stored as connected.
// The file is opened for shared reading with `retry` (the runtime's 28
// attempts a second apart); a file that stays unreadable gives no
// connections. A damaged block keeps the connections read before it; a
// connection that does not open stays in the list, closed, and the later
// ones are not loaded; an unreadable count loads none. Each failure sets
// SessionError with one of the three texts above. Without a project file
// (a project held in memory) the project's records are the stored block.
SessionConnections LoadSessionConnections(const TAutoRunProject& project, const QString& projectFile,
                                          OpenRetry retry, data::DBConnectionList& out,
                                          MessageSink& messages);

} // namespace dovetrel::web
