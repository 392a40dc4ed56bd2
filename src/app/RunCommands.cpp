#include "app/RunCommands.h"

#include "actions/FormCommands.h"
#include "app/CommandOutput.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/Environment.h"
#include "platform/QtMessageSink.h"
#include "runtime/AutoRunForm.h"
#include "runtime/Startup.h"
#include "web/WebServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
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
    const QString synopsis = QStringLiteral("serve FILE.qmkprj [--port N]");
    if (args.isEmpty() || args.first().startsWith(u'-')) return usage(synopsis);
    std::optional<uint16_t> port;
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        const uint number = args.value(i + 1).toUInt(&ok);
        if (args[i] != QStringLiteral("--port") || !ok || number > 65535) return usage(synopsis);
        port = uint16_t(number);
        ++i;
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
    return web::ServeProject(project, roleState().ProjectFileName, port.value_or(uint16_t(project.WebPort)));
}

std::optional<int> serveAttachedProject(int& argc, char** argv, MessageSink& messages) {
    TAutoRunProject project;
    const QString executable = roleState().ProjectFileName;
    if (!LoadAttachedProject(project, executable, messages) || !project.isWeb()) return std::nullopt;
    QCoreApplication app(argc, argv);
    return web::ServeProject(project, executable, uint16_t(project.WebPort));
}

} // namespace dovetrel::app
