// The list view control: items with an icon, sub-item columns and actions of
// their own, shown as icons, small icons, a list or a report.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewBlock.h"

#include <QImage>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <vector>

class QStandardItemModel;
class QItemSelectionModel;

namespace dovetrel {

class AuTreeView;
class ViewDelegate;

// Paints one entry of a view's image list: the item's icon stretched into
// the image (inset by one pixel for tree views) over the view's colour or
// the transparent colour, or an outline when the item has no icon. The
// pixels of a plain RGB transparent colour come out transparent; a tree
// view without one gets a transparent one-pixel frame instead.
QImage paintItemIcon(const TPicture& icon, QSize size, TColor viewColor, TColor transparentColor,
                     bool treeView);

class AuListView final : public InputControl<ListViewBlock> {
  public:
    AuListView(TAuObject& object, FormContext& form);

    // The style shown until the whole form is loaded is the platform's
    // first, vsIcon; then the stored one is applied.
    void applyStoredViewStyle();
    uint8_t viewStyle() const { return m_viewStyle; }
    // The view of the current style.
    QAbstractItemView* view() const;
    QListView* iconView() const { return m_iconView; }
    QTableView* reportView() const { return m_reportView; }
    // The entry of the image list that the item at `row` shows.
    QImage itemImage(int row) const;

    // The selected item's record; nullptr when none is selected.
    TListViewItem* selectedItem() const;
    int selectedRow() const;
    void selectRow(int row);

    // Replaces the items with `items` from `tree`: item i stands for the node
    // at nodePaths[i] (an empty path for none). No change is raised, and the
    // last selected item is forgotten.
    void showTreeItems(std::vector<TListViewItem> items, AuTreeView& tree,
                       std::vector<std::vector<int>> nodePaths);
    // Selects, in its tree, the node that the selected item stands for;
    // false when it stands for none.
    bool selectLinkedNode();

  protected:
    void showBlock() override;

  private:
    void rebuild();
    void showViewStyle(uint8_t style);
    void selectionChanged();

    QStackedWidget* m_stack;
    QListView* m_iconView;
    QTableView* m_reportView;
    QStandardItemModel* m_model;
    QItemSelectionModel* m_selection;
    ViewDelegate* m_delegate;
    uint8_t m_viewStyle = ListViewBlock::vsIcon;
    bool m_formLoaded = false;
    // What the model shows, so that showing the block again after a change of
    // another field keeps the items and the selection.
    std::vector<TListViewItem> m_shownItems;
    std::vector<ListColumnBlock> m_shownColumns;
    TColor m_shownColor = clNone;
    TColor m_shownTransparent = clNone;
    std::vector<QImage> m_images;
    bool m_built = false;
    // The row of the last selected item seen; -1 for none.
    int m_lastRow = -1;
    QPointer<QWidget> m_treeWidget;
    AuTreeView* m_tree = nullptr;
    std::vector<std::vector<int>> m_nodePaths;
};

} // namespace dovetrel
