// The tree view control: nodes with an icon and actions of their own; the
// selected node's items can fill a list view of the same form.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/TreeViewBlock.h"

#include <QImage>
#include <QTreeWidget>
#include <vector>

namespace dovetrel {

class ViewDelegate;

class AuTreeView final : public InputControl<TreeViewBlock> {
  public:
    AuTreeView(TAuObject& object, FormContext& form);
    QTreeWidget* tree() const;
    // The entry of the image list of the node at `treeOrder` (its place when
    // the nodes are counted parent before children).
    QImage nodeImage(int treeOrder) const;

    // The node at `path`, the child indexes from the roots down; nullptr when
    // there is none.
    TreeNodeData* node(const std::vector<int>& path) const;
    // The selected node's path; empty when none is selected.
    std::vector<int> selectedPath() const;
    TreeNodeData* selectedNode() const;
    // Selecting raises the tree's change as the user's selecting does.
    void selectNode(const std::vector<int>& path);
    // Run once the whole form is loaded.
    void selectFirstNode();
    // Fills the list view named by AssociatedListView (an object path in the
    // same form) with copies of the selected node's items; item i stands for
    // child node i and shows its caption. Nothing when no list view is named.
    void buildAssociatedListView();

  protected:
    void showBlock() override;

  private:
    class Tree;

    void rebuild();
    void currentChanged();
    QTreeWidgetItem* itemAt(const std::vector<int>& path) const;

    Tree* m_tree;
    ViewDelegate* m_delegate;
    std::vector<QImage> m_images;
    // What the tree shows, so that showing the block again after a change of
    // another field keeps the nodes, their expansion and the selection.
    std::vector<TreeNodeData> m_shownNodes;
    TColor m_shownColor = clNone;
    TColor m_shownTransparent = clNone;
    int m_shownExpandLevels = 0;
    bool m_built = false;
};

} // namespace dovetrel
