#include "data/objects/DataWeb.h"

#include "web/WebKindTable.h"

namespace dovetrel::web {

namespace {

// A dataset holder is no control in the browser: its page opens and moves
// its dataset, and the controls that show its fields render them.
void renderNothing(QString&, const TAuObject&, int) {}

} // namespace

void registerDataWeb(WebKindTable& table) {
    table.add(otDBQuery, {renderNothing, nullptr, WebEvent::None});
    table.add(otDBTable, {renderNothing, nullptr, WebEvent::None});
}

} // namespace dovetrel::web
