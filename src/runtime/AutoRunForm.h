// The window that shows one project form: in a built application its main
// window shows form 0 and every form an action opens gets a window of its
// own. It holds the form's model (settings and object tree), creates the
// objects' controls, runs the form's and objects' action lists on their
// events, and carries out the window side of the form commands.
#pragma once

#include "actions/ControlViews.h"
#include "actions/FormWindow.h"
#include "actions/ObjectIndex.h"
#include "data/engine/DatasetObject.h"
#include "model/FormStream.h"
#include "objects/ObjectControl.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace dovetrel {

class TAutoRunForm : public QMainWindow, public FormContext, public FormWindow, public FormControls {
    Q_OBJECT

  public:
    // `host` receives this form's boxes and errors; without one the form
    // takes the main form's host, or the desktop host.
    explicit TAutoRunForm(ActionHost* host = nullptr);
    ~TAutoRunForm() override;

    // The application's main form: "[MainForm]", and the window whose
    // closing runs the project's exit list and ends the run.
    static TAutoRunForm* applicationMainForm();
    static void setApplicationMainForm(TAutoRunForm* form);

    // Mouse position of the last left-button press on an object, in that
    // object's coordinates: the anchor of a MoveHandle drag.
    int32_t MoveX = 0, MoveY = 0;
    bool Closed = false;       // the close timer has closed the window
    bool CloseEvented = false; // the close sequence has run
    // Until the window is shown, selecting tree nodes runs no item actions.
    bool CancelTreeViewEvent = true;
    bool CloseFree = false; // the window frees itself once closed
    bool IsModal = false;
    bool AnyKeyClose = false; // any released key or object click closes it
    int32_t CloseAfterMs = 0;
    QPointer<TAutoRunForm> ParentForm; // the window whose action opened this one
    bool DataChanged = false;
    bool IsPreview = false;
    bool GotoFormKeepSize = false;
    int32_t FormIndex = 0;

    TFormSettings& settings() { return m_form.Settings; }
    // The root panel whose children are the form's objects; nullptr once
    // the window has closed.
    TAuObject* rootObject() const { return m_form.Root.get(); }

    // Resets the window to a new empty form.
    void InitForm(const QString& caption);
    bool SaveToStream(StreamWriter& s, FormStreamPositions* positions = nullptr);
    // A go-to-form load keeps the window's borders, style, position, size,
    // opacity settings, menu and OnClose list.
    bool LoadFromStream(StreamReader& s, bool gotoForm);
    // Loads whatever `read` puts into the form model, with the rules of
    // LoadFromStream; `read` reports its own failures.
    bool loadModel(const std::function<bool(TFormModel&)>& read, bool gotoForm);
    bool StoreFormData(TFormData& record);

    void DoPosition();
    void DoFadeIn();
    void DoFadeOut();
    // The window's opacity as 0..255; 255 while it is not blended.
    int alphaValue() const { return m_alphaBlend ? m_alpha : 255; }
    bool alphaBlend() const { return m_alphaBlend; }

    // Shows the window modally and returns once it has closed.
    void execModal();
    // A window that only shows its form (a rendering) runs no lists.
    void setRunsActions(bool runs) { m_runsActions = runs; }

    // FormContext
    bool designing() const override;
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent* mouse = nullptr) override;
    void menuItemClicked(const TMenuItemData& item) override;

    // ActionForm
    TAuObject* findObject(const QString& path) override;
    ActionForm* mainForm() override;
    ActionForm* parentForm() override;
    ActionHost& host() override { return *m_host; }

    // FormWindow
    void closeSoon() override;
    void goToFormSoon(int index, bool keepSize) override;

    // FormControls
    void focusObject(TAuObject& object) override;
    // Loaded child objects get their controls, their place in the object
    // paths and their data bindings.
    void childObjectsReplaced(TAuObject& container) override;
    bool openedModally() const override { return IsModal; }

  signals:
    // The close sequence has run: the lists are cleared and the objects freed.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Key preview: a key released anywhere in the window reaches the form.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One step of a fade: the opacity stays for 25 ms.
    virtual void fadePause();
    // Sets each opacity of a fade in turn, then the last one.
    void fadeThrough(const std::vector<int>& steps, int last);

  private:
    struct ListViewState {
        int lastItem = -1;
        // The tree view that filled the list and the path of its node
        // then selected: list item i stands for that node's child i.
        TAuObject* tree = nullptr;
        std::vector<int> nodePath;
    };

    void applyBorder();
    void resizeWindow(const QSize& size);
    void applyStatusBar();
    void applyIcon();
    void applyTransparentColor();
    void rebuildMainMenu();
    void attachRoot();
    void setAlphaBlend(bool on);
    void setAlphaValue(int value);
    QWidget* rootWidget() const;

    // Runs a copy of the list: its owner may be freed by a form switch or
    // the close sequence while a modal form opened from the list is up.
    // False when the form's objects were replaced or freed meanwhile.
    bool runList(const TAuActions& list);
    void formKeyUp();
    void showSequence();
    void switchForm();
    void closeOnce();
    void refreshObjects(TAuObject& object);
    void refreshListViews(TAuObject& object);

    // The dataset objects after a load: their datasets are built, wired to
    // their lists, opened when stored as open and linked to their masters.
    void DoDBObjects();
    void wireDatasetEvents(TAuObject& object, data::Dataset& dataset);
    void runDatasetList(const TAuActions& list);
    void closeDatasets();
    // Data-bound controls follow the datasets named by their blocks; they
    // are let go before the tree that holds the datasets is freed.
    void BindDataObjects(TAuObject& object);
    void unbindDataObjects(TAuObject& object);
    // What a parameter's source object yields, by its kind.
    data::SqlParamValue sqlParamValue(const TSQLParam& param);

    void onObjectClick(TAuObject& object);
    void onObjectDblClick(TAuObject& object);
    void onObjectMouseMove(TAuObject& object, const QMouseEvent& mouse);
    bool onObjectChange(TAuObject& object);
    void onListViewChange(TAuObject& list);
    void onTreeViewChange(TAuObject& tree);
    void selectLinkedNode(TAuObject& list);
    void selectTreeNode(TAuObject& tree, const std::vector<int>& path);
    void buildListView(TAuObject& list, TAuObject& tree);
    TAuObject* associatedListView(TAuObject& tree);

    TFormModel m_form;
    ObjectIndex m_index;
    data::DataContext m_dataContext;
    ActionHost* m_host;
    QWidget* m_client = nullptr; // the client area that holds the root control
    QVBoxLayout* m_clientLayout = nullptr;
    std::vector<QLabel*> m_statusPanels;
    QTimer m_gotoTimer;  // Timer2: switches the window to another form
    QTimer m_showTimer;  // Timer3: the show sequence after OnShow
    QTimer m_closeTimer; // Timer4: closes the window once
    QTimer m_listTimer;  // Timer5: refreshes list and tree views after a load
    int m_gotoIndex = -1;
    bool m_alphaBlend = false;
    int m_alpha = 255;
    bool m_runsActions = true;
    bool m_switching = false;
    int m_runDepth = 0;
    int m_generation = 0; // counts replacements of the object tree
    bool m_freeWhenIdle = false;
    std::map<const TAuObject*, ListViewState> m_listViews;
    const TAuObject* m_rebuildingList = nullptr;
};

// Opens a form record into a window: from the record's stream copy when it
// has one, else from the project file at the record's position.
bool LoadFormData(const TFormData& record, TAutoRunForm& window, bool gotoForm);

// Opens the project form at `index` in a new window: mode 0 modeless, 1 and
// 3 modal (returns once the modal window has closed and been freed).
void ShowProjectForm(int index, int mode, bool anyKeyClose, TAutoRunForm* parent, int closeAfterMs);

} // namespace dovetrel
