/*
 * Runs one form's model. It owns the form (settings and object tree), an index for finding objects
 * by path, and a data context through which datasets reach connections, other datasets, SQL
 * parameter values and the calcActions hook. A window attached as m_view gets the control work:
 * data controls, child controls, focus, fade-out and closing. Without a window, the session keeps
 * datasets in DatasetRecord controls of its own. Object events come in as click, change and
 * similar calls and run the object's lists through runList. m_generation counts replacements of
 * the object tree, so a caller can tell whether the objects a list started with still exist, and
 * closeSequence tears everything down once, in order.
 */
#include "runtime/FormSession.h"

#include "reports/engine/ReportJob.h"

#include "actions/Dispatcher.h"
#include "actions/EngineKindTable.h"
#include "actions/RunContext.h"
#include "actions/ValueSources.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DataBlocks.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "model/StreamPrimitives.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/TreeViewBlock.h"

namespace dovetrel {

namespace {

// Null for any other kind or when the block is not a ListViewBlock, so callers test the result
// before use.
ListViewBlock* listBlock(TAuObject& object) {
    return object.ObjectType == otListView ? dynamic_cast<ListViewBlock*>(object.Block.get()) : nullptr;
}

TreeViewBlock* treeBlock(TAuObject& object) {
    return object.ObjectType == otTreeView ? dynamic_cast<TreeViewBlock*>(object.Block.get()) : nullptr;
}

// The list views and tree views keep the selection in their items'
// Selected flags; the first selected one counts.
int selectedItem(const ListViewBlock& list) {
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].Selected) return int(i);
    return -1;
}

// Depth-first in order: on true, path holds the indexes from the top level down to the first
// selected node, and on false it is as it came in. A node counts before its children, so a
// selected node 1 with a selected child 0 gives {1}.
bool findSelectedNode(const std::vector<TreeNodeData>& nodes, std::vector<int>& path) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(int(i));
        if (nodes[i].Item.Selected || findSelectedNode(nodes[i].Nodes, path)) return true;
        path.pop_back();
    }
    return false;
}

// Follows path one level at a time; gives null for an empty path or any index out of range, such
// as {2} in a list of two nodes.
TreeNodeData* nodeAt(std::vector<TreeNodeData>& nodes, const std::vector<int>& path) {
    std::vector<TreeNodeData>* level = &nodes;
    TreeNodeData* node = nullptr;
    for (int i : path) {
        if (i < 0 || size_t(i) >= level->size()) return nullptr;
        node = &(*level)[size_t(i)];
        level = &node->Nodes;
    }
    return node;
}

void clearSelection(std::vector<TreeNodeData>& nodes) {
    for (TreeNodeData& node : nodes) {
        node.Item.Selected = false;
        clearSelection(node.Nodes);
    }
}

// Holds a dataset object's dataset where no window gives it a control.
class DatasetRecord final : public ObjectView, public data::LiveDataSet {
  public:
    using LiveDataSet::LiveDataSet;
};

} // namespace

// The form starts with an empty root, so the index and lookups have a tree before any load. The
// data context's callbacks capture this and must not be called after the session is gone.
FormSession::FormSession(RunContext& run, ActionHost* host) : m_run(run), m_host(host ? host : &run.host()) {
    m_form.Root = NewAuObject();
    m_index.setRoot(m_form.Root.get());
    m_dataContext.messages = &run.messages();
    m_dataContext.findConnection = [this](const QString& name) {
        return data::GetDBConnectionFromName(m_run.connections(), name);
    };
    m_dataContext.findDataset = [this](const QString& path) -> data::DatasetObject* {
        TAuObject* object = findObject(path);
        return object ? data::datasetObjectOf(*object) : nullptr;
    };
    m_dataContext.paramValue = [this](const TSQLParam& param) { return sqlParamValue(param); };
    // The calcActions hook runs the object's OnLeaveActions through runDatasetList, so it does
    // nothing while designing or when lists are off.
    m_dataContext.calcActions = [this](data::DatasetObject& object) {
        runDatasetList(object.object().OnLeaveActions);
    };
}

FormSession::~FormSession() {
    // Clears the run's pointer to this session so nothing reaches it once it is freed.
    if (m_run.mainForm == this) m_run.mainForm = nullptr;
    // The datasets go with the tree, before what their lists reach.
    m_form.Root.reset();
}

bool FormSession::designing() const {
    return roleState().DesignerRole && !IsPreview;
}

ActionForm* FormSession::mainForm() {
    return m_run.mainForm;
}

// The menu and OnClose list are moved out before the read, so the read finds them empty. A
// go-to-form load moves them back; any other load drops them and keeps whatever the read stored.
bool FormSession::load(const std::function<bool(TFormModel&)>& read, bool gotoForm) {
    TFormSettings& s = m_form.Settings;
    // Moved, not copied: the menu's actions refer to these items, and a
    // go-to-form load keeps the menu.
    std::vector<TMenuItemData> keptMenu = std::move(s.MainMenu);
    TAuActions keptOnClose = std::move(s.OnCloseActions);
    const TFormSettings before = s;
    m_listViews.clear();
    const TAuObject* oldRoot = m_form.Root.get();
    // Data controls are released while the old objects still exist, before the read replaces them.
    if (m_view && m_form.Root) m_view->releaseDataControls(*m_form.Root);

    const bool ok = read(m_form);
    // Only a new root counts as a new tree. The generation step makes runList report the loss to
    // lists started on the old objects, and the focus pointer into the old tree is dropped.
    if (m_form.Root.get() != oldRoot) {
        ++m_generation;
        m_focused = nullptr;
    }
    m_index.setRoot(m_form.Root.get());

    // The window's look, placement and size come back from before the read, and the rest comes
    // from the loaded form. The read's result is returned either way.
    if (gotoForm) {
        s.BorderIcons = before.BorderIcons;
        s.BorderStyle = before.BorderStyle;
        s.FormStyle = before.FormStyle;
        s.TransparentColor = before.TransparentColor;
        s.TransparentColorValue = before.TransparentColorValue;
        s.FormAlpha = before.FormAlpha;
        s.FormFade = before.FormFade;
        s.FormFadeInStep = before.FormFadeInStep;
        s.FormFadeOutStep = before.FormFadeOutStep;
        s.FormPositionX = before.FormPositionX;
        s.FormPositionY = before.FormPositionY;
        s.Width = before.Width;
        s.Height = before.Height;
        s.MainMenu = std::move(keptMenu);
        s.OnCloseActions = std::move(keptOnClose);
    }
    return ok;
}

bool FormSession::loadRecord(const TFormData& record) {
    const auto read = [&](TFormModel& model) {
        return ReadFormFromFile(record, m_run.projectFile, model, m_run.messages());
    };
    // After a failed read no dataset is opened and DataChanged is left as it was.
    if (!load(read, false)) return false;
    openDatasets();
    DataChanged = false;
    return true;
}

// With a window, the window makes the dataset's control. Without one, an existing dataset object
// is reused, or else a new DatasetRecord becomes the object's control and owns it; the returned
// reference lives as long as that control.
data::DatasetObject& FormSession::datasetOf(TAuObject& object) {
    if (m_view) return m_view->datasetControl(object, m_dataContext);
    if (data::DatasetObject* existing = data::datasetObjectOf(object)) return *existing;
    auto record = std::make_unique<DatasetRecord>(object, m_dataContext);
    data::DatasetObject& result = record->datasetObject();
    object.Control = std::move(record);
    return result;
}

// Works in passes over the root's direct children only, so every dataset exists before any is
// activated. First each dataset is made, wired and set inactive without messages; then lookup
// fields are set and the stored-active ones opened; then the datasets that are not queries get
// their master source. Reports and the window's data controls are bound last, when the datasets
// are open.
void FormSession::openDatasets() {
    TAuObject* root = m_form.Root.get();
    if (!root) return;
    std::vector<data::DatasetObject*> datasets;
    for (const auto& child : root->Objects) {
        if (!isDatasetKind(child->ObjectType) || !child->Block) continue;
        data::DatasetObject& object = datasetOf(*child);
        wireDatasetEvents(*child, object.dataset());
        data::DoActive(object, false, data::kSilent);
        datasets.push_back(&object);
    }
    for (data::DatasetObject* object : datasets) {
        data::SetDataSetLookupFields(*object, data::kMessageBoxes);
        if (object->storedActive()) data::DoActive(*object, true, data::kMessageBoxes);
    }
    for (data::DatasetObject* object : datasets)
        if (!object->isQuery()) data::SetMasterSource(*object);
    for (const auto& child : root->Objects)
        if (child->ObjectType == otReport) BindReportExpressions(*this, *child);
    if (m_view)
        for (const auto& child : root->Objects)
            m_view->bindDataControls(*child);
}

bool FormSession::storeFormData(TFormData& record) {
    // A dataset is stored with the state it has now, not the one it was loaded with.
    if (m_form.Root)
        for (const auto& child : m_form.Root->Objects)
            if (data::DatasetObject* object = data::datasetObjectOf(*child))
                object->storedActive() = object->dataset().active();
    // With no root nothing is stored and false is returned; DataChanged is cleared only when
    // storing succeeds.
    if (!m_form.Root || !StoreFormData(record, m_form, m_run.messages())) return false;
    DataChanged = false;
    return true;
}

void FormSession::closeSoon() {
    if (m_view) m_view->closeSoon();
}

void FormSession::click(TAuObject& object) {
    runList(object.OnClickActions);
    // The click list runs first. Closing is then asked for on any click when AnyKeyClose is set,
    // or in a preview on a click on the root.
    if (AnyKeyClose || (IsPreview && &object == m_form.Root.get())) closeSoon();
}

void FormSession::dblClick(TAuObject& object) {
    // runList is false when the list replaced the objects, so the linked node is selected only
    // while this list view still exists.
    if (runList(object.OnDblClickActions) && object.ObjectType == otListView) selectLinkedNode(object);
}

void FormSession::mouseEnter(TAuObject& object) {
    runList(object.OnEnterActions);
}

void FormSession::mouseLeave(TAuObject& object) {
    runList(object.OnLeaveActions);
}

bool FormSession::change(TAuObject& object) {
    // A change runs the object's OnMouseUpActions; the result tells whether the objects survived
    // the list.
    return runList(object.OnMouseUpActions);
}

void FormSession::listViewChange(TAuObject& list) {
    ListViewBlock* block = listBlock(list);
    // Ignored while buildListView refills this same list, and when the first selected item is the
    // one seen last time.
    if (!block || m_rebuildingList == &list) return;
    ListViewState& state = m_listViews[&list];
    const int index = selectedItem(*block);
    if (index == state.lastItem) return;
    state.lastItem = index;
    // The selected item's own list runs only if the change list left the objects in place.
    if (!change(list)) return;
    // The change list may have rebuilt the items.
    if (index >= 0 && size_t(index) < block->Items.size())
        runList(block->Items[size_t(index)].ObjectItemActions);
}

void FormSession::listViewKey(TAuObject& list) {
    selectLinkedNode(list);
}

void FormSession::treeViewChange(TAuObject& tree) {
    // In order: the tree's change list runs, the associated list view is refilled from the new
    // selection, and then, unless CancelTreeViewEvent is set, the selected node's item list runs.
    if (!change(tree)) return;
    TreeViewBlock* block = treeBlock(tree);
    if (!block) return;
    if (TAuObject* list = associatedListView(tree)) buildListView(*list, tree);
    if (CancelTreeViewEvent) return;
    std::vector<int> path;
    if (!findSelectedNode(block->Nodes, path)) return;
    if (TreeNodeData* node = nodeAt(block->Nodes, path)) runList(node->Item.ObjectItemActions);
}

// The item's Hint holds its packed action list, which is unpacked on each click. Nothing runs
// while designing, when lists are off, or when unpacking fails.
void FormSession::menuItemClicked(const TMenuItemData& item) {
    if (designing() || !m_runsActions) return;
    TAuActions list;
    if (UnpackActions(item.Hint, list, m_run.messages())) runList(list);
}

void FormSession::keyReleased() {
    // A key closes a preview opened in the designer role, or any form with AnyKeyClose set.
    if ((roleState().DesignerRole && IsPreview) || AnyKeyClose) closeSoon();
}

TAuObject* FormSession::associatedListView(TAuObject& tree) {
    TreeViewBlock* block = treeBlock(tree);
    if (!block || block->AssociatedListView.isEmpty()) return nullptr;
    TAuObject* list = findObject(block->AssociatedListView);
    // Null unless the tree names a list and that name finds a list view.
    return list && listBlock(*list) ? list : nullptr;
}

// The list shows the selected node's items; item i below the node's child
// count stands for child i and takes its caption.
void FormSession::buildListView(TAuObject& list, TAuObject& tree) {
    ListViewBlock* items = listBlock(list);
    TreeViewBlock* nodes = treeBlock(tree);
    std::vector<int> path;
    TreeNodeData* node = findSelectedNode(nodes->Nodes, path) ? nodeAt(nodes->Nodes, path) : nullptr;
    // m_rebuildingList makes listViewChange ignore this list while its items are replaced and its
    // control refreshed.
    m_rebuildingList = &list;
    items->Items.clear();
    if (node) {
        for (size_t i = 0; i < node->Item.ListViewItems.size(); ++i) {
            TListViewItem copy = node->Item.ListViewItems[i];
            // A node with two children and three list items gives three items: the first two take
            // their children's captions and the third keeps its own.
            if (i < node->Nodes.size()) copy.Caption = node->Nodes[i].Item.Caption;
            items->Items.push_back(std::move(copy));
        }
    }
    if (list.Control) list.Control->modelChanged();
    m_rebuildingList = nullptr;
    // The state records which tree node the list shows, so selectLinkedNode can go down from it.
    // lastItem -1 makes the next selection count as a change, and with no selected node the state
    // links to no tree.
    m_listViews[&list] = ListViewState{-1, node ? &tree : nullptr, node ? path : std::vector<int>{}};
}

// Item i of a list filled from a node selects that node's child i: node path {0,2} and item 1
// select {0,2,1}. Nothing happens when the item has no matching child.
void FormSession::selectLinkedNode(TAuObject& list) {
    ListViewBlock* block = listBlock(list);
    const auto state = m_listViews.find(&list);
    if (!block || state == m_listViews.end() || !state->second.tree) return;
    TreeViewBlock* tree = treeBlock(*state->second.tree);
    TreeNodeData* node = tree ? nodeAt(tree->Nodes, state->second.nodePath) : nullptr;
    const int index = selectedItem(*block);
    if (!node || index < 0 || size_t(index) >= node->Nodes.size()) return;
    std::vector<int> path = state->second.nodePath;
    path.push_back(index);
    selectTreeNode(*state->second.tree, path);
}

// Selecting a node is a selection change of the tree.
void FormSession::selectTreeNode(TAuObject& tree, const std::vector<int>& path) {
    TreeViewBlock* block = treeBlock(tree);
    // The path is checked before the selection is cleared, so a bad path leaves the tree as it
    // was.
    if (!block || !nodeAt(block->Nodes, path)) return;
    clearSelection(block->Nodes);
    nodeAt(block->Nodes, path)->Item.Selected = true;
    if (tree.Control) tree.Control->modelChanged();
    treeViewChange(tree);
}

bool FormSession::showing() {
    // CancelTreeViewEvent is reset on each show. Returns false and runs nothing while designing or
    // when lists are off.
    CancelTreeViewEvent = false;
    if (designing() || !m_runsActions) return false;
    runList(m_form.Settings.OnShowActions);
    return true;
}

void FormSession::refreshObjects() {
    if (m_form.Root) refreshObjects(*m_form.Root);
}

// Walks the whole tree below object depth first: list views are refreshed, and each tree view with
// an associated list refills it from its current selection.
void FormSession::refreshObjects(TAuObject& object) {
    for (size_t i = 0; i < object.Objects.size(); ++i) {
        TAuObject& child = *object.Objects[i];
        if (child.ObjectType == otListView && child.Control) child.Control->modelChanged();
        if (child.ObjectType == otTreeView)
            if (TAuObject* list = associatedListView(child)) buildListView(*list, child);
        refreshObjects(child);
    }
}

void FormSession::refreshListViews() {
    if (m_form.Root) refreshListViews(*m_form.Root);
}

void FormSession::refreshListViews(TAuObject& object) {
    for (size_t i = 0; i < object.Objects.size(); ++i) {
        TAuObject& child = *object.Objects[i];
        if (child.ObjectType == otListView && child.Control) child.Control->modelChanged();
        if (TreeViewBlock* tree = treeBlock(child); tree && !tree->Nodes.empty()) {
            std::vector<int> path;
            // Each non-empty tree view ends with its first top-level node {0} as the first
            // selected node. It is selected again, which runs the tree's change handling, unless
            // it already is that node.
            if (!findSelectedNode(tree->Nodes, path) || path != std::vector<int>{0})
                selectTreeNode(child, {0});
        }
        refreshListViews(child);
    }
}

bool FormSession::closeSequence() {
    // Runs once: CloseEvented blocks every later call, even in design mode, where the call returns
    // false without tearing anything down.
    if (CloseEvented) return false;
    CloseEvented = true;
    if (designing()) return false;
    // Order matters: the fade-out and OnClose list run while the objects exist, and the exit
    // actions run only for the run's main form outside the designer role. Then the controls are
    // let go, the datasets close and the tree is freed, and forgetObjects makes any list still
    // running see its objects as gone.
    if (m_view) m_view->fadeOut();
    if (m_runsActions) {
        runList(m_form.Settings.OnCloseActions);
        if (!roleState().DesignerRole && m_run.mainForm == this) m_run.runExitActions();
    }
    m_form.Settings.OnShowActions.clear();
    m_form.Settings.OnCloseActions.clear();
    if (m_view && m_form.Root) {
        m_view->dropFocus();
        m_view->releaseDataControls(*m_form.Root);
    }
    closeDatasets();
    FreeAuObject(m_form.Root);
    m_index.setRoot(nullptr);
    forgetObjects();
    return true;
}

void FormSession::forgetObjects() {
    ++m_generation;
    m_listViews.clear();
    m_focused = nullptr;
}

// A window that closes while one of its lists runs is freed only once its
// lists are done.
bool FormSession::runList(const TAuActions& list) {
    // An empty list returns true at once, without touching the depth or calling listsFinished.
    if (list.empty()) return true;
    // The list is run from a copy, so it stays intact even if an action reloads or closes the form
    // and clears the stored list it came from.
    const TAuActions actions = list;
    const int generation = m_generation;
    ++m_runDepth;
    RunEventActions(this, actions);
    // listsFinished is called only when the outermost list ends, not after nested lists. The
    // result is false when the object tree was replaced or freed meanwhile.
    if (--m_runDepth == 0 && m_view) m_view->listsFinished();
    return generation == m_generation;
}

void FormSession::focusObject(TAuObject& object) {
    m_focused = &object;
    if (m_view) m_view->focusControl(object);
}

void FormSession::childObjectsReplaced(TAuObject& container) {
    // The index is invalidated because the container's children changed; only then does the window
    // make controls for the new children.
    m_index.invalidate();
    // List view states refer to objects that may be gone.
    m_listViews.clear();
    m_focused = nullptr;
    if (m_view) m_view->createChildControls(container);
}

// The dataset events run the object's lists in place of its mouse lists.
void FormSession::wireDatasetEvents(TAuObject& object, data::Dataset& dataset) {
    // Dataset events map onto the mouse lists: scroll runs OnMouseUp, insert OnMouseDown, post
    // OnEnter and delete OnDblClick. Each handler holds a reference to object, so it must not run
    // after the object is freed.
    dataset.afterScroll = [this, &object](data::Dataset&) { runDatasetList(object.OnMouseUpActions); };
    dataset.afterInsert = [this, &object](data::Dataset&) { runDatasetList(object.OnMouseDownActions); };
    dataset.afterPost = [this, &object](data::Dataset&) { runDatasetList(object.OnEnterActions); };
    dataset.afterDelete = [this, &object](data::Dataset&) { runDatasetList(object.OnDblClickActions); };
}

void FormSession::runDatasetList(const TAuActions& list) {
    if (designing() || !m_runsActions) return;
    runList(list);
}

void FormSession::closeDatasets() {
    // Closes only the datasets of the root's direct children, the same set openDatasets opened.
    if (!m_form.Root) return;
    for (const auto& child : m_form.Root->Objects)
        if (data::DatasetObject* object = data::datasetObjectOf(*child)) object->dataset().close();
}

// Gives ObjectNotFound when no object has that name, and DatasetNotActive for a dataset kind
// without a dataset object. A kind whose engine entry has no paramText gives NotAParameter; any
// other object gives Ok with that text read from it.
data::SqlParamValue FormSession::sqlParamValue(const TSQLParam& param) {
    using data::SqlParamValue;
    TAuObject* source = findObject(param.ObjectName);
    if (!source) return {SqlParamValue::ObjectNotFound, {}};
    if (isDatasetKind(source->ObjectType)) {
        if (data::DatasetObject* object = data::datasetObjectOf(*source))
            return data::DatasetParamValue(*object, param.FieldName);
        return {SqlParamValue::DatasetNotActive, {}};
    }
    const auto text = engineKind(source->ObjectType).paramText;
    if (!text) return {SqlParamValue::NotAParameter, {}};
    return {SqlParamValue::Ok, text(this, *source)};
}

} // namespace dovetrel
