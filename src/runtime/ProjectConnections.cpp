#include "runtime/ProjectConnections.h"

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
    for (const TDBConnectionData& stored : project().Connections) {
        list.push_back(std::make_unique<data::DBConnection>(stored));
        if (stored.DBConnected) list.back()->DoOpen(data::kMessageBoxes);
    }
}

} // namespace dovetrel
