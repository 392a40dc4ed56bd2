// The inspector rows of the container kinds.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerContainerInspector(InspectorTable& table);

} // namespace dovetrel
