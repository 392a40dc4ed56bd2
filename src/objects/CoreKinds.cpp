// Every kind family, in the order of the kind enumeration's families. A new
// family adds its registration here; its rows live in its own folder.
#include "data/objects/DataBlocks.h"
#include "model/KindTable.h"
#include "objects/containers/ContainerBlocks.h"
#include "objects/effects/EffectBlocks.h"
#include "objects/inputs/InputBlocks.h"
#include "objects/media/MediaBlocks.h"
#include "objects/pictures/PictureBlocks.h"
#include "objects/shapes/ShapeBlocks.h"
#include "reports/charts/ChartBlocks.h"
#include "reports/objects/ReportBlocks.h"

namespace dovetrel {

void registerCoreKinds(KindTable& table) {
    registerContainerKinds(table);
    registerInputKinds(table);
    registerPictureKinds(table);
    registerEffectKinds(table);
    registerShapeKinds(table);
    registerMediaKinds(table);
    registerDataKinds(table);
    registerReportKinds(table);
    registerChartKinds(table);
}

} // namespace dovetrel
