/*
 * Shows a project as a tree: one top item, one child per form in the project's order, and each
 * form's objects beneath it. Every item stores its form index, or -1 for the top. Items of the
 * loaded form also store the object's address, which lets the tree map between items and objects
 * in both directions. The other forms are drawn from their saved object info, so their items carry
 * no address. rebuild clears and refills the whole tree, while rebuildForm replaces one form's
 * children. A selection is read and restored as a form index plus a path of child indices.
 */
#include "designer/ProjectTree.h"

#include "designer/PaletteTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

namespace dovetrel {

namespace {

constexpr int kFormRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;

// Items built from saved info get no object role, so selecting one yields a null object.
void addInfoNodes(QTreeWidgetItem* parent, const TObjectInfo& info, int form) {
    for (const auto& child : info.Objects) {
        auto* item = new QTreeWidgetItem(parent, {child->ObjectName});
        item->setIcon(0, kindIcon(child->ObjectType));
        item->setData(0, kFormRole, form);
        addInfoNodes(item, *child, form);
    }
}

void addObjectNodes(QTreeWidgetItem* parent, TAuObject& object, int form) {
    for (const auto& child : object.Objects) {
        auto* item = new QTreeWidgetItem(parent, {child->ObjectName});
        item->setIcon(0, kindIcon(child->ObjectType));
        item->setData(0, kFormRole, form);
        // The address is stored as an integer and means something only while root's children
        // exist; the next rebuild replaces it.
        item->setData(0, kObjectRole, QVariant::fromValue(quintptr(child.get())));
        addObjectNodes(item, *child, form);
    }
}

QTreeWidgetItem* findObjectItem(QTreeWidgetItem* item, const TAuObject* object) {
    // Items without an address read as 0, which would match a null object; selectObject returns
    // early on null before calling this.
    if (item->data(0, kObjectRole).value<quintptr>() == quintptr(object)) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = findObjectItem(item->child(i), object)) return found;
    return nullptr;
}

} // namespace

QString projectNodeText(const TAutoRunProject& project) {
    return project.AppTitle +
           (project.isWeb() ? QStringLiteral(" [Project (Web)]") : QStringLiteral(" [Project]"));
}

QString formNodeText(const TAutoRunProject& project, int index) {
    // index is not checked here; Forms is indexed directly.
    const QString& name = project.Forms[size_t(index)]->FormName;
    QString mark = index == 0 ? QStringLiteral(" [Main]") : QString();
    // Later matches overwrite earlier marks, so a main form that is also the splash screen shows "
    // [SplashScreen]", and the exit form outranks every other mark.
    if (!project.SplashScreenName.isEmpty() && name == project.SplashScreenName)
        mark = QStringLiteral(" [SplashScreen]");
    if (!project.FullScreenName.isEmpty() && name == project.FullScreenName)
        mark = QStringLiteral(" [FullScreenBack]");
    if (!project.ExitFormName.isEmpty() && name == project.ExitFormName) mark = QStringLiteral(" [ExitForm]");
    return name + mark;
}

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ProjectTree::rebuild(const TAutoRunProject& project, int loaded, TAuObject* root, bool projectChanged,
                          const std::set<const TFormData*>& changedForms) {
    // Blocks the tree's signals while it is cleared and refilled, so no selection signal is sent
    // for the half-built states.
    const QSignalBlocker quiet(this);
    clear();
    auto* top = new QTreeWidgetItem(this);
    top->setData(0, kFormRole, -1);
    showProjectState(project, projectChanged);
    for (int i = 0; i < int(project.Forms.size()); ++i) {
        auto* item = new QTreeWidgetItem(top);
        // rebuildForm finds this item through formItem, so the item is created before that call.
        item->setData(0, kFormRole, i);
        // Only the loaded form gets the live root; the other forms use saved info, and so does
        // every form when loaded is -1.
        rebuildForm(project, i, i == loaded ? root : nullptr,
                    changedForms.count(project.Forms[size_t(i)].get()) > 0);
    }
    top->setExpanded(true);
    // When no form is loaded (-1), the first form is expanded instead.
    if (QTreeWidgetItem* form = formItem(loaded < 0 ? 0 : loaded)) form->setExpanded(true);
}

void ProjectTree::showProjectState(const TAutoRunProject& project, bool changed) {
    QTreeWidgetItem* top = projectItem();
    if (!top) return;
    top->setText(0, projectNodeText(project));
    top->setIcon(
        0, QApplication::style()->standardIcon(changed ? QStyle::SP_DialogSaveButton : QStyle::SP_DirIcon));
}

void ProjectTree::rebuildForm(const TAutoRunProject& project, int index, TAuObject* root, bool changed) {
    QTreeWidgetItem* item = formItem(index);
    if (!item) return;
    // Blocked again because rebuildForm can also be called on its own, outside rebuild.
    const QSignalBlocker quiet(this);
    item->setText(0, formNodeText(project, index));
    item->setIcon(0, QApplication::style()->standardIcon(changed ? QStyle::SP_FileDialogContentsView
                                                                 : QStyle::SP_FileIcon));
    // takeChildren detaches the old child items, and qDeleteAll then deletes them together with
    // their subtrees.
    qDeleteAll(item->takeChildren());
    if (root)
        addObjectNodes(item, *root, index);
    else
        addInfoNodes(item, project.Forms[size_t(index)]->ObjectInfo, index);
}

QTreeWidgetItem* ProjectTree::formItem(int index) const {
    QTreeWidgetItem* top = projectItem();
    return top && index >= 0 && index < top->childCount() ? top->child(index) : nullptr;
}

int ProjectTree::selectedForm() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Returns -1 both when nothing is selected and when the top item is selected.
    return items.isEmpty() ? -1 : items.first()->data(0, kFormRole).toInt();
}

TAuObject* ProjectTree::selectedObject() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Null when nothing is selected and for items with no stored address: the top item, form items
    // and items built from info.
    return items.isEmpty()
               ? nullptr
               : reinterpret_cast<TAuObject*>(items.first()->data(0, kObjectRole).value<quintptr>());
}

void ProjectTree::selectForm(int index) {
    QTreeWidgetItem* item = index < 0 ? projectItem() : formItem(index);
    if (item) setCurrentItem(item);
}

std::vector<int> ProjectTree::selectedPlace() const {
    std::vector<int> place;
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Walks up from the selected item to its form, putting each index at the front: the third
    // child of the form's second child gives {1, 2}. A form item or the top item gives an empty
    // path.
    for (QTreeWidgetItem* item = items.isEmpty() ? nullptr : items.first();
         item && item->parent() && item->parent() != projectItem(); item = item->parent())
        place.insert(place.begin(), item->parent()->indexOfChild(item));
    return place;
}

void ProjectTree::selectPlace(int form, const std::vector<int>& place) {
    QTreeWidgetItem* item = formItem(form);
    for (int index : place) {
        // A path that no longer fits stops at the deepest item that still exists, so an index past
        // the end selects that item's parent.
        if (!item || index >= item->childCount()) break;
        item = item->child(index);
    }
    if (item) setCurrentItem(item);
}

void ProjectTree::selectObject(const TAuObject* object) {
    QTreeWidgetItem* top = projectItem();
    if (!top || !object) return;
    // Searches the whole tree depth-first from the top item; when nothing matches, the selection
    // is left unchanged.
    if (QTreeWidgetItem* item = findObjectItem(top, object)) setCurrentItem(item);
}

} // namespace dovetrel
