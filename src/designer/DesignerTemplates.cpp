// The designer's template commands: the object template groups under the
// design area, custom object templates, and form templates.
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyInspector.h"
#include "designer/templates/TemplateDialog.h"
#include "designer/templates/TemplateLibrary.h"
#include "designer/templates/TemplatePanel.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "runtime/AutoRunForm.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>

namespace dovetrel {

// The two form-template commands show only when the shipped form-template folder exists. The two
// custom-template commands show only when the panel shows its groups. Their enabling is recomputed
// when a group opens and when the current list item changes.
void DesignerWindow::buildTemplateCommands(QMenu* form, QMenu* tools) {
    const bool shippedForms = QDir(templateFolders().shippedForms).exists();
    QAction* load = form->addAction(QStringLiteral("Load Template..."));
    connect(load, &QAction::triggered, this, [this] {
        // chooseFormTemplate returns an empty name on cancel, and loadFormTemplate does nothing
        // with one.
        if (m_inspector->commitPending()) loadFormTemplate(chooseFormTemplate(false));
    });
    load->setVisible(shippedForms);
    QAction* forms = tools->addAction(QStringLiteral("Form Templates..."));
    connect(forms, &QAction::triggered, this, [this] {
        if (m_inspector->commitPending()) chooseFormTemplate(true);
    });
    forms->setVisible(shippedForms);
    m_addTemplate = tools->addAction(QStringLiteral("Add Custom Template..."));
    connect(m_addTemplate, &QAction::triggered, this, [this] {
        if (m_inspector->commitPending()) addCustomTemplates();
    });
    m_deleteTemplate = tools->addAction(QStringLiteral("Delete Custom Template..."));
    connect(m_deleteTemplate, &QAction::triggered, this, [this] {
        if (m_inspector->commitPending()) deleteCustomTemplate();
    });
    const bool groups = m_templates->showGroups();
    m_addTemplate->setVisible(groups);
    m_deleteTemplate->setVisible(groups);
    connect(m_templates, &TemplatePanel::groupOpened, this, &DesignerWindow::updateTemplateActions);
    connect(m_templates->list(), &QListWidget::currentItemChanged, this,
            &DesignerWindow::updateTemplateActions);
    updateTemplateActions();
}

void DesignerWindow::updateTemplateActions() {
    // Adding needs the custom group to be open and an object selected on the surface. Deleting
    // needs the custom group and a selected template file.
    const bool custom = m_templates->currentGroup() == kCustomGroup;
    m_addTemplate->setEnabled(custom && m_surface->selectedObject());
    m_deleteTemplate->setEnabled(custom && !m_templates->selectedFile().isEmpty());
}

// The dialog gets an add function only while a form is loaded. It saves the working form's model
// as a template with a 144 by 96 preview. In edit mode the result is always empty. Otherwise it is
// the dialog's chosen file, or empty when the dialog is not accepted.
QString DesignerWindow::chooseFormTemplate(bool edit) {
    std::function<bool(const QString&)> add;
    if (m_loaded >= 0)
        add = [this](const QString& file) {
            const QByteArray preview = previewBitmap(m_working.get(), QSize(144, 96));
            return SaveFormTemplate(file, m_working->session().model(), preview, m_messages);
        };
    TemplateDialog dialog(edit, m_messages, add, this);
    if (!runTemplateDialog(dialog) || edit) return {};
    return dialog.selectedFile();
}

// Refuses an empty name, no loaded form and web projects. The template's model, with the form's
// own caption, is written to a stream and restored into the working form. surfaceEditStarting and
// surfaceEdited around it make the load one undo step.
bool DesignerWindow::loadFormTemplate(const QString& file) {
    if (file.isEmpty() || m_loaded < 0) return false;
    if (m_project.isWeb()) {
        showMessage(m_messages, QStringLiteral("Form Template"),
                    QStringLiteral("Can not load form template for Web application."),
                    MessageIcon::Information);
        return false;
    }
    TFormModel model;
    if (!LoadFormTemplate(file, model, m_messages)) return false;
    // The form keeps its own caption.
    model.Settings.Caption = m_working->settings().Caption;
    // Takes the before snapshot while the working form still holds the old content.
    surfaceEditStarting();
    StreamWriter s(m_messages);
    if (!SaveFormStream(s, model) || !restoreSnapshot(*m_working, s.takeData())) return false;
    // The restored form has new objects, so any selection would name objects that are gone.
    m_surface->clearSelection();
    surfaceEdited(QStringLiteral("Load Template"));
    m_surface->refresh();
    return true;
}

void DesignerWindow::addCustomTemplates() {
    if (m_templates->currentGroup() != kCustomGroup || !m_surface->selectedObject()) return;
    // The answer defaults to Yes. The surface writes the selected objects as template files into
    // the custom folder, and the panel is refreshed so it lists them.
    if (showMessage(m_messages, QStringLiteral("Confirm"),
                    QStringLiteral("Add selected object(s) to custom template group?"), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    m_surface->saveSelectionAsTemplates(templateFolders().customObjects);
    m_templates->refresh();
}

void DesignerWindow::deleteCustomTemplate() {
    const QListWidgetItem* item = m_templates->list()->currentItem();
    if (m_templates->currentGroup() != kCustomGroup || !item) return;
    // Asks by the item's shown name, then removes the selected file and refreshes the panel so it
    // lists what remains in the folder.
    if (showMessage(m_messages, QStringLiteral("Confirm"),
                    QStringLiteral("Delete object template \"%1\"?").arg(item->text()), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    QFile::remove(m_templates->selectedFile());
    m_templates->refresh();
}

} // namespace dovetrel
