/*
 * Names the browser block's two stored fields for a field visitor.
 */
#include "objects/media/WebBrowserBlock.h"

namespace dovetrel {

void WebBrowserBlock::fields(FieldVisitor& v) {
    v.i32("BrowserType", BrowserType);
    v.string("Location", Location);
}

} // namespace dovetrel
