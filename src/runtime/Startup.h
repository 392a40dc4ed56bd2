// Program start: the role decision, the role state, and the run of a built
// application from its attached project to the end of its message loop.
#pragma once

#include "actions/RunContext.h"
#include "platform/DesktopHost.h"
#include "runtime/AutoRunForm.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

namespace dovetrel {

// The designer runs under the product's own executable name (in any letter
// case) and carries the product's "OriginalFilename" in its version block.
// A build blanks that string, so a built application copied back under the
// product's name still runs as itself.
bool IsDesignerExecutable(const QString& executableName, QByteArrayView versionBlock);

// Decides the role and fills the role state for the program at
// executablePath. In the designer role the per-user folders are set, the
// settings folder is created, and a first argument naming an existing file
// becomes the project file name.
void InitRoleState(const QString& executablePath, QByteArrayView versionBlock, const QStringList& arguments);

// The application's style for running projects: the platform's own, keeping
// the standard icons that it would otherwise make again for every control
// that shows one. Needs the QApplication, before any window is made.
void InstallRuntimeStyle();

// The title of the application's windows and boxes.
void SetApplicationTitle(const QString& title);

// A desktop application from start to end: its project's records, the
// desktop host, the run over them and the main window. Boxes go to `messages`.
class DesktopRun {
  public:
    explicit DesktopRun(MessageSink& messages);
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    TAutoRunProject project;
    DesktopHost host;
    RunContext run;
    std::unique_ptr<TAutoRunForm> mainForm;
};

enum class RuntimeStart {
    Failed,         // the attached project could not be read; exit code 1
    Ended,          // no form, or the start actions set the stop flag
    ShowMainForm,   // a desktop application goes on with form 0
    StartWebServer, // a web application serves its forms
};

// Starts a desktop project that has been read: sets the title, installs the
// form commands, opens the connections, creates the main form with form 0
// loaded and placed (not shown yet) and runs the start actions.
RuntimeStart StartProject(DesktopRun& app);

// Reads the attached project of the running executable, then StartProject.
RuntimeStart StartRuntimeRole(DesktopRun& app);

// Shows the main form and runs the message loop until it closes; then ends
// the run: the remaining windows, the connections and the project are freed
// and, when the second argument is a decimal process id, that designer is
// asked to raise its window. Returns the exit code.
int RunApplication(RuntimeStart start, DesktopRun& app, const QStringList& arguments);

// The runtime role of a built application, start to end (needs the
// QApplication); its boxes go to `messages`.
int RunRuntimeRole(const QStringList& arguments, MessageSink& messages);

} // namespace dovetrel
