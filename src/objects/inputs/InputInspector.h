// The inspector rows of the input kinds.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerInputInspector(InspectorTable& table);

} // namespace dovetrel
