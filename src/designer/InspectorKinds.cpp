// Every kind family's inspector part. A new family adds its registration
// here; its rows live in its own folder.
#include "designer/InspectorTable.h"
#include "objects/containers/ContainerInspector.h"
#include "objects/inputs/InputInspector.h"
#include "objects/pictures/PictureInspector.h"

namespace dovetrel {

void registerInspectorKinds(InspectorTable& table) {
    registerContainerInspector(table);
    registerInputInspector(table);
    registerPictureInspector(table);
}

} // namespace dovetrel
