// The inspector rows of the picture and text kinds.
#pragma once

namespace dovetrel {

class InspectorTable;

void registerPictureInspector(InspectorTable& table);

} // namespace dovetrel
