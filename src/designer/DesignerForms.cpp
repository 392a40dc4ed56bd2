// The designer window's form commands: add, duplicate, delete and move the
// project's forms. Each is one undo step; going back puts every form record
// back as it was, byte for byte and in its place, and shows the form that
// was shown, so the working form's own steps below it still apply.
#include "actions/FormCommands.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "model/Messages.h"
#include "runtime/AutoRunForm.h"

#include <QScrollArea>

namespace dovetrel {

namespace {

// Deep-copies an object tree: name and type, then one new node for each child, copied recursively.
// The target's children are cleared first, so it ends up holding only the copy.
void copyObjectInfo(const TObjectInfo& from, TObjectInfo& to) {
    to.ObjectName = from.ObjectName;
    to.ObjectType = from.ObjectType;
    to.Objects.clear();
    for (const auto& child : from.Objects) {
        auto copy = std::make_unique<TObjectInfo>();
        copyObjectInfo(*child, *copy);
        to.Objects.push_back(std::move(copy));
    }
}

// The name index owns its nodes, so a record has no copy of its own.
std::unique_ptr<TFormData> copyRecord(const TFormData& from) {
    // Copies each field of the record into a new one. The object tree goes through copyObjectInfo,
    // so the copy shares no nodes with the source.
    auto to = std::make_unique<TFormData>();
    to->FormName = from.FormName;
    to->Position = from.Position;
    to->OldPosition = from.OldPosition;
    to->WebFormCaption = from.WebFormCaption;
    to->WebFormColor = from.WebFormColor;
    to->WebFormObjectsPosition = from.WebFormObjectsPosition;
    to->WebFormActionsPosition = from.WebFormActionsPosition;
    to->Length = from.Length;
    copyObjectInfo(from.ObjectInfo, to->ObjectInfo);
    to->FormInfoData = from.FormInfoData;
    return to;
}

} // namespace

// Copies every record and records, by index, whether it was in m_unsaved. Restored records are new
// objects at new addresses, so the unsaved marks can't be kept as pointers and must travel as
// flags beside the records.
DesignerWindow::FormsState DesignerWindow::captureForms() const {
    FormsState state;
    for (const auto& form : m_project.Forms) {
        state.forms.push_back(copyRecord(*form));
        state.unsaved.push_back(m_unsaved.count(form.get()) > 0);
    }
    state.loaded = m_loaded;
    // The live working form may hold edits not yet stored in its record, so its snapshot is kept
    // as well. It is taken only while a form is loaded.
    if (m_loaded >= 0) state.working = takeSnapshot(*m_working);
    state.formChanged = m_formChanged;
    return state;
}

// Restores from a fresh copy of each record rather than moving them out of the state. That keeps
// the state whole, so the same step can be undone and redone any number of times.
void DesignerWindow::restoreForms(const FormsState& state) {
    // The tree's nodes name the objects about to go.
    m_surface->clearSelection();
    {
        // Blocked so that onTreeSelection doesn't run. It would load a form through showForm,
        // which clears the undo history in the middle of an undo step.
        const QSignalBlocker quiet(m_tree);
        m_tree->selectForm(-1);
    }
    // Clearing deletes the old records, so the pointers in m_unsaved would dangle and are dropped
    // with them.
    m_project.Forms.clear();
    m_unsaved.clear();
    for (size_t i = 0; i < state.forms.size(); ++i) {
        std::unique_ptr<TFormData> record = copyRecord(*state.forms[i]);
        // The unsaved mark is rebuilt on the new record's address.
        if (state.unsaved[i]) m_unsaved.insert(record.get());
        m_project.Forms.push_back(std::move(record));
    }
    m_loaded = state.loaded;
    if (m_loaded >= 0)
        restoreSnapshot(*m_working, state.working);
    else
        m_working->InitForm(QString());
    m_formChanged = state.formChanged;
    // The session's changed flag is kept equal to m_formChanged.
    m_working->session().DataChanged = state.formChanged;
    setProjectChanged();
    m_surface->refresh();
    {
        const QSignalBlocker quiet(m_tree);
        m_tree->selectForm(m_loaded);
    }
    // The design area is hidden when the restored state has no loaded form.
    m_designArea->setVisible(m_loaded >= 0);
    updateEditActions();
    showProperties();
}

// `before` must be captured before the change and is passed in; the state after it is captured
// here. Both are held in shared const states because FormsState owns its records through
// unique_ptr and can't be copied into the functions. The fourth function does nothing.
void DesignerWindow::pushFormsStep(const QString& text, FormsState before) {
    // The steps are copied into the command's functions, which need copies.
    auto from = std::make_shared<const FormsState>(std::move(before));
    auto to = std::make_shared<const FormsState>(captureForms());
    m_undo.push(new RecordValueCommand(
        text, [this, from] { restoreForms(*from); }, [this, to] { restoreForms(*to); }, [] {}));
}

// Returns the first of Form1 to Form10000 that no form uses. With Form1 and Form2 taken it returns
// Form3. When all are taken it returns empty, and the callers then do nothing.
QString DesignerWindow::newFormName() const {
    for (int n = 1; n <= 10000; ++n) {
        const QString name = QStringLiteral("Form%1").arg(n);
        if (findProjectForm(m_project, name) < 0) return name;
    }
    return {};
}

void DesignerWindow::addForm() {
    const QString name = newFormName();
    if (name.isEmpty()) return;
    // Captured before the working form is stored, so that undo brings back its unstored edits
    // through the snapshot.
    FormsState before = captureForms();
    // A failed store leaves everything as it was, and no step is pushed.
    if (!storeWorkingForm()) return;
    // The working form becomes a new empty form under the new name, and its data is then stored
    // into the new record.
    m_working->InitForm(name);
    auto record = std::make_unique<TFormData>();
    record->FormName = name;
    // By this point the working form has been stored and reinitialised, so a failure restores the
    // captured state instead of just returning.
    if (!m_working->StoreFormData(*record)) {
        restoreForms(before);
        return;
    }
    // The new record counts as unsaved until the project is written.
    m_unsaved.insert(record.get());
    m_project.Forms.push_back(std::move(record));
    // The new form is appended and becomes the loaded one directly, without loadForm or showForm,
    // so the undo history below it is kept.
    m_loaded = int(m_project.Forms.size()) - 1;
    m_formChanged = false;
    setProjectChanged();
    m_surface->refresh();
    showProperties();
    m_tree->selectForm(m_loaded);
    pushFormsStep(QStringLiteral("Add Form"), std::move(before));
}

// Loads the selected form first, so that the working form holds its content. Showing a different
// form this way clears the undo history. The copy is made by storing the working form into a new
// record under a new name.
void DesignerWindow::duplicateForm() {
    const int source = m_tree->selectedForm();
    if (source < 0) return;
    showForm(source);
    const QString name = newFormName();
    if (name.isEmpty()) return;
    FormsState before = captureForms();
    // Stores any pending edits into the source's record, so the source and the copy start out the
    // same.
    if (!storeWorkingForm()) return;
    auto record = std::make_unique<TFormData>();
    record->FormName = name;
    if (!m_working->StoreFormData(*record)) return;
    m_unsaved.insert(record.get());
    m_project.Forms.push_back(std::move(record));
    setProjectChanged();
    // loadForm rather than showForm, so that switching to the copy keeps the history. The working
    // form was just stored, so loadForm has nothing to store before it loads the copy.
    loadForm(int(m_project.Forms.size()) - 1);
    m_tree->selectForm(m_loaded);
    pushFormsStep(QStringLiteral("Duplicate Form"), std::move(before));
}

void DesignerWindow::deleteForm() {
    const int index = m_tree->selectedForm();
    if (index < 0) return;
    // The answer defaults to No. The state is captured only after a Yes, so refusing leaves no
    // step behind.
    if (showMessage(m_messages, QStringLiteral("Delete form"),
                    QStringLiteral("Delete current form, continue?"), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    FormsState before = captureForms();
    // Dropped from m_unsaved before the record is erased, while the pointer still names a live
    // record.
    m_unsaved.erase(m_project.Forms[size_t(index)].get());
    m_project.Forms.erase(m_project.Forms.begin() + index);
    // If the loaded form is deleted, nothing stays loaded and its unstored changes go with it. If
    // a form before the loaded one is deleted, the loaded index moves down by one: with form 3
    // loaded, deleting form 1 leaves it at 2.
    if (index == m_loaded) {
        m_loaded = -1;
        m_formChanged = false;
    } else if (index < m_loaded) {
        --m_loaded;
    }
    setProjectChanged();
    // Loads the form that now sits at the deleted place, or the last form when the deleted one was
    // last: with three forms, deleting index 2 loads 1. With m_loaded at -1, loadForm has nothing
    // to store. It is not showForm, so the history is kept.
    if (m_loaded < 0 && !m_project.Forms.empty()) loadForm(std::min(index, int(m_project.Forms.size()) - 1));
    // No forms are left, so the working form is cleared and the views are refreshed by hand, since
    // loadForm didn't run.
    if (m_project.Forms.empty()) {
        m_working->InitForm(QString());
        m_surface->refresh();
        showProperties();
        refreshTree();
    }
    m_tree->selectForm(m_loaded);
    pushFormsStep(QStringLiteral("Delete Form"), std::move(before));
}

// A delta of -1 moves the selected form up and +1 moves it down. Nothing happens while an object
// node is selected, when no form is selected, or when the target lies outside the list.
void DesignerWindow::moveForm(int delta) {
    const int index = m_tree->selectedForm();
    const int other = index + delta;
    if (index < 0 || m_tree->selectedObject() || other < 0 || size_t(other) >= m_project.Forms.size()) return;
    // Swapping twice is the way back; the selection follows the moved form
    // without loading another one, which would end the undo history.
    const auto swapForms = [this, index, other](int selected) {
        // Only the owning pointers are swapped, so every record keeps its address and the pointers
        // in m_unsaved stay valid.
        std::swap(m_project.Forms[size_t(index)], m_project.Forms[size_t(other)]);
        // The loaded index follows the record that was moved, wherever it ends up.
        if (m_loaded == index)
            m_loaded = other;
        else if (m_loaded == other)
            m_loaded = index;
        setProjectChanged();
        const QSignalBlocker quiet(m_tree);
        m_tree->selectForm(selected);
        showProperties();
    };
    // Applies the move now, selecting the form at its new place. Undo swaps back and selects
    // `index`; redo swaps again and selects `other`. Each function holds its own copy of the
    // lambda with both indices.
    swapForms(other);
    m_undo.push(new RecordValueCommand(
        delta < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"),
        [swapForms, index] { swapForms(index); }, [swapForms, other] { swapForms(other); }, [] {}));
}

} // namespace dovetrel
