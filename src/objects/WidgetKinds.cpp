// Every kind family's widgets part, in the order of the kind enumeration's
// families. A new family adds its registration here; its entries live in its
// own folder.
#include "data/widgets/DataControls.h"
#include "objects/WidgetKindTable.h"
#include "objects/containers/ContainerWidgets.h"
#include "objects/effects/EffectWidgets.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/media/MediaWidgets.h"
#include "objects/pictures/PictureWidgets.h"
#include "objects/shapes/ShapeWidgets.h"
#include "reports/charts/DBChartWidget.h"

namespace dovetrel {

void registerWidgetKinds(WidgetKindTable& table) {
    registerContainerControls(table);
    registerInputControls(table);
    registerPictureControls(table);
    registerEffectControls(table);
    registerShapeControls(table);
    registerDataControls(table);
    registerChartControls(table);
    registerMediaControls(table);
}

} // namespace dovetrel
