// Helpers of the runtime tests: the widget application, forms built in
// memory and stored into the project, and a probe command that records which
// form ran it.
#pragma once

#include "actions/Dispatcher.h"
#include "actions/RunContext.h"
#include "model/FormStream.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "platform/DesktopHost.h"
#include "runtime/AutoRunForm.h"
#include "runtime/ProjectActions.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QStringList>

namespace dovetrel::test {

// The probe: does nothing on the desktop otherwise, so no family takes it.
inline constexpr TCommandType kProbe = ctDBGridNextPage;

inline QStringList& probeLog() {
    static QStringList log;
    return log;
}

// Logs "<caption of the running form>:<Param1>".
inline bool probeCommand(ActionForm* form, const TAuAction& action) {
    auto* window = dynamic_cast<TAutoRunForm*>(formWindow(form));
    probeLog() << (window ? window->windowTitle() : QStringLiteral("-")) + u':' + action.Param1;
    return true;
}

inline TAuAction act(TCommandType command, const QString& p1 = {}, bool option = false) {
    TAuAction a;
    a.Command = command;
    a.Param1 = p1;
    a.OptionBool = option;
    return a;
}

inline TAuAction say(const QString& text) {
    return act(kProbe, text);
}

// A new form without fades, so tests need not wait for them.
inline TFormModel newForm(const QString& caption) {
    TFormModel form = InitForm(caption, false);
    form.Settings.FormFade = false;
    return form;
}

inline TAuObject* addObject(TAuObject& parent, TObjectType kind, const QString& name,
                            QRect bounds = {0, 0, 80, 24}) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    object->Left = bounds.x();
    object->Top = bounds.y();
    object->Width = bounds.width();
    object->Height = bounds.height();
    return parent.appendChild(std::move(object));
}

// Appends the form to the project as a record holding its stream.
inline void addProjectForm(TAutoRunProject& project, const QString& name, TFormModel& form) {
    auto record = std::make_unique<TFormData>();
    record->FormName = name;
    StderrMessageSink messages;
    StoreFormData(*record, form, messages);
    project.Forms.push_back(std::move(record));
}

// The runtime's commands with the probe, a fresh desktop project with a run
// over it on the desktop host whose boxes the sink records, and a runtime
// role; the commands and the role are put back afterwards.
class RuntimeFixture {
  public:
    RuntimeFixture() : savedTable(commandTable()), savedRole(roleState()) {
        guiApp();
        roleState().DesignerRole = false;
        commandTable() = CommandTable{};
        InstallRuntimeCommands();
        commandTable().set(kProbe, probeCommand);
        probeLog().clear();
        run.runner = &DoProjectAction;
    }
    ~RuntimeFixture() {
        commandTable() = savedTable;
        roleState() = savedRole;
    }
    RuntimeFixture(const RuntimeFixture&) = delete;
    RuntimeFixture& operator=(const RuntimeFixture&) = delete;

  private:
    CommandTable savedTable;
    RoleState savedRole;

  public:
    TAutoRunProject project;
    RecordingSink sink;
    DesktopHost host{sink};
    RunContext run{project, host, sink};
};

} // namespace dovetrel::test
