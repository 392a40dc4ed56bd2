// Every kind family's web controls. A family that has kinds a web page can
// show adds its registration here; its controls live in its own folder.
#include "data/objects/DataWeb.h"
#include "objects/inputs/InputWeb.h"
#include "objects/pictures/PictureWeb.h"
#include "reports/charts/ChartWeb.h"
#include "web/WebKindTable.h"

namespace dovetrel::web {

void registerWebKinds(WebKindTable& table) {
    registerInputWeb(table);
    registerPictureWeb(table);
    registerDataWeb(table);
    registerChartWeb(table);
}

} // namespace dovetrel::web
