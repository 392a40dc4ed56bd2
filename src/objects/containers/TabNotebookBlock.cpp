/*
 * Lists the stored fields of the notebook and of its sheets. The tab position and tab size are
 * visited only from block version 1 on, so older blocks keep their defaults. The remaining
 * notebook fields follow in a fixed order. A sheet stores only its caption and its icon.
 */
#include "objects/containers/TabNotebookBlock.h"

namespace dovetrel {

// Names follow TTabPosition order, which is the same order applyBlock uses to pick a tab side.
static const EnumNames kTabPositionNames{{"tpTop", "tpBottom", "tpLeft", "tpRight"}};

void TabNotebookBlock::fields(FieldVisitor& v) {
    if (v.since(1)) {
        v.u8("TabPosition", TabPosition, &kTabPositionNames);
        v.i32("TabWidth", TabWidth);
        v.i32("TabHeight", TabHeight);
    }
    v.font("Font", Font);
    v.color("Color", Color);
    v.i32("IconWidth", IconWidth);
    v.i32("IconHeight", IconHeight);
    v.i32("DefaultActivePageIndex", DefaultActivePageIndex);
    v.boolean("TabStop", TabStop);
}

void TabSheetBlock::fields(FieldVisitor& v) {
    v.string("Caption", Caption);
    v.picture("Icon", Icon);
}

} // namespace dovetrel
