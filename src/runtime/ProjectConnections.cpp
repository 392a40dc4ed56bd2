#include "runtime/ProjectConnections.h"

#include "model/ProjectOps.h"

namespace dovetrel {

data::DBConnectionList& projectConnections() {
    // Never destroyed: Qt SQL's own connection registry is gone before a
    // static list's destructor would run at exit.
    static auto* list = new data::DBConnectionList;
    return *list;
}

void OpenProjectConnections() {
    data::DBConnectionList& list = projectConnections();
    list.clear();
    // A new or reset project closes the datasets of these connections and frees them.
    SetProjectResetHook([] { projectConnections().clear(); });
    for (const TDBConnectionData& stored : project().Connections) {
        list.push_back(std::make_unique<data::DBConnection>(stored));
        if (stored.DBConnected) list.back()->DoOpen(data::kMessageBoxes);
    }
}

std::vector<TDBConnectionData> StoredConnections(const data::DBConnectionList& list) {
    std::vector<TDBConnectionData> stored;
    stored.reserve(list.size());
    for (const auto& connection : list) {
        stored.push_back(connection->data());
        // A provider may have dropped the connection since it was opened.
        stored.back().DBConnected = connection->connected();
    }
    return stored;
}

} // namespace dovetrel
