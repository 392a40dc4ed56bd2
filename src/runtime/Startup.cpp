#include "runtime/Startup.h"

#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/IconSection.h"
#include "platform/SpecialFolders.h"
#include "platform/VersionBlock.h"
#include "runtime/DesignerBeacon.h"
#include "runtime/ProjectActions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace dovetrel {

namespace {

bool isDecimal(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool IsDesignerExecutable(const QString& executableName, QByteArrayView versionBlock) {
    if (executableName.compare(QLatin1String(ProductConstants::ExecutableName), Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<QString> original =
        version::versionString(versionBlock, u"StringFileInfo\\040904E4\\OriginalFilename");
    return original &&
           original->compare(QLatin1String(ProductConstants::OriginalFilename), Qt::CaseInsensitive) == 0;
}

void InitRoleState(const QString& executablePath, QByteArrayView versionBlock, const QStringList& arguments) {
    RoleState& state = roleState();
    const QFileInfo exe(executablePath);
    state = RoleState{};
    state.ProgramFolder = exe.absolutePath();
    state.ExecutableName = exe.fileName();
    state.DesignerRole = IsDesignerExecutable(state.ExecutableName, versionBlock);
    if (!state.DesignerRole) {
        state.ProjectFileName = exe.absoluteFilePath();
        return;
    }
    SetApplicationTitle(QLatin1String(ProductConstants::Title));
    state.PersonalFolder = GetSpecialFolderPath(sfPersonal);
    state.LocalDataFolder = GetSpecialFolderPath(sfLocalAppData);
    const QString settingsFolder =
        state.LocalDataFolder + u'/' + QLatin1String(ProductConstants::LocalDataFolder);
    QDir().mkpath(settingsFolder);
    state.SettingsFile = settingsFolder + u'/' + exe.completeBaseName() + QStringLiteral(".ini");
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile())
        state.ProjectFileName = QFileInfo(arguments.first()).absoluteFilePath();
}

void SetApplicationTitle(const QString& title) {
    roleState().ApplicationTitle = title;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(title);
}

DesktopRun::DesktopRun(MessageSink& messages) : host(messages), run(project, host, messages) {}

RuntimeStart StartProject(DesktopRun& app) {
    const TAutoRunProject& p = app.project;
    RunContext& run = app.run;
    SetApplicationTitle(p.AppTitle);
    if (p.isWeb()) return RuntimeStart::StartWebServer;
    InstallRuntimeCommands();
    run.runner = &DoProjectAction;
    run.openConnections();
    if (!p.Forms.empty()) {
        app.mainForm = std::make_unique<TAutoRunForm>(run);
        run.mainForm = &app.mainForm->session();
        LoadFormData(*p.Forms.front(), *app.mainForm, false);
        app.mainForm->DoPosition();
        app.mainForm->session().FormIndex = 0;
    }
    run.runStartActions();
    if (p.Forms.empty() || run.stop) return RuntimeStart::Ended;
    return RuntimeStart::ShowMainForm;
}

RuntimeStart StartRuntimeRole(DesktopRun& app) {
    app.run.projectFile = roleState().ProjectFileName;
    if (!LoadAttachedProject(app.project, app.run.projectFile, app.run.messages())) {
        showMessage(app.run.messages(), QStringLiteral("Error"),
                    QStringLiteral("Failed to load data. The application terminated."), MessageIcon::Error);
        return RuntimeStart::Failed;
    }
    return StartProject(app);
}

int RunApplication(RuntimeStart start, DesktopRun& app, const QStringList& arguments) {
    const std::unique_ptr<TAutoRunForm>& mainForm = app.mainForm;
    if (start == RuntimeStart::ShowMainForm && mainForm) {
        // The run ends when the main window closes, whatever else is open.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(mainForm.get(), &TAutoRunForm::closed, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainForm->show();
        QApplication::exec();
    }
    // Windows still open go without their close sequence.
    std::vector<QPointer<TAutoRunForm>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TAutoRunForm*>(window); form && form != mainForm.get())
            others.push_back(form);
    for (const QPointer<TAutoRunForm>& form : others)
        delete form.data();
    app.mainForm.reset();
    app.run.connections().clear();
    ResetProject(app.project, false, false, app.run.messages());
    if (arguments.size() >= 2 && isDecimal(arguments[1])) RaiseDesignerWindow(arguments[1].toLongLong());
    return start == RuntimeStart::Failed ? 1 : 0;
}

int RunRuntimeRole(const QStringList& arguments, MessageSink& messages) {
    // A built application carries the project's icon in its own icon section.
    installApplicationIcon();
    DesktopRun app(messages);
    const RuntimeStart start = StartRuntimeRole(app);
    return RunApplication(start, app, arguments);
}

} // namespace dovetrel
