// A running form without its window: the form's model (settings and object
// tree) with its name index, its datasets, the routing of events to action
// lists, the linking of list views to tree views and the values of SQL
// parameters. A desktop window, a web page or the designer's working form
// shows a session through the FormView it gives it; a session without a view
// runs headless (tests, benchmarks, tools).
#pragma once

#include "actions/ControlViews.h"
#include "actions/FormWindow.h"
#include "actions/ObjectIndex.h"
#include "data/engine/DatasetObject.h"
#include "model/FormStream.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

namespace dovetrel {

// What a session asks of the window that shows it.
class FormView : public FormWindow {
  public:
    // Gives the object's control the keyboard focus if it can take it now.
    virtual void focusControl(TAuObject& object) = 0;
    // The container's children were replaced: their controls are created and
    // follow their datasets.
    virtual void createChildControls(TAuObject& container) = 0;
    // The control that holds a dataset object's dataset, made unless it exists.
    virtual data::DatasetObject& datasetControl(TAuObject& object, const data::DataContext& context) = 0;
    // Data-bound controls below `object` follow the datasets their blocks
    // name, or let go of them before the datasets go.
    virtual void bindDataControls(TAuObject& object) = 0;
    virtual void releaseDataControls(TAuObject& object) = 0;
    // The window fades out as the form closes.
    virtual void fadeOut() = 0;
    // No control keeps the keyboard focus; the one that had it finishes its edit.
    virtual void dropFocus() = 0;
    // Every list that was running has finished.
    virtual void listsFinished() = 0;
    // The object's control painted as it shows (report containers print it).
    virtual QImage objectImage(TAuObject& /*object*/) { return {}; }
};

class FormSession final : public QObject, public ActionForm, public FormControls {
  public:
    // `host` receives the form's boxes and errors; without one, the run's host.
    // The form starts empty: a root object without objects.
    explicit FormSession(RunContext& run, ActionHost* host = nullptr);
    ~FormSession() override;

    void setView(FormView* view) { m_view = view; }
    FormView* view() const { return m_view; }
    void setParentForm(FormSession* parent) { m_parent = parent; }

    TFormModel& model() { return m_form; }
    TFormSettings& settings() { return m_form.Settings; }
    // The root panel whose children are the form's objects; nullptr once the
    // form has closed.
    TAuObject* rootObject() const { return m_form.Root.get(); }

    int32_t FormIndex = 0;
    bool DataChanged = false;
    bool IsPreview = false;
    bool AnyKeyClose = false; // any released key or object click closes it
    // Until the form is shown, selecting tree nodes runs no item actions.
    bool CancelTreeViewEvent = true;
    bool CloseEvented = false; // the close sequence has run

    // The designer's working form outside a preview: it runs no lists.
    bool designing() const;
    // A form that only shows its model (a rendering) runs no lists.
    void setRunsActions(bool runs) { m_runsActions = runs; }
    bool runsActions() const { return m_runsActions; }

    // Replaces the model with whatever `read` puts into it; false when `read`
    // fails (it reports why). A go-to-form load keeps the borders, style,
    // position, size, opacity settings, menu and OnClose list. The view makes
    // the controls of the new tree before openDatasets.
    bool load(const std::function<bool(TFormModel&)>& read, bool gotoForm);
    // Loads a project form record: its stream copy, or its range of the
    // run's project file. Then openDatasets. For sessions without a view.
    bool loadRecord(const TFormData& record);
    // The dataset objects after a load: their datasets are built, wired to
    // their lists, opened when stored as open and linked to their masters;
    // then the data-bound controls follow them.
    void openDatasets();
    // Stores the model into a project form record, each dataset with the
    // state it has now.
    bool storeFormData(TFormData& record);

    // The events of the objects' controls, already filtered by what each
    // kind raises.
    void click(TAuObject& object);
    void dblClick(TAuObject& object);
    void mouseEnter(TAuObject& object);
    void mouseLeave(TAuObject& object);
    // The change list ("Actions (OnChange)"); false when the list replaced
    // or freed the form's objects.
    bool change(TAuObject& object);
    void listViewChange(TAuObject& list);
    // Enter or Space on a list view: the tree node its item stands for is selected.
    void listViewKey(TAuObject& list);
    void treeViewChange(TAuObject& tree);
    void menuItemClicked(const TMenuItemData& item);
    // A key was released anywhere in the form.
    void keyReleased();

    // The form is shown: the OnShow list runs. False when it runs no lists.
    bool showing();
    // After the form is shown or switched: list views show their items, and
    // lists driven by a tree show the tree's selected node.
    void refreshObjects();
    // In the designer after a load: every tree view selects its first node.
    void refreshListViews();
    // The close sequence, once: the OnClose list (and the project's exit list
    // when this is the main form) runs, the lists are cleared, the datasets
    // closed and the objects freed. False when it ran before or nothing ran
    // (the designer's working form).
    bool closeSequence();
    // Lists are running: a window freed now would pull the form from under them.
    bool listsRunning() const { return m_runDepth > 0; }

    // Runs a copy of the list: its owner may be freed by a form switch or the
    // close sequence while a modal form opened from the list is up. False
    // when the form's objects were replaced or freed meanwhile.
    bool runList(const TAuActions& list);

    // The object that last took the focus by an action.
    TAuObject* focusedObject() const { return m_focused; }

    // ActionForm
    TAuObject* findObject(const QString& path) override { return m_index.find(path); }
    ActionForm* mainForm() override;
    ActionForm* parentForm() override { return m_parent.data(); }
    ActionHost& host() override { return *m_host; }
    RunContext& run() override { return m_run; }
    FormWindow* window() override { return m_view; }

    // FormControls
    void focusObject(TAuObject& object) override;
    // Loaded child objects get their controls, their place in the object
    // paths and their data bindings.
    void childObjectsReplaced(TAuObject& container) override;
    QImage objectImage(TAuObject& object) override { return m_view ? m_view->objectImage(object) : QImage(); }

  private:
    struct ListViewState {
        int lastItem = -1;
        // The tree view that filled the list and the path of its node
        // then selected: list item i stands for that node's child i.
        TAuObject* tree = nullptr;
        std::vector<int> nodePath;
    };

    void closeSoon();
    void forgetObjects();
    void wireDatasetEvents(TAuObject& object, data::Dataset& dataset);
    void runDatasetList(const TAuActions& list);
    void closeDatasets();
    data::DatasetObject& datasetOf(TAuObject& object);
    // What a parameter's source object yields: a dataset its field's value,
    // other kinds the text their engine part gives.
    data::SqlParamValue sqlParamValue(const TSQLParam& param);

    void refreshObjects(TAuObject& object);
    void refreshListViews(TAuObject& object);
    void selectLinkedNode(TAuObject& list);
    void selectTreeNode(TAuObject& tree, const std::vector<int>& path);
    void buildListView(TAuObject& list, TAuObject& tree);
    TAuObject* associatedListView(TAuObject& tree);

    RunContext& m_run;
    ActionHost* m_host;
    FormView* m_view = nullptr;
    QPointer<FormSession> m_parent;
    TFormModel m_form;
    ObjectIndex m_index;
    data::DataContext m_dataContext;
    bool m_runsActions = true;
    int m_runDepth = 0;
    int m_generation = 0; // counts replacements of the object tree
    TAuObject* m_focused = nullptr;
    std::map<const TAuObject*, ListViewState> m_listViews;
    const TAuObject* m_rebuildingList = nullptr;
};

} // namespace dovetrel
