/*
 * Turns stored menu items into Qt actions on a menu or a menu bar, recursing into submenus. A
 * caption of "-" becomes a separator, and an item with children becomes a submenu. A leaf reports
 * its own record to FormContext::menuItemClicked when triggered. Radio items are grouped by
 * GroupIndex within one level only, because each fillMenu call starts a new group map.
 */
#include "objects/MenuBuilder.h"

#include "objects/ObjectControl.h"
#include "objects/QtMapping.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <map>

namespace dovetrel {

namespace {

// Radio items of one group index, per menu level, exclude each other.
using RadioGroups = std::map<int, QActionGroup*>;

void addItem(QWidget* menu, const TMenuItemData& item, FormContext& form, RadioGroups& groups) {
    QAction* action = nullptr;
    if (item.Caption == QStringLiteral("-")) {
        action = new QAction(menu);
        action->setSeparator(true);
    } else if (!item.Items.empty()) {
        auto* sub = new QMenu(item.Caption, menu);
        // The submenu gets its own RadioGroups, so the same group index in a parent and a child
        // menu forms two separate groups.
        fillMenu(sub, item.Items, form);
        action = sub->menuAction();
    } else {
        action = new QAction(item.Caption, menu);
        // The lambda captures both the item and the form by reference, so the item vector and the
        // form must outlive this menu.
        QObject::connect(action, &QAction::triggered, menu, [&form, &item] { form.menuItemClicked(item); });
    }
    action->setShortcut(toKeySequence(item.ShortCut));
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    // Any one of the three flags makes the action checkable, so Checked alone still shows a tick.
    action->setCheckable(item.AutoCheck || item.Checked || item.RadioItem);
    action->setChecked(item.Checked);
    if (item.Default) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    const QImage glyph = decodePicture(item.Glyph);
    if (!glyph.isNull()) action->setIcon(QIcon(QPixmap::fromImage(glyph)));
    if (item.RadioItem) {
        // A group is made the first time its index appears and is parented to the menu. A
        // QActionGroup is exclusive by default, so checking one radio item unchecks the others.
        QActionGroup*& group = groups[item.GroupIndex];
        if (!group) group = new QActionGroup(menu);
        group->addAction(action);
    }
    menu->addAction(action);
}

} // namespace

void fillMenu(QMenu* menu, const std::vector<TMenuItemData>& items, FormContext& form) {
    RadioGroups groups;
    for (const TMenuItemData& item : items)
        addItem(menu, item, form, groups);
}

void fillMenuBar(QMenuBar* bar, const std::vector<TMenuItemData>& items, FormContext& form) {
    RadioGroups groups;
    for (const TMenuItemData& item : items)
        addItem(bar, item, form, groups);
}

} // namespace dovetrel
