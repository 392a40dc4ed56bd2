/*
 * ViewDelegate changes how view items paint: hot-tracking underlines follow setHotTrack, follow
 * sets the cursor on hover, and without row select only the first column shows selection. Free
 * helpers in the same file install a key-press filter, compare list items while ignoring Selected,
 * and set how the selection looks while a view is inactive.
 */
#include "objects/inputs/ViewDelegateWidget.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace dovetrel {

void ViewDelegate::follow(QAbstractItemView* view) {
    QWidget* viewport = view->viewport();
    // Hover tracking is what sets State_MouseOver on items, which initStyleOption reads.
    viewport->setAttribute(Qt::WA_Hover);
    // Fires when the mouse enters an item; the hand shows only when both hot tracking and the hand
    // option are on.
    connect(view, &QAbstractItemView::entered, this, [this, viewport] {
        if (m_hotTrack && m_handPoint)
            viewport->setCursor(Qt::PointingHandCursor);
        else
            viewport->unsetCursor();
    });
    // Fires over empty viewport space, where the normal cursor returns.
    connect(view, &QAbstractItemView::viewportEntered, this, [viewport] { viewport->unsetCursor(); });
}

void ViewDelegate::setHotTrack(bool on, bool underlineHot, bool underlineCold, bool handPoint) {
    m_hotTrack = on;
    m_underlineHot = underlineHot;
    m_underlineCold = underlineCold;
    m_handPoint = handPoint;
}

void ViewDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Without row select, columns after the first paint as unselected.
    if (!m_rowSelect && index.column() > 0) option->state &= ~QStyle::State_Selected;
    if (!m_hotTrack) return;
    const bool hot = option->state & QStyle::State_MouseOver;
    // The tree view passes (true, false, true): the hovered item is underlined and the others are
    // not.
    if (hot ? m_underlineHot : m_underlineCold) option->font.setUnderline(true);
}

namespace {

class KeyWatch final : public QObject {
  public:
    // Parented to the widget, so it is deleted with it; watchKeys keeps no pointer of its own.
    KeyWatch(QWidget* widget, std::function<bool(const QKeyEvent&)> pressed)
        : QObject(widget), m_pressed(std::move(pressed)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true consumes the key press; every other event and every untaken key reach the
        // widget.
        return event->type() == QEvent::KeyPress && m_pressed(static_cast<const QKeyEvent&>(*event));
    }

  private:
    std::function<bool(const QKeyEvent&)> m_pressed;
};

} // namespace

void watchKeys(QWidget* widget, std::function<bool(const QKeyEvent& event)> pressed) {
    new KeyWatch(widget, std::move(pressed));
}

// Every field but Selected must match.
bool sameItemsButSelection(const TListViewItem& a, const TListViewItem& b) {
    return a.Name == b.Name && a.Caption == b.Caption && a.Icon == b.Icon && a.SubItems == b.SubItems &&
           a.ObjectItemActions == b.ObjectItemActions && a.ListViewItems == b.ListViewItems;
}

// Showing copies the active highlight colours into the inactive group; hiding paints the inactive
// selection as plain Base and Text.
void showSelectionWhenInactive(QWidget* widget, bool show) {
    QPalette palette = widget->palette();
    if (show) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    }
    widget->setPalette(palette);
}

} // namespace dovetrel
