#include "app/RunCommands.h"

#include "actions/FormCommands.h"
#include "app/CommandOutput.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/Environment.h"
#include "platform/IconSection.h"
#include "platform/QtMessageSink.h"
#include "runtime/AutoRunForm.h"
#include "runtime/Startup.h"
#include "web/ServerWindow.h"
#include "web/WebServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStyle>
#include <cstdio>

namespace dovetrel::app {

namespace {

// The role state of a built application whose executable is the project
// file: form streams are read from it and its folder is the program folder.
bool openAsRuntime(const QString& file, TAutoRunProject& project, MessageSink& messages) {
    const QFileInfo info(file);
    RoleState& state = roleState();
    state.DesignerRole = false;
    state.Preview = false;
    state.ProjectFileName = info.absoluteFilePath();
    state.ProgramFolder = info.absolutePath();
    return LoadProjectFile(project, state.ProjectFileName, messages, false);
}

// "run FILE ARGS...": the application gets the command line its built copy
// would get, its own path (the project file stands for the executable) and
// then ARGS, in the place the application object reads it from.
void takeRunArguments(int& argc, char** argv, const QString& file) {
    // The application object keeps argv for its whole life.
    static QByteArray program;
    program = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    argv[0] = program.data();
    for (int i = 3; i <= argc; ++i)
        argv[i - 2] = argv[i];
    argc -= 2;
}

// With a display the server shows its window; without one it runs headless,
// with the GUI application's fonts and images (charts draw their texts) on
// the offscreen platform.
std::unique_ptr<QCoreApplication> serverApplication(int& argc, char** argv) {
    QString reason;
    if (displayAvailable(reason)) return std::make_unique<QApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The node name of a server among several behind a proxy, for the built
// application, which takes no options.
QString nodeFromEnvironment() {
    return qEnvironmentVariable("DOVETREL_WEB_NODE");
}

// The server's window while the server runs on a desktop; the window's
// "Shut Down..." ends the event loop and with it the server.
web::ShowServerWindow serverWindow(const TAutoRunProject& project,
                                   std::unique_ptr<web::ServerWindow>& window) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    return [&project, &window](uint16_t port) {
        installApplicationIcon();
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        window = std::make_unique<web::ServerWindow>(project.AppTitle, port, icon);
        window->show();
    };
}

} // namespace

std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv, const QStringList& arguments) {
    const QString command = arguments.value(0);
    if (command == QStringLiteral("run") && arguments.size() >= 2 && !arguments[1].startsWith(u'-') &&
        argc == arguments.size() + 1)
        takeRunArguments(argc, argv, arguments[1]);
    if (command == QStringLiteral("render")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }
    QString reason;
    if (command == QStringLiteral("run") && displayAvailable(reason))
        return std::make_unique<QApplication>(argc, argv);
    if (command == QStringLiteral("serve")) return serverApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runProject(const QStringList& args) {
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        return usage(QStringLiteral("run FILE.qmkprj [ARGUMENTS...]"));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QString reason;
        displayAvailable(reason);
        err(QStringLiteral(
                "quellmaker: cannot open windows: no display (%1). Run it in a graphical session, or "
                "set QT_QPA_PLATFORM=offscreen to run without one.")
                .arg(reason));
        return kFailed;
    }
    GuiMessageSink messages;
    InstallRuntimeStyle();
    DesktopRun app(messages);
    RuntimeStart start = RuntimeStart::Failed;
    app.run.projectFile = QFileInfo(args.first()).absoluteFilePath();
    if (openAsRuntime(args.first(), app.project, messages))
        start = StartProject(app);
    else
        showMessage(messages, QStringLiteral("Error"),
                    QStringLiteral("Failed to load data. The application terminated."), MessageIcon::Error);
    return RunApplication(start, app, args.mid(1));
}

int renderForm(const QStringList& args, MessageSink& messages) {
    const QString synopsis = QStringLiteral("render FILE.qmkprj [--form NAME] [--size WxH] -o OUT.png");
    QString file, formName, output;
    QSize size;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool valued =
            arg == QStringLiteral("--form") || arg == QStringLiteral("--size") || arg == QStringLiteral("-o");
        if (valued && i + 1 >= args.size()) return usage(synopsis);
        if (arg == QStringLiteral("--form")) {
            formName = args[++i];
        } else if (arg == QStringLiteral("--size")) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args[++i]);
            if (!m.hasMatch() || m.captured(1).toInt() == 0 || m.captured(2).toInt() == 0)
                return usage(synopsis);
            size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (arg == QStringLiteral("-o")) {
            output = args[++i];
        } else if (arg.startsWith(u'-') || !file.isEmpty()) {
            return usage(synopsis);
        } else {
            file = arg;
        }
    }
    if (file.isEmpty() || output.isEmpty()) return usage(synopsis);
    TAutoRunProject project;
    if (!openAsRuntime(file, project, messages)) return kFailed;
    const int index = formName.isNull() ? 0 : findProjectForm(project, formName);
    if (project.Forms.empty() || index < 0) {
        err(formName.isNull()
                ? QStringLiteral("%1: the project has no form").arg(file)
                : QStringLiteral("%1: the project has no form named \"%2\"").arg(file, formName));
        return kFailed;
    }
    // A web application shows no error boxes, not even in a rendering.
    WebMessageSink webMessages(messages);
    MessageSink& formMessages = project.isWeb() ? static_cast<MessageSink&>(webMessages) : messages;
    DesktopHost host(formMessages);
    RunContext run(project, host, formMessages);
    run.projectFile = roleState().ProjectFileName;
    // Data forms show their records: connections saved as connected open,
    // as they do when the application starts.
    run.openConnections();
    TAutoRunForm window(run);
    window.setRunsActions(false);
    if (!LoadFormData(*project.Forms[size_t(index)], window, false)) return kFailed;
    if (size.isValid()) window.setFixedSize(size);
    QImageWriter writer(output);
    if (!writer.write(window.grab().toImage())) {
        err(QStringLiteral("%1: %2").arg(output, writer.errorString()));
        return kFailed;
    }
    return 0;
}

int serveProject(const QStringList& args, MessageSink& messages) {
    const QString synopsis = QStringLiteral("serve FILE.qmkprj [--port N] [--node NAME]");
    if (args.isEmpty() || args.first().startsWith(u'-')) return usage(synopsis);
    std::optional<uint16_t> port;
    QString node = nodeFromEnvironment();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--node") && i + 1 < args.size()) {
            node = args[++i];
            continue;
        }
        bool ok = false;
        const uint number = args.value(i + 1).toUInt(&ok);
        if (args[i] != QStringLiteral("--port") || !ok || number > 65535) return usage(synopsis);
        port = uint16_t(number);
        ++i;
    }
    if (!node.isEmpty() && !web::IsNodeName(node)) {
        err(QStringLiteral("quellmaker: a node name is 1 to 16 lower-case letters and digits"));
        return kFailed;
    }
    const QString file = args.first();
    TAutoRunProject project;
    if (!openAsRuntime(file, project, messages)) {
        err(QStringLiteral("%1: cannot read the project").arg(file));
        return kFailed;
    }
    if (!project.isWeb()) {
        err(QStringLiteral("%1: not a web project").arg(file));
        return kFailed;
    }
    std::unique_ptr<web::ServerWindow> window;
    return web::ServeProject(project, roleState().ProjectFileName, port.value_or(uint16_t(project.WebPort)),
                             node, serverWindow(project, window));
}

std::optional<int> serveAttachedProject(int& argc, char** argv, MessageSink& messages) {
    TAutoRunProject project;
    const QString executable = roleState().ProjectFileName;
    if (!LoadAttachedProject(project, executable, messages) || !project.isWeb()) return std::nullopt;
    const std::unique_ptr<QCoreApplication> app = serverApplication(argc, argv);
    std::unique_ptr<web::ServerWindow> window;
    // A node name that is none serves without one.
    const QString node = nodeFromEnvironment();
    return web::ServeProject(project, executable, uint16_t(project.WebPort),
                             web::IsNodeName(node) ? node : QString(), serverWindow(project, window));
}

} // namespace dovetrel::app
