#include "actions/FormCommands.h"

#include "actions/FormWindow.h"
#include "model/RoleState.h"
#include "objects/pictures/SimpleTextBlocks.h"

#include <QStringList>

namespace dovetrel {

namespace {

// A variable is a simple text object; its block holds the values.
SimpleTextBlock* variableBlock(TAuObject* object) {
    if (!object || object->ObjectType != otSimpleText) return nullptr;
    return dynamic_cast<SimpleTextBlock*>(object->Block.get());
}

// After a form-independent command: once the stop flag is set, a modal form
// (or the designer's preview) closes itself first; the ShowFormModal that
// opened it sees the flag in turn when the modal loop returns, and so on
// down to the main form, whose closing ends the application.
void closeAfterStop(ActionForm* form) {
    if (!form || !form->run().stop) return;
    FormWindow* running = formWindow(form);
    const bool closeOwn = roleState().DesignerRole || (running && running->openedModally());
    if (FormWindow* target = closeOwn ? running : formWindow(form->mainForm())) target->closeSoon();
}

bool projectCommand(ActionForm* form, const TAuAction& action) {
    if (!form) return false;
    RunContext& run = form->run();
    const bool done = run.runner && run.runner(run, action, form);
    closeAfterStop(form);
    return done;
}

bool closeForm(ActionForm* form, const TAuAction&) {
    FormWindow* window = formWindow(form);
    if (!window) return false;
    window->closeSoon();
    return true;
}

bool goToForm(ActionForm* form, const TAuAction& action) {
    FormWindow* window = formWindow(form);
    if (!window || roleState().DesignerRole) return false;
    const int index = findProjectForm(form->run().project(), action.Param1);
    if (index < 0) return false;
    window->goToFormSoon(index, action.OptionBool);
    return true;
}

// Counts the variable down to 0, one pass of the body per count; the body
// sees the current count and may change it.
bool loop(ActionForm* form, const TAuAction& action) {
    if (!form || action.Actions1.empty()) return false;
    SimpleTextBlock* counter = variableBlock(form->findObject(action.Param1));
    if (!counter) return false;
    while (counter->IntegerValue > 0) {
        RunActions(form, action.Actions1);
        --counter->IntegerValue;
    }
    return true;
}

// The variable may sit on another form, but the names inside its list are
// resolved on the form that runs this command.
bool doCustomActions(ActionForm* form, const TAuAction& action) {
    if (!form) return false;
    ActionForm* holder = form;
    QString path = action.Param1;
    if (selectPseudoForm(*form, action.Param1, action.Param3, holder))
        path = trimmedObjectPath(action.Param3);
    if (!holder) return false;
    TAuObject* variable = holder->findObject(path);
    if (!variableBlock(variable)) return false;
    RunActions(form, variable->OnMouseUpActions);
    return true;
}

} // namespace

bool isProjectCommand(int command) {
    switch (command) {
    case ctDatabase:
    case ctExit:
    case ctShowForm:
    case ctShowFormModal:
    case ctOpenRunFile:
    case ctVisitWebsite:
    case ctSendEmail:
    case ctPrintDocument:
    case ctBrowse:
    case ctPlaySound:
    case ctStopSound:
    case ctPlayBackMusic:
    case ctStopBackMusic:
        return true;
    default:
        return false;
    }
}

void registerFormCommands(CommandTable& table) {
    for (int command = 0; command < kCommandTypeCount; ++command)
        if (isProjectCommand(command)) table.set(TCommandType(command), projectCommand);
    table.set(ctCloseForm, closeForm);
    table.set(ctGoToForm, goToForm);
    table.set(ctLoop, loop);
    table.set(ctDoCustomActions, doCustomActions);
}

int findProjectForm(const TAutoRunProject& project, const QString& name) {
    const auto& forms = project.Forms;
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i]->FormName == name) return int(i);
    return -1;
}

bool selectPseudoForm(ActionForm& form, const QString& name, const QString& path, ActionForm*& selected) {
    if (roleState().DesignerRole || path.isEmpty()) return false;
    if (name == QStringLiteral("[MainForm]")) {
        selected = form.mainForm();
        return true;
    }
    if (name == QStringLiteral("[ParentForm]")) {
        selected = form.parentForm();
        return true;
    }
    return false;
}

QString trimmedObjectPath(const QString& path) {
    QStringList parts = path.split(u'.');
    for (QString& part : parts)
        part = part.trimmed();
    return parts.join(u'.');
}

} // namespace dovetrel
