// The inspector rows of the shape, balloon and note kinds.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerShapeInspector(InspectorTable& table);

} // namespace dovetrel
