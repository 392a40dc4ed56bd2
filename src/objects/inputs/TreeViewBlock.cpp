/*
 * Reports a tree view's stored fields to a field visitor. Nodes go through TreeNodeData, which
 * reports its item and then its child nodes, so the visit recurses through the whole tree.
 */
#include "objects/inputs/TreeViewBlock.h"

#include "model/StreamPrimitives.h"

namespace dovetrel {

// An item and its child count.
static constexpr qint64 kMinNodeBytes = kMinListItemBytes + 4;

void TreeNodeData::fields(FieldVisitor& v) {
    v.listItem("Item", Item);
    // Each child is a TreeNodeData visited with these same fields, so the visit recurses to any
    // depth.
    v.records("Nodes", Nodes, kMinNodeBytes);
}

void TreeViewBlock::fields(FieldVisitor& v) {
    v.color("IconTransparentColor", IconTransparentColor);
    v.font("Font", Font);
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.color("Color", Color);
    v.i32("IconWidth", IconWidth);
    v.i32("IconHeight", IconHeight);
    v.boolean("HotTrack", HotTrack);
    v.boolean("ShowRoot", ShowRoot);
    v.boolean("ShowButtons", ShowButtons);
    v.boolean("ShowLines", ShowLines);
    v.boolean("TabStop", TabStop);
    v.i32("ExpandLevels", ExpandLevels);
    v.string("AssociatedListView", AssociatedListView);
    // The top-level nodes use the same record type and minimum size as child nodes.
    v.records("Nodes", Nodes, kMinNodeBytes);
}

} // namespace dovetrel
