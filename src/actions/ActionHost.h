// Everything the action engine needs from the outside world goes through this
// one interface: the desktop host shows Qt dialogs and starts programs, the
// web host answers through the browser, the test host records every call and
// answers from a script.
#pragma once

#include "model/Messages.h"
#include "model/Records.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>

class QImage;

namespace dovetrel {

class ReportJob;

enum class ShellVerb { Open, Print, Explore };
enum class FileDialogKind { Open, Save };

// The file dialog filter of every picture format Qt reads (or writes), all
// of them together first, then one by one.
QString PictureFileFilter(FileDialogKind kind);

// The picture drawn at (0, 0) into a new bitmap of its size; what the
// picture leaves transparent stays white.
QImage PictureToBitmap(const QImage& picture);
// A bitmap as the bytes of a BMP file, the way picture fields keep it.
QByteArray BitmapFileBytes(const QImage& bitmap);

struct ProgramRun {
    bool started = false;
    int exitCode = 0; // only when waited for
};

class ActionHost {
  public:
    virtual ~ActionHost() = default;

    // A message box; returns the button chosen.
    virtual MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon,
                                     MessageButtons buttons, MessageAnswer defaultAnswer) = 0;
    // The application's top-level error handler: shows an error that ended an event's lists.
    virtual void showError(const QString& message) = 0;

    // The rest have the answers of a host without a desktop (a web page, a
    // headless run): dialogs are cancelled, nothing opens or runs, there are
    // no windows and no command line.

    // Dialogs; nothing when the user cancels. The filter is in Qt's form
    // ("Text Files (*.txt);;All Files (*)").
    virtual std::optional<QString> fileDialog(FileDialogKind, const QString& /*filter*/,
                                              const QString& /*folder*/, const QString& /*fileName*/) {
        return std::nullopt;
    }
    virtual std::optional<QString> folderDialog(const QString& /*folder*/, bool /*allowNewFolder*/) {
        return std::nullopt;
    }
    virtual std::optional<TFontData> fontDialog(const TFontData&) { return std::nullopt; }
    // Colours are plain 0x00BBGGRR values both ways.
    virtual std::optional<TColor> colorDialog(TColor) { return std::nullopt; }

    // Hands a document, folder or address to the desktop's handler for the
    // verb; false when none takes it.
    virtual bool openUrl(const QUrl&, ShellVerb) { return false; }
    // Starts a program with its arguments as they are, never through a
    // shell. With wait, shows the "Please Wait..." window until it ends
    // while the application goes on handling its events.
    virtual ProgramRun runProgram(const QString& /*program*/, const QStringList& /*arguments*/,
                                  const QString& /*folder*/, bool /*wait*/) {
        return {};
    }
    // The program the desktop opens the file with; empty when none.
    virtual QString associatedProgram(const QString& /*file*/) { return {}; }

    // This application's own top-level windows, by title; 0 when none has it.
    virtual int32_t findWindow(const QString& /*title*/) { return 0; }
    virtual void raiseWindow(int32_t /*handle*/) {}
    virtual void minimizeApplication() {}
    virtual void restoreApplication() {}

    // The two sound channels, 0 for sounds and 1 for background music, which
    // play at the same time. Playing a file first stops what the channel
    // played; a file that does not exist or cannot be played leaves the
    // channel silent, without any message. A looping channel starts its file
    // again within a second after it ended, until it is stopped. Channels
    // other than 0 and 1 do nothing.
    virtual void playSound(int /*channel*/, const QString& /*file*/, bool /*loop*/) {}
    virtual void stopSound(int /*channel*/) {}

    // The command line: the program's path, then its arguments.
    virtual QStringList arguments() { return {}; }

    // Reports. The host lays the pages out through the job before it
    // returns; a preview window keeps only the pages.
    virtual void previewReport(ReportJob& /*job*/) {}
    // Prints at once on the report's printer; false when nothing was printed.
    virtual bool printReport(ReportJob& /*job*/) { return false; }
    // The printer set-up dialog of the report's printer.
    virtual void printerSetup(ReportJob& /*job*/) {}
};

} // namespace dovetrel
