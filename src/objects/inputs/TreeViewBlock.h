// otTreeView: nodes with an icon and actions of their own; a node also
// carries the items that fill an associated list view when it is selected.
#pragma once

#include "objects/inputs/InputBlocks.h"

#include <vector>

namespace dovetrel {

// A node as stored: its item, then its child nodes. The item's own version
// word opens it; the node adds none but reports failures under its own numbers.
struct TreeNodeData final : SubBlock {
    TListViewItem Item;
    std::vector<TreeNodeData> Nodes;

    bool hasVersion() const override { return false; }
    int writeRoutine() const override { return 5449; }
    int readRoutine() const override { return 5450; }
    void fields(FieldVisitor& v) override;
    bool operator==(const TreeNodeData& o) const { return Item == o.Item && Nodes == o.Nodes; }
};

// A new tree view is read-only and keeps its selection visible.
struct TreeViewBlock final : KindBlock<otTreeView> {
    // Icon pixels of this colour are transparent; clNone: none are.
    TColor IconTransparentColor = clNone;
    TFontData Font;
    uint8_t BorderStyle = InputBorder::bsSingle;
    TColor Color = clWindow;
    int32_t IconWidth = 18;
    int32_t IconHeight = 18;
    bool HotTrack = true;
    bool ShowRoot = true;
    bool ShowButtons = true;
    bool ShowLines = true;
    bool TabStop = true;
    // Nodes above this level start expanded when the tree is rebuilt after reading.
    int32_t ExpandLevels = 1;
    // The name of a list view object of the same form that shows the
    // selected node's items.
    QString AssociatedListView;
    // Reading replaces the whole tree; its first node is selected only after
    // the whole form is loaded.
    std::vector<TreeNodeData> Nodes;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
