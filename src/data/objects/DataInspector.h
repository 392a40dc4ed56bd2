// The inspector rows of the data-bound controls. The dataset, field and
// list names are typed; their drop-down lists are not built here.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerDataInspector(InspectorTable& table);

} // namespace dovetrel
