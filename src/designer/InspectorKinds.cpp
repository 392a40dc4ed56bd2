// Every kind family's inspector part. A new family adds its registration
// here; its rows live in its own folder.
#include "data/objects/DataInspector.h"
#include "designer/InspectorTable.h"
#include "objects/containers/ContainerInspector.h"
#include "objects/effects/EffectInspector.h"
#include "objects/inputs/InputInspector.h"
#include "objects/media/MediaInspector.h"
#include "objects/pictures/PictureInspector.h"
#include "objects/shapes/ShapeInspector.h"

namespace dovetrel {

void registerInspectorKinds(InspectorTable& table) {
    registerContainerInspector(table);
    registerDataInspector(table);
    registerEffectInspector(table);
    registerInputInspector(table);
    registerMediaInspector(table);
    registerPictureInspector(table);
    registerShapeInspector(table);
}

} // namespace dovetrel
