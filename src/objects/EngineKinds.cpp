// Every kind family's engine part, in the order of the kind enumeration's
// families. A new family adds its registration here; its entries live in its
// own folder.
#include "actions/EngineKindTable.h"
#include "data/objects/DataEngine.h"
#include "objects/containers/ContainerEngine.h"
#include "objects/effects/EffectEngine.h"
#include "objects/inputs/InputEngine.h"
#include "objects/media/MediaEngine.h"
#include "objects/pictures/PictureEngine.h"
#include "objects/shapes/ShapeEngine.h"
#include "reports/charts/ChartEngine.h"
#include "reports/objects/ReportEngine.h"

namespace dovetrel {

void registerEngineKinds(EngineKindTable& table) {
    registerContainerEngine(table);
    registerInputEngine(table);
    registerPictureEngine(table);
    registerEffectEngine(table);
    registerShapeEngine(table);
    registerMediaEngine(table);
    registerDataEngine(table);
    registerReportEngine(table);
    registerChartEngine(table);
}

} // namespace dovetrel
