// The data commands: DataSet, DataSetLocate and ExecuteSQL on the dataset
// objects of the running form. Database goes through the project-level
// runner, which owns the connections; DBGridNextPage and DBGridPriorPage
// page only web grids and do nothing on the desktop.
#pragma once

#include "actions/Dispatcher.h"

namespace dovetrel {

void registerDataCommands(CommandTable& table);

} // namespace dovetrel
