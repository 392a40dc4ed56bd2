// Program entry. One executable is the designer and every built application:
// the role follows from the executable's name and its version block.
#include "app/Commands.h"
#include "app/RunCommands.h"
#include "model/Messages.h"
#include "model/RoleState.h"
#include "platform/Environment.h"
#include "platform/QtMessageSink.h"
#include "platform/VersionBlock.h"
#include "runtime/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

using namespace dovetrel;

namespace {

// A built application shows its forms; without a display it cannot start.
int runApplication(int& argc, char** argv, const QStringList& arguments) {
    QString reason;
    if (!displayAvailable(reason)) {
        std::fprintf(stderr,
                     "quellmaker: cannot open windows: no display (%s). Run it in a graphical session, "
                     "or set QT_QPA_PLATFORM=offscreen to run without one.\n",
                     reason.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    GuiMessageSink messages;
    return RunRuntimeRole(arguments, messages);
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

    const std::unique_ptr<QCoreApplication> application = app::createApplication(argc, argv, arguments);
    // The commands are tools for scripts: their messages go to stderr.
    StderrMessageSink messages;
    if (const std::optional<int> code = app::runCommand(arguments, messages)) return *code;
    app::printHelp();
    return 0;
}
