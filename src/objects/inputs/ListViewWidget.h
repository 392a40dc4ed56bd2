// The list view control: items with an icon, sub-item columns and actions of
// their own, shown as icons, small icons, a list or a report.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewBlock.h"

#include <QImage>
#include <QListView>
#include <QStackedWidget>
#include <QTableView>
#include <vector>

class QStandardItemModel;
class QItemSelectionModel;

namespace dovetrel {

class ViewDelegate;

// Paints one entry of a view's image list: the item's icon stretched into
// the image (inset by one pixel for tree views) over the view's colour or
// the transparent colour, or an outline when the item has no icon. The
// pixels of a plain RGB transparent colour come out transparent; a tree
// view without one gets a transparent one-pixel frame instead.
QImage paintItemIcon(const TPicture& icon, QSize size, TColor viewColor, TColor transparentColor,
                     bool treeView);

// Shows the block's items and their selection; the user's selecting writes
// the items' Selected flags and raises the list view change only when the
// selection moves to another item. The form does the rest (item actions,
// filling from a tree) on the block and shows it again through modelChanged.
class AuListView final : public InputControl<ListViewBlock> {
  public:
    AuListView(TAuObject& object, FormContext& form);

    // The style shown while the form loads is the platform's first, vsIcon.
    // The stored style is applied from the first change shown after the load
    // on: the form's refresh once it is loaded, or a property set by name.
    void modelChanged() override;
    uint8_t viewStyle() const { return m_viewStyle; }
    // The view of the current style.
    QAbstractItemView* view() const;
    QListView* iconView() const { return m_iconView; }
    // The report takes the items once it has been shown.
    QTableView* reportView() const { return m_reportView; }
    // The entry of the image list that the item at `row` shows.
    QImage itemImage(int row) const;

  protected:
    void showBlock() override;

  private:
    void rebuild();
    // The columns' widths and sizing in the report.
    void showColumns();
    void showSelection();
    void showViewStyle(uint8_t style);
    int selectedRow() const;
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
    // another field keeps the items, the scroll position and the selection.
    std::vector<TListViewItem> m_shownItems;
    std::vector<ListColumnBlock> m_shownColumns;
    TColor m_shownColor = clNone;
    TColor m_shownTransparent = clNone;
    std::vector<QImage> m_images;
    bool m_built = false;
    // The selected row as last shown or chosen; -1 for none.
    int m_shownRow = -1;
};

} // namespace dovetrel
