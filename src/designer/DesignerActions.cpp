// The designer window's part in editing actions: it opens the action editor
// for the inspector's rows and for the form's and the project's lists,
// makes each confirmed edit one undo step, follows a renamed object into
// the actions that name it, and lists where an object is named.
#include "designer/ActionEditor.h"
#include "designer/ActionReferences.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/FormSnapshot.h"
#include "designer/PropertyInspector.h"
#include "model/FormStream.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "runtime/AutoRunForm.h"

#include <QMenu>
#include <QMenuBar>
#include <QUndoCommand>
#include <algorithm>

namespace dovetrel {

namespace {

// The project's lists are outside the form stream that the form's steps keep.
class ProjectActionsCommand final : public QUndoCommand {
  public:
    // after is copied from the list when the command is built, so the list must already hold its
    // new value by then. The command keeps a reference to the list, which must outlive it.
    ProjectActionsCommand(const QString& text, TAuActions& list, TAuActions before,
                          std::function<void()> done)
        : QUndoCommand(text), m_list(list), m_before(std::move(before)), m_after(list),
          m_done(std::move(done)) {}
    void undo() override {
        // Puts the old list back, then runs the callback so the project shows as changed.
        m_list = m_before;
        m_done();
    }
    // QUndoStack::push() calls redo() once at once. The change has already been made, so that
    // first call is skipped.
    void redo() override {
        if (m_first) {
            m_first = false;
            return;
        }
        m_list = m_after;
        m_done();
    }

  private:
    TAuActions& m_list;
    TAuActions m_before;
    TAuActions m_after;
    std::function<void()> m_done;
    bool m_first = true; // the first redo is the change itself
};

} // namespace

void DesignerWindow::installActionEditor() {
    // The project's lists get no form root in their ActionNames, so only the form's lists are
    // offered the current form's object names.
    actionDialog = [this](TAuActions& list, bool projectList, const QString& caption) {
        const ActionNames names(projectList ? nullptr : m_working->rootObject(), m_project, m_messages);
        return DoEditActions(list, projectList, caption, names, m_messages, this);
    };
    // The inspector's rows open the same dialog through this forwarding lambda.
    m_inspector->actionEditor = [this](TAuActions& list, bool projectList, const QString& caption) {
        return actionDialog(list, projectList, caption);
    };
    connect(m_inspector, &PropertyInspector::objectRenamed, this, &DesignerWindow::followRename);
    connect(m_inspector, &PropertyInspector::formRenamed, this, &DesignerWindow::followFormRename);
}

void DesignerWindow::addFindUsages(QMenu* edit) {
    QAction* find = edit->addAction(QStringLiteral("Find Usages..."));
    connect(find, &QAction::triggered, this, [this] {
        // Pending inspector edits are committed first. If that fails, no search is made.
        if (m_inspector->commitPending()) findUsages();
    });
    // The state is updated each time the menu opens: the item is enabled only while something is
    // selected.
    connect(edit, &QMenu::aboutToShow, find, [this, find] { find->setEnabled(m_surface->selectedObject()); });
}

bool DesignerWindow::editFormActions(bool close) {
    // A negative index means no form is loaded.
    if (m_loaded < 0) return false;
    TFormSettings& settings = m_working->settings();
    TAuActions& list = close ? settings.OnCloseActions : settings.OnShowActions;
    const QString name = close ? QStringLiteral("OnClose") : QStringLiteral("OnShow");
    TAuActions copy = list;
    // The dialog edits a copy, so cancelling leaves the form's list unchanged.
    if (!actionDialog(copy, false, QStringLiteral("Actions (%1)").arg(name))) return false;
    // The form's lists live in its stream. Changing the list between surfaceEditStarting() and
    // surfaceEdited() makes it one ordinary form undo step.
    surfaceEditStarting();
    list = std::move(copy);
    surfaceEdited(QStringLiteral("Change ") + name);
    return true;
}

bool DesignerWindow::editProjectActions(bool exit) {
    TAuActions& list = exit ? m_project.OnExitActions : m_project.OnStartActions;
    const QString name = exit ? QStringLiteral("OnExit") : QStringLiteral("OnStart");
    TAuActions copy = list;
    if (!actionDialog(copy, true, QStringLiteral("Actions (%1)").arg(name))) return false;
    // The list takes the edited copy and before keeps the old one. The command is pushed
    // afterwards, as its constructor expects.
    TAuActions before = std::exchange(list, std::move(copy));
    m_undo.push(new ProjectActionsCommand(QStringLiteral("Change ") + name, list, std::move(before),
                                          [this] { setProjectChanged(); }));
    setProjectChanged();
    return true;
}

void DesignerWindow::followRename(const QString& oldPath, const QString& newPath) {
    TAuObject* root = m_working->rootObject();
    // Nothing is done without a form or when the path is unchanged.
    if (!root || oldPath == newPath) return;
    int count = 0;
    // The first pass gives no replacement and only sums the references found, so the user can be
    // asked before anything changes.
    forEachFormActionList(m_working->settings(), *root,
                          [&](const QString&, const QString&, TAuActions& list) {
                              count += renameReferences(list, oldPath, nullptr);
                              return false;
                          });
    if (count == 0) return;
    const QString question = QStringLiteral("%1 action parameter(s) name \"%2\". Change them to \"%3\"?")
                                 .arg(count)
                                 .arg(oldPath, newPath);
    // Yes is the default answer. Any other answer leaves every reference as it was.
    if (showMessage(m_messages, QStringLiteral("Rename"), question, MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    // Within the rename's own edit: the name and its references are one undo step.
    forEachFormActionList(m_working->settings(), *root,
                          [&](const QString&, const QString&, TAuActions& list) {
                              // The return value tells the walker whether this list had
                              // references.
                              return renameReferences(list, oldPath, &newPath) > 0;
                          });
}

void DesignerWindow::followFormRename(const QString& oldName, const QString& newName) {
    if (oldName == newName) return;
    TAuObject* root = m_loaded >= 0 ? m_working->rootObject() : nullptr;
    const auto inForm = [&](TFormSettings& settings, TAuObject& formRoot, const QString* replacement) {
        int count = 0;
        forEachFormActionList(settings, formRoot, [&](const QString&, const QString&, TAuActions& list) {
            const int found = renameFormReferences(list, oldName, replacement);
            count += found;
            return found > 0;
        });
        return count;
    };
    // Counts in the loaded form (if any), the project's start and exit lists and the stored forms,
    // all without changing anything yet.
    int count = root ? inForm(m_working->settings(), *root, nullptr) : 0;
    count += renameFormReferences(m_project.OnStartActions, oldName, nullptr);
    count += renameFormReferences(m_project.OnExitActions, oldName, nullptr);
    // The other forms are renamed in their streams; only those that name the form are rewritten.
    std::vector<std::pair<TFormData*, TFormModel>> others;
    QuietMessageSink quiet;
    for (size_t i = 0; i < m_project.Forms.size(); ++i) {
        // The loaded form is already counted through m_working, so its stored stream is skipped.
        if (int(i) == m_loaded) continue;
        TFormModel model;
        // An unreadable form keeps its references; its reader reports it when the form is shown.
        if (!ReadFormFromFile(*m_project.Forms[i], m_file, model, quiet) || !model.Root) continue;
        const int found = inForm(model.Settings, *model.Root, nullptr);
        // Only forms that name the old form are kept, together with their parsed models, for
        // rewriting later.
        if (found == 0) continue;
        count += found;
        others.emplace_back(m_project.Forms[i].get(), std::move(model));
    }
    // With no references anywhere, nothing is asked and no undo closures are set.
    if (count == 0) return;
    const QString question = QStringLiteral("%1 action parameter(s) name \"%2\". Change them to \"%3\"?")
                                 .arg(count)
                                 .arg(oldName, newName);
    if (showMessage(m_messages, QStringLiteral("Rename"), question, MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;

    // A form's stream and where its parts start; the rest of its record
    // describes objects that the rename leaves as they are.
    struct Stream {
        // The form's raw stream and the two offsets saved with it, restored together so they stay
        // consistent.
        std::optional<QByteArray> data;
        int32_t objects = 0, actions = 0;
    };
    struct State {
        QByteArray working;
        TAuActions start, exit;
        std::vector<Stream> streams;
    };
    std::vector<TFormData*> records;
    for (auto& [record, model] : others)
        records.push_back(record);
    // Captures a snapshot of the loaded form, the two project lists and each affected record's
    // stream and offsets. The record list is captured by value, so the closure needs no locals
    // from this call.
    const auto take = [this, records, root] {
        State state{root ? takeModelSnapshot(*m_working) : QByteArray(),
                    m_project.OnStartActions,
                    m_project.OnExitActions,
                    {}};
        for (const TFormData* record : records)
            state.streams.push_back(
                {record->FormInfoData, record->WebFormObjectsPosition, record->WebFormActionsPosition});
        return state;
    };
    // Restores a captured state. Loaded-form objects are rebuilt from the snapshot, so the old
    // selection is cleared and the surface is painted again.
    const auto put = [this, records, root](const State& state) {
        if (root) {
            restoreSnapshot(*m_working, state.working);
            m_surface->clearSelection();
            m_surface->refresh();
            setFormChanged();
        }
        m_project.OnStartActions = state.start;
        m_project.OnExitActions = state.exit;
        for (size_t i = 0; i < records.size(); ++i) {
            // The step holds the records by address: one deleted since is left alone.
            if (std::none_of(m_project.Forms.begin(), m_project.Forms.end(),
                             [&](const auto& form) { return form.get() == records[i]; }))
                continue;
            records[i]->FormInfoData = state.streams[i].data;
            records[i]->WebFormObjectsPosition = state.streams[i].objects;
            records[i]->WebFormActionsPosition = state.streams[i].actions;
        }
    };
    // Taken before any change. after is taken once every rename is done, so the two states frame
    // the whole change.
    const State before = take();
    if (root && inForm(m_working->settings(), *root, &newName) > 0) setFormChanged();
    renameFormReferences(m_project.OnStartActions, oldName, &newName);
    renameFormReferences(m_project.OnExitActions, oldName, &newName);
    for (auto& [record, model] : others) {
        inForm(model.Settings, *model.Root, &newName);
        // Each rewritten form is stored back into its record. Only forms stored without error are
        // marked unsaved.
        if (StoreFormData(*record, model, m_messages)) m_unsaved.insert(record);
    }
    const State after = take();
    // The closures keep copies of both states and restore them through put().
    m_renameUndo = [put, before] { put(before); };
    m_renameRedo = [put, after] { put(after); };
}

QStringList DesignerWindow::usagesOf(const TAuObject& object) {
    QStringList found;
    TAuObject* root = m_working->rootObject();
    // Without a loaded form there are no lists to search.
    if (!root) return found;
    const QString path = objectPath(object);
    forEachFormActionList(
        m_working->settings(), *root, [&](const QString& owner, const QString& list, TAuActions& actions) {
            findReferences(actions, path, [&](const TAuAction& a) {
                // Each match becomes one line: the owner, the list name in brackets, then the
                // command and its settings.
                found << owner + QStringLiteral(" (") + list + QStringLiteral("): ") +
                             commandName(a.Command) + QStringLiteral(" ") + actionSettingsText(a);
            });
            // Returning false keeps the walk going through every list.
            return false;
        });
    return found;
}

void DesignerWindow::findUsages() {
    const TAuObject* object = m_surface->selectedObject();
    if (!object) return;
    const QStringList found = usagesOf(*object);
    const QString path = objectPath(*object);
    // Both the empty result and the list of matches name the searched path.
    const QString text = found.isEmpty()
                             ? QStringLiteral("No action names \"%1\".").arg(path)
                             : QStringLiteral("Actions that name \"%1\":\n\n").arg(path) + found.join(u'\n');
    showMessage(m_messages, QStringLiteral("Find Usages"), text, MessageIcon::Information);
}

} // namespace dovetrel
