// The tree view control: nodes with an icon and actions of their own, whose
// selected node can fill a list view of the same form.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/TreeViewBlock.h"

#include <QImage>
#include <QTreeWidget>
#include <vector>

namespace dovetrel {

class ViewDelegate;

// Shows the block's nodes and the selected one; the user's selecting writes
// the nodes' Selected flags and raises the tree view change. The form does
// the rest (filling the associated list view, the node's actions) on the
// blocks and shows them again through modelChanged.
class AuTreeView final : public InputControl<TreeViewBlock> {
  public:
    AuTreeView(TAuObject& object, FormContext& form);
    QTreeWidget* tree() const;
    // The entry of the image list of the node at `treeOrder` (its place when
    // the nodes are counted parent before children).
    QImage nodeImage(int treeOrder) const;

  protected:
    void showBlock() override;

  private:
    class Tree;

    void rebuild();
    void showSelection();
    void currentChanged();
    std::vector<int> selectedPath() const;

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
