// Program start: the role decision, the role state and the start of a built
// application up to its message loop.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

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

// The title of the application's windows and boxes.
void SetApplicationTitle(const QString& title);

enum class RuntimeStart {
    Failed,         // the attached project could not be read; exit code 1
    Ended,          // no form, or the start actions set the stop flag
    ShowMainForm,   // a desktop application goes on with form 0
    StartWebServer, // a web application serves its forms
};

// Reads the attached project of the running executable and runs the start
// actions of a desktop project.
RuntimeStart StartRuntimeRole();

} // namespace dovetrel
