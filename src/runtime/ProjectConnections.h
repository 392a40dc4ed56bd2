// The database connections of the desktop project: one list for the
// designer and a built application, in the project's stored order.
#pragma once

#include "data/engine/DBConnection.h"

namespace dovetrel {

data::DBConnectionList& projectConnections();

// Builds the list again from the project's stored connections and opens
// those stored as connected, with message boxes on failure.
void OpenProjectConnections();

// What the project stores for a live list: each connection's setting with its
// connected state at this moment, which the project writer stores.
std::vector<TDBConnectionData> StoredConnections(const data::DBConnectionList& list);

} // namespace dovetrel
