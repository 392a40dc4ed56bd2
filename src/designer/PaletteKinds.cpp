// Every kind family's palette part. A new family adds its registration here;
// its entries live in its own folder.
#include "data/objects/DataPalette.h"
#include "designer/PaletteTable.h"
#include "objects/containers/ContainerPalette.h"
#include "objects/inputs/InputPalette.h"
#include "objects/pictures/PicturePalette.h"
#include "reports/charts/ChartPalette.h"
#include "reports/objects/ReportPalette.h"

namespace dovetrel {

void registerPaletteKinds(PaletteTable& table) {
    registerContainerPalette(table);
    registerInputPalette(table);
    registerPicturePalette(table);
    registerDataPalette(table);
    registerReportPalette(table);
    registerChartPalette(table);
}

} // namespace dovetrel
