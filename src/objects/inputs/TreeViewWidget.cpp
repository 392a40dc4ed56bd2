/*
 * AuTreeView shows a TreeViewBlock's nested nodes in a one-column QTreeWidget and writes the
 * user's selection back into the block. showBlock reapplies font, border, colour and the line and
 * button flags on every call. It rebuilds the items only when the nodes (Selected flags aside),
 * colour, transparent colour, expand levels or icon size differ from the m_shown* copies that
 * rebuild stores, so expansion survives unrelated changes. showSelection then makes the first
 * flagged node current. currentChanged turns the current item's index path back into Selected
 * flags and raises TreeViewChange.
 */
#include "objects/inputs/TreeViewWidget.h"

#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QPainter>
#include <functional>

namespace dovetrel {

using namespace inputs;

// The platform's tree draws its own dotted lines and plus/minus buttons,
// each of which can be switched off.
class AuTreeView::Tree final : public QTreeWidget {
  public:
    // When false, drawBranches draws no connector lines; the plus/minus boxes still depend only on
    // showButtons.
    bool showLines = true;
    bool showButtons = true;

  protected:
    // Paints the area left of a row as one column of width indentation() per depth, the rightmost
    // being the row's own. Example: indent 20 and rect.right() 59 for a node at level 2 give
    // column l=0 at x 0, l=1 at 20 and l=2 at 40, with that column's line at x 50.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        // Built from index upward and inserted at the front, so chain[l] is the ancestor at depth
        // l and chain.back() is the row itself.
        std::vector<QModelIndex> chain;
        for (QModelIndex at = index; at.isValid(); at = at.parent())
            chain.insert(chain.begin(), at);
        const int level = int(chain.size()) - 1;
        const int indent = indentation();
        // Without a decorated root, the top-level column gets neither lines nor buttons.
        const int firstColumn = rootIsDecorated() ? 0 : 1;
        const int middleY = rect.center().y();
        painter->save();
        painter->setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        for (int l = firstColumn; l <= level; ++l) {
            const QModelIndex at = chain[size_t(l)];
            const int left = rect.right() + 1 - (level - l + 1) * indent;
            const int middleX = left + indent / 2;
            // A next sibling means this column's vertical line has to continue below the row.
            const bool hasNext = at.sibling(at.row() + 1, 0).isValid();
            if (!showLines) continue;
            // An ancestor's column only carries the line passing through toward that ancestor's
            // later siblings.
            if (l < level) {
                if (hasNext) painter->drawLine(middleX, rect.top(), middleX, rect.bottom());
                continue;
            }
            // Only the very first top-level row has nothing above it, so its line starts at the
            // row's middle; a last sibling's line stops at the middle, which forms the elbow.
            const bool hasAbove = at.row() > 0 || l > 0;
            painter->drawLine(middleX, hasAbove ? rect.top() : middleY, middleX,
                              hasNext ? rect.bottom() : middleY);
            // The horizontal stub runs from the line to the column's right edge.
            painter->drawLine(middleX, middleY, left + indent - 1, middleY);
        }
        // A nine-pixel square centred in the node's own column, drawn only for nodes with
        // children; it always has the minus bar and adds the vertical bar while collapsed, making
        // a plus.
        if (showButtons && level >= firstColumn && model()->hasChildren(index)) {
            const int middleX = rect.right() + 1 - indent + indent / 2;
            const QRect box(middleX - 4, middleY - 4, 9, 9);
            painter->setPen(QColor(0x80, 0x80, 0x80));
            painter->setBrush(palette().color(QPalette::Base));
            // Shrunk by one because a one-pixel outline reaches one pixel past the rectangle's
            // width and height, which keeps the box at 9 by 9.
            painter->drawRect(box.adjusted(0, 0, -1, -1));
            painter->setPen(palette().color(QPalette::Text));
            painter->drawLine(box.left() + 2, middleY, box.right() - 2, middleY);
            if (!isExpanded(index)) painter->drawLine(middleX, box.top() + 2, middleX, box.bottom() - 2);
        }
        painter->restore();
    }
};

// The delegate is attached for drawing and, through follow, for hover and cursor; every
// current-item change of the tree reaches currentChanged.
AuTreeView::AuTreeView(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_tree(new Tree), m_delegate(new ViewDelegate(m_tree)) {
    setWidget(m_tree);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setItemDelegate(m_delegate);
    m_delegate->follow(m_tree);
    showSelectionWhenInactive(m_tree, true);
    relayMouse(m_tree, MouseEventSet::All);
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, receiver(), [this] { currentChanged(); });
}

QTreeWidget* AuTreeView::tree() const {
    return m_tree;
}

// The index counts nodes in the order rebuild painted them, parents before children; any index
// outside the list gives a null image.
QImage AuTreeView::nodeImage(int treeOrder) const {
    return treeOrder >= 0 && size_t(treeOrder) < m_images.size() ? m_images[size_t(treeOrder)] : QImage();
}

// Collects the current item's row at each depth, top level first; the second child of the third
// top-level item gives {2, 1}, and no current item gives an empty path.
std::vector<int> AuTreeView::selectedPath() const {
    std::vector<int> path;
    for (QTreeWidgetItem* item = m_tree->currentItem(); item; item = item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        path.insert(path.begin(), parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item));
    }
    return path;
}

namespace {

// The four-iterator std::equal also requires equal lengths; comparing recursively while ignoring
// Selected means a selection change alone never forces a rebuild.
bool sameNodes(const std::vector<TreeNodeData>& a, const std::vector<TreeNodeData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TreeNodeData& x, const TreeNodeData& y) {
                          return sameItemsButSelection(x.Item, y.Item) && sameNodes(x.Nodes, y.Nodes);
                      });
}

} // namespace

void AuTreeView::showBlock() {
    const TreeViewBlock& b = block();
    applyFont(m_tree, b.Font);
    applyBorder(m_tree, b.BorderStyle);
    applyColor(m_tree, b.Color, QPalette::Base);
    m_tree->setIconSize(QSize(b.IconWidth, b.IconHeight));
    // The platform's hot tracking underlines the node under the mouse.
    m_delegate->setHotTrack(b.HotTrack, true, false, true);
    m_tree->setRootIsDecorated(b.ShowRoot);
    m_tree->showButtons = b.ShowButtons;
    m_tree->showLines = b.ShowLines;
    applyTabStop(m_tree, b.TabStop);
    // Compared against the first painted image; an empty list has nothing to compare, so a first
    // build depends on m_built.
    const bool iconsChanged =
        !m_images.empty() && m_images.front().size() != QSize(b.IconWidth, b.IconHeight);
    if (!m_built || iconsChanged || !sameNodes(b.Nodes, m_shownNodes) || b.Color != m_shownColor ||
        b.IconTransparentColor != m_shownTransparent || b.ExpandLevels != m_shownExpandLevels)
        rebuild();
    // Runs after any rebuild, since clearing the tree drops the current item.
    showSelection();
    m_tree->viewport()->update();
}

void AuTreeView::rebuild() {
    const TreeViewBlock& b = block();
    m_tree->clear();
    m_images.clear();
    // Each side is clamped to at least 1.
    const QSize iconSize(std::max(1, b.IconWidth), std::max(1, b.IconHeight));
    // Held in a std::function because the lambda has to call itself for each node's children.
    const std::function<void(const std::vector<TreeNodeData>&, QTreeWidgetItem*, int)> add =
        [&](const std::vector<TreeNodeData>& nodes, QTreeWidgetItem* parent, int level) {
            for (const TreeNodeData& node : nodes) {
                // Images are pushed in creation order, parent before children, which is the order
                // nodeImage counts in.
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
                m_images.push_back(
                    paintItemIcon(node.Item.Icon, iconSize, b.Color, b.IconTransparentColor, true));
                item->setText(0, node.Item.Caption);
                item->setIcon(0, QPixmap::fromImage(m_images.back()));
                // Children exist before the node's expansion is set; with ExpandLevels 1 only
                // top-level nodes (level 0) start expanded, and 0 leaves everything collapsed.
                add(node.Nodes, item, level + 1);
                // Nodes above the expand level start expanded, the others collapsed.
                item->setExpanded(level < b.ExpandLevels);
            }
        };
    add(b.Nodes, nullptr, 0);
    // Taken after building so the next showBlock compares against what the tree actually shows.
    m_shownNodes = b.Nodes;
    m_shownColor = b.Color;
    m_shownTransparent = b.IconTransparentColor;
    m_shownExpandLevels = b.ExpandLevels;
    m_built = true;
}

// The first node flagged Selected, parent before children, is the selected one.
void AuTreeView::showSelection() {
    // Stays null when no node is flagged, which clears the current item below.
    QTreeWidgetItem* flagged = nullptr;
    const std::function<bool(const std::vector<TreeNodeData>&, QTreeWidgetItem*)> find =
        [&](const std::vector<TreeNodeData>& nodes, QTreeWidgetItem* parent) {
            for (size_t i = 0; i < nodes.size(); ++i) {
                // Items are matched to nodes by position; when the tree has fewer items than the
                // nodes, the search stops for that branch.
                QTreeWidgetItem* item = parent ? parent->child(int(i)) : m_tree->topLevelItem(int(i));
                if (!item) return false;
                if (nodes[i].Item.Selected) {
                    flagged = item;
                    return true;
                }
                // Depth first: a flagged descendant of an earlier sibling wins over a flagged
                // later sibling.
                if (find(nodes[i].Nodes, item)) return true;
            }
            return false;
        };
    find(block().Nodes, nullptr);
    if (m_tree->currentItem() != flagged) m_tree->setCurrentItem(flagged);
}

void AuTreeView::currentChanged() {
    // Returns while applying() is true, so no flags are written and no event is raised then.
    if (applying()) return;
    const std::vector<int> selected = selectedPath();
    // Visits every node with its index path and sets Selected only where that path equals the
    // current one, clearing all others; an empty selected path clears every flag.
    const std::function<void(std::vector<TreeNodeData>&, std::vector<int>&)> mark =
        [&](std::vector<TreeNodeData>& nodes, std::vector<int>& path) {
            for (size_t i = 0; i < nodes.size(); ++i) {
                path.push_back(int(i));
                nodes[i].Item.Selected = path == selected;
                mark(nodes[i].Nodes, path);
                path.pop_back();
            }
        };
    std::vector<int> path;
    mark(block().Nodes, path);
    // Raised after the flags are written, so handlers read the new selection.
    raise(ObjectEvent::TreeViewChange);
}

} // namespace dovetrel
