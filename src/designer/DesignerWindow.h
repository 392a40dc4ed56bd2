// The designer's main window: the project tree, the design area with the
// working form's surface, the palette, the menus and tool bar, and the
// project-level commands (new, open, save, build, run, the form commands).
// Exactly one project is open at any time.
#pragma once

#include "actions/RunContext.h"
#include "designer/DesignerSettings.h"
#include "model/ObjectType.h"
#include "model/Records.h"
#include "platform/DesktopHost.h"

#include <QMainWindow>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;

namespace dovetrel {

class DesignSurface;
class DesignerBeacon;
class PropertyInspector;
class ProjectTree;
class TAutoRunForm;
class TemplateDialog;
class TemplatePanel;

class DesignerWindow final : public QMainWindow {
    Q_OBJECT

  public:
    // Boxes go to `messages`; the settings live in `settingsFile`. Starts
    // with a fresh desktop project.
    DesignerWindow(MessageSink& messages, const QString& settingsFile);
    ~DesignerWindow() override;

    // The file pickers: (save, folder, file name) -> chosen path, empty for
    // Cancel. Tests replace them.
    std::function<QString(bool save, const QString& folder, const QString& name)> fileDialog;
    std::function<std::optional<TApplicationType>()> projectTypeDialog;

    // New with the type given; no question asked.
    void newProject(TApplicationType type);
    // Opens the file (a project file, or its JSON form when the name ends in
    // ".json"); a file that cannot be read leaves a fresh desktop project and
    // the reader's message.
    bool openProject(const QString& file);
    // Save: to the project's file, or Save As without one.
    bool saveProject();
    // Saves under a new name (the JSON form for a name ending in ".json");
    // a failure keeps the old one.
    bool saveProjectAs(const QString& file);
    // "Save changes to project?": false when the user cancels or saving fails.
    bool askToSave();

    void addForm();
    void duplicateForm();
    void deleteForm();
    // Swaps the selected form with its neighbour (-1 up, +1 down).
    void moveForm(int delta);
    // Loads the form into the working form (storing the previous one).
    void showForm(int index);

    bool build();
    void run();

    // Templates. The form template dialog is shown by this; tests answer it.
    std::function<bool(TemplateDialog& dialog)> runTemplateDialog;
    // The template chosen in the form template dialog (load mode), or empty;
    // in edit mode the dialog only adds and deletes.
    QString chooseFormTemplate(bool edit);
    // Reads the form template into the working form, which keeps its caption.
    bool loadFormTemplate(const QString& file);
    // Writes the selected objects into the "Custom" group (which must be open).
    void addCustomTemplates();
    void deleteCustomTemplate();
    TemplatePanel& templates() { return *m_templates; }

    // Offers the recent and the demo projects and opens the one chosen.
    void offerRecentProjects();
    // Where the demo projects are: "Demos" in the personal projects folder,
    // and the samples installed beside the program or built with it.
    static QStringList demoFolders();
    // The local documentation: installed beside the program, or the
    // repository's README above a program run from its build folder.
    static QString helpDocument();

    TAutoRunProject& project() { return m_project; }
    TAutoRunForm& workingForm() { return *m_working; }
    DesignSurface& surface() { return *m_surface; }
    ProjectTree& tree() { return *m_tree; }
    PropertyInspector& inspector() { return *m_inspector; }
    QUndoStack& undoStack() { return m_undo; }
    DesignerSettings& settings() { return m_settings; }
    QString projectFile() const { return m_file; }
    int loadedForm() const { return m_loaded; }
    bool fresh() const { return m_fresh; }
    bool projectEditChanged() const;

    // The action editor's dialog: true when the user changed the list.
    // Tests replace it (DesignerActions.cpp).
    std::function<bool(TAuActions& list, bool projectList, const QString& caption)> actionDialog;
    // Edits the loaded form's OnShow or OnClose list, or the project's
    // OnStart or OnExit list, as one undo step; true when it changed.
    bool editFormActions(bool close);
    bool editProjectActions(bool exit);
    // "Find Usages...": the actions of the loaded form that name the object
    // or one of its children, one line each.
    QStringList usagesOf(const TAuObject& object);
    void findUsages();

    // The palette's kind for the next click on the form; nothing is the
    // select tool.
    std::optional<TObjectType> paletteKind() const;
    void setPaletteKind(std::optional<TObjectType> kind);
    // The palette button of the kind (nullptr for none); hidden buttons of a
    // web project count.
    QAction* paletteAction(TObjectType kind) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void installActionEditor();
    void addFindUsages(QMenu* edit);
    // A renamed object: offers to rename the action parameters that name it.
    void followRename(const QString& oldPath, const QString& newPath);
    // A renamed form: offers to rename the action parameters that name it in
    // every form and the project's lists; the projectEdited that follows
    // takes them into the rename's undo step.
    void followFormRename(const QString& oldName, const QString& newName);
    void buildTemplateCommands(QMenu* form, QMenu* tools);
    void updateTemplateActions();
    void buildPalette();
    void applyPalette();
    void fillReopenMenu();
    void afterProjectChange();
    void refreshTree();
    // Builds the nodes of these forms again, keeping the selection.
    void refreshForms(std::initializer_list<int> forms);
    void refreshStatus();
    void setFormChanged();
    void setProjectChanged();
    bool storeWorkingForm();
    // Loads the form into the working form and shows it, keeping the undo
    // history; true when another form was loaded.
    bool loadForm(int index);
    // The project's forms as a form command finds them: the records, which
    // of them hold unsaved changes, and the loaded one with its working form.
    struct FormsState {
        std::vector<std::unique_ptr<TFormData>> forms;
        std::vector<bool> unsaved;
        int loaded = -1;
        QByteArray working;
        bool formChanged = false;
    };
    FormsState captureForms() const;
    void restoreForms(const FormsState& state);
    // The form command has been made; `before` is the way back.
    void pushFormsStep(const QString& text, FormsState before);
    void onTreeSelection();
    void onSurfaceSelection();
    void updateEditActions();
    void surfaceEditStarting();
    void surfaceEdited(const QString& what);
    void afterUndoStep();
    void inspectorEdited(const QString& what);
    void projectValueEdited(const QString& what, const std::function<void()>& undo,
                            const std::function<void()>& redo);
    // Shows the rows of the surface's selected object.
    void showProperties();
    void previewForm();
    void editGridSize();
    void editBackground();
    void applySurfaceSettings();
    QString newFormName() const;
    QString startFolder() const;
    bool writeProject();
    bool writeProjectJson();

    MessageSink& m_messages;
    QString m_settingsFile;
    DesignerSettings m_settings;
    TAutoRunProject m_project;
    DesktopHost m_host;
    RunContext m_run;
    std::unique_ptr<TAutoRunForm> m_working;
    DesignSurface* m_surface = nullptr;
    ProjectTree* m_tree = nullptr;
    PropertyInspector* m_inspector = nullptr;
    QScrollArea* m_designArea = nullptr;
    QLabel* m_status = nullptr;
    QMenu* m_reopen = nullptr;
    QActionGroup* m_palette = nullptr;
    QAction* m_selectTool = nullptr;
    QAction* m_displayGrid = nullptr;
    QAction* m_snapToGrid = nullptr;
    QAction *m_cut = nullptr, *m_copy = nullptr, *m_paste = nullptr, *m_duplicate = nullptr,
            *m_delete = nullptr;
    QAction* m_newTabSheet = nullptr;
    QAction *m_alignToGrid = nullptr, *m_front = nullptr, *m_back = nullptr;
    std::vector<QAction*> m_align; // the six that need two selected siblings
    DesignerBeacon* m_beacon = nullptr;
    TemplatePanel* m_templates = nullptr;
    QAction* m_addTemplate = nullptr;
    QAction* m_deleteTemplate = nullptr;
    QUndoStack m_undo;
    QByteArray m_before; // the working form's stream when an edit started
    QString m_file;
    // The reference renames of a form rename, waiting for its undo step.
    std::function<void()> m_renameUndo, m_renameRedo;
    int m_loaded = -1;
    bool m_formChanged = false;
    bool m_projectChanged = false;
    bool m_fresh = false;
    // Form records holding changes that no saved file has yet.
    std::set<const TFormData*> m_unsaved;
};

} // namespace dovetrel
