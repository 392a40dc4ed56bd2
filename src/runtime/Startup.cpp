#include "runtime/Startup.h"

#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/SpecialFolders.h"
#include "platform/VersionBlock.h"
#include "runtime/ProjectActions.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace dovetrel {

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

RuntimeStart StartRuntimeRole() {
    if (!LoadAttachedProject(roleState().ProjectFileName)) {
        showMessage(QStringLiteral("Error"),
                    QStringLiteral("Failed to load data. The application terminated."), MessageIcon::Error);
        return RuntimeStart::Failed;
    }
    const TAutoRunProject& p = project();
    SetApplicationTitle(p.AppTitle);
    if (p.isWeb()) return RuntimeStart::StartWebServer;
    RunStartActions(p.OnStartActions);
    if (p.Forms.empty() || roleState().Stop) return RuntimeStart::Ended;
    return RuntimeStart::ShowMainForm;
}

} // namespace dovetrel
