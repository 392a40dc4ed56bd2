/*
 * Builds the table of web kinds once, on first use, and tells which browser event runs an object's
 * click list.
 */
#include "web/WebKindTable.h"

namespace dovetrel::web {

const WebKindTable& webKinds() {
    static const WebKindTable table = [] {
        WebKindTable t;
        registerWebKinds(t);
        return t;
    }();
    return table;
}

WebEvent clickEvent(const TAuObject& object) {
    const WebKind* kind = webKinds().get(object.ObjectType);
    // None for a kind without a web control or an object with no click actions; otherwise the
    // kind's own event.
    if (!kind || object.OnClickActions.empty()) return WebEvent::None;
    return kind->event;
}

} // namespace dovetrel::web
