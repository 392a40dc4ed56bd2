// What the list view and the tree view share: hot tracking, selection
// painting, keys pressed in a view, and comparing items.
#pragma once

#include "model/Records.h"

#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QKeyEvent;

namespace dovetrel {

class ViewDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Hovering updates the items of `view`, and shows the hand over them
    // when hot tracking asks for it.
    void follow(QAbstractItemView* view);
    // With hot tracking the item under the mouse is underlined when
    // `underlineHot`, the others when `underlineCold`.
    void setHotTrack(bool on, bool underlineHot, bool underlineCold, bool handPoint);
    // Without row select only an item's first column shows it selected.
    void setRowSelect(bool on) { m_rowSelect = on; }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    bool m_hotTrack = false;
    bool m_underlineHot = false;
    bool m_underlineCold = false;
    bool m_handPoint = false;
    bool m_rowSelect = true;
};

// Hands every key press in `widget` to `pressed` before the widget sees it;
// the widget handles the keys `pressed` does not take (returns false for).
void watchKeys(QWidget* widget, std::function<bool(const QKeyEvent& event)> pressed);

// Equal items but for their Selected flags, which the views write themselves.
bool sameItemsButSelection(const TListViewItem& a, const TListViewItem& b);

// Whether the selection stays shown while the view has no focus.
void showSelectionWhenInactive(QWidget* widget, bool show);

} // namespace dovetrel
