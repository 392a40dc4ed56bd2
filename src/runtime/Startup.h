// Program start: the role decision, the role state, and the run of a built
// application from its attached project to the end of its message loop.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

namespace dovetrel {

class TAutoRunForm;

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

enum class RuntimeStart {
    Failed,         // the attached project could not be read; exit code 1
    Ended,          // no form, or the start actions set the stop flag
    ShowMainForm,   // a desktop application goes on with form 0
    StartWebServer, // a web application serves its forms
};

// Starts a desktop project that has been read: sets the title, installs the
// form commands, creates the main form with form 0 loaded and placed (not
// shown yet) and runs the start actions.
RuntimeStart StartProject(std::unique_ptr<TAutoRunForm>& mainForm);

// Reads the attached project of the running executable, then StartProject.
RuntimeStart StartRuntimeRole(std::unique_ptr<TAutoRunForm>& mainForm);

// Shows the main form and runs the message loop until it closes; then ends
// the run: the remaining windows and the project are freed and, when the
// second argument is a decimal process id, that designer is asked to raise
// its window. Returns the exit code.
int RunApplication(RuntimeStart start, std::unique_ptr<TAutoRunForm> mainForm, const QStringList& arguments);

// The runtime role of a built application, start to end (needs the
// QApplication).
int RunRuntimeRole(const QStringList& arguments);

} // namespace dovetrel
