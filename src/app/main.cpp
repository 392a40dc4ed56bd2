// Program entry. One executable is the designer and every built application:
// the role follows from the executable's name and its version block.
#include "app/Commands.h"
#include "app/RunCommands.h"
#include "designer/DesignerSplash.h"
#include "designer/DesignerWindow.h"
#include "model/Messages.h"
#include "model/RoleState.h"
#include "platform/Environment.h"
#include "platform/QtMessageSink.h"
#include "platform/VersionBlock.h"
#include "runtime/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace dovetrel;

namespace {

// The designer and a built application show windows; without a display
// they cannot start.
bool haveDisplay() {
    QString reason;
    if (displayAvailable(reason)) return true;
    std::fprintf(stderr,
                 "quellmaker: cannot open windows: no display (%s). Run it in a graphical session, "
                 "or set QT_QPA_PLATFORM=offscreen to run without one.\n",
                 reason.toLocal8Bit().constData());
    return false;
}

int runApplication(int& argc, char** argv, const QStringList& arguments) {
    if (!haveDisplay()) return 1;
    QApplication app(argc, argv);
    GuiMessageSink messages;
    return RunRuntimeRole(arguments, messages);
}

// The designer on the project named on the command line; without one (or
// when it names no file) it offers the recent and demo projects.
int runDesigner(int& argc, char** argv) {
    if (!haveDisplay()) return 1;
    QApplication app(argc, argv);
    SetApplicationTitle(roleState().ApplicationTitle);
    GuiMessageSink messages;
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/designer/quellmaker.svg")));
    auto* splash = new DesignerSplash(roleState().ApplicationTitle, QGuiApplication::windowIcon());
    splash->start();
    QCoreApplication::processEvents();
    const QString file = roleState().ProjectFileName;
    DesignerWindow window(messages, roleState().SettingsFile);
    if (!file.isEmpty()) window.openProject(file);
    window.showMaximized();
    splash->mainWindowShown();
    if (file.isEmpty()) QTimer::singleShot(100, &window, &DesignerWindow::offerRecentProjects);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    InitRoleState(runningExecutablePath(argv[0]), version::ownVersionBlock(), arguments);
    if (!roleState().DesignerRole) {
        // A web application serves its pages without a window; it shows no
        // boxes, and a project it cannot read is reported by the desktop start.
        QuietMessageSink quiet;
        if (const std::optional<int> code = app::serveAttachedProject(argc, argv, quiet)) return *code;
        return runApplication(argc, argv, arguments);
    }
    if (app::startsDesigner(arguments)) return runDesigner(argc, argv);

    const std::unique_ptr<QCoreApplication> application = app::createApplication(argc, argv, arguments);
    // The commands are tools for scripts: their messages go to stderr.
    StderrMessageSink messages;
    if (const std::optional<int> code = app::runCommand(arguments, messages)) return *code;
    app::printHelp();
    return 0;
}
