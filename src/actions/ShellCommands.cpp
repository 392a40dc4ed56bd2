// ShellExecute, OpenRunFile, VisitWebsite, SendEmail, PrintDocument, Browse,
// Dialog, SetFocus, Shell and Application.
//
// Shell verbs map onto the desktop: an executable file runs as a program with
// its parameters split into arguments (never through a shell), documents,
// folders and addresses go to the desktop's handler. Results follow the
// platform's codes: above 32 is success, below it the error table.
#include "actions/ActionHost.h"
#include "actions/CommandSupport.h"
#include "actions/ControlViews.h"
#include "actions/EngineKindTable.h"
#include "actions/RunContext.h"
#include "actions/ValueCommands.h"
#include "actions/ValueSources.h"
#include "model/Color.h"
#include "platform/ProjectPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace dovetrel {

namespace {

// shellExecuteChecked counts any code above 32 as success; these two tell a run that was started
// from a waited-for run that has ended.
constexpr int kStarted = 42; // a program or handler was started
constexpr int kWaited = 33;  // a waited-for run has ended
// Failure codes that shellErrorText has a message for.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

// Any code not in the table, including a negative or unknown one, gives the generic "Operation
// Error".
QString shellErrorText(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions "
                              "were being processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Operation Error");
    }
}

// Case is ignored, and an empty verb means open; any other verb gives nullopt, which shellExecute
// answers with kNoAssociation.
std::optional<ShellVerb> shellVerb(const QString& verb) {
    if (verb.isEmpty() || verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0)
        return ShellVerb::Open;
    if (verb.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0) return ShellVerb::Print;
    if (verb.compare(QLatin1String("explore"), Qt::CaseInsensitive) == 0) return ShellVerb::Explore;
    return std::nullopt;
}

// An address rather than a path: a scheme of its own ("https:",
// "mailto:"), or a bare "www." host.
std::optional<QUrl> addressOf(const QString& file) {
    if (file.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + file);
    const QUrl url(file);
    // A one-letter scheme is a drive letter ("C:/a.txt" parses with scheme "c"), so it stays a
    // path; so does any text that names an existing file.
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(file)) return url;
    return std::nullopt;
}

// Returns a code rather than reporting: addresses go to the desktop's handler, files are checked
// for existence and the verb, executables opened are started as programs, and everything else goes
// to the handler as a local file.
int shellExecute(ActionHost& host, const QString& verbText, const QString& file, const QString& parameters,
                 const QString& directory, bool wait) {
    const std::optional<ShellVerb> verb = shellVerb(verbText);
    if (!verb) return kNoAssociation;
    // Both success codes are above 32, so callers tell them apart only when they need to know
    // whether the run was waited for.
    const int success = wait ? kWaited : kStarted;
    if (const std::optional<QUrl> url = addressOf(file))
        return host.openUrl(*url, *verb) ? success : kNoAssociation;
    QString path = file;
    // Exploring nothing in particular opens the user's own folder.
    if (path.isEmpty() && verb == ShellVerb::Explore) path = QDir::homePath();
    if (path.isEmpty()) return kFileNotFound;
    // A relative name is taken inside the given directory; with no directory it stays relative to
    // the process's current folder.
    if (QFileInfo(path).isRelative() && !directory.isEmpty()) path = QDir(directory).filePath(path);
    const QFileInfo info(path);
    // The parent folder decides the code: "/tmp/a.txt" missing from an existing /tmp gives
    // kFileNotFound (2), while a missing /tmp gives kPathNotFound (3).
    if (!info.exists()) return QFileInfo(info.absolutePath()).isDir() ? kFileNotFound : kPathNotFound;
    const QUrl local = QUrl::fromLocalFile(info.absoluteFilePath());
    // Explore takes only folders and print only non-folders; any other pairing gives
    // kNoAssociation.
    switch (*verb) {
    case ShellVerb::Explore:
        if (!info.isDir()) return kNoAssociation;
        break;
    case ShellVerb::Print:
        if (info.isDir()) return kNoAssociation;
        break;
    case ShellVerb::Open:
        if (info.isFile() && info.isExecutable()) {
            // The parameters become the program's arguments as they are split, never a shell's.
            const QString folder = directory.isEmpty() && wait ? info.absolutePath() : directory;
            const ProgramRun run =
                host.runProgram(info.absoluteFilePath(), QProcess::splitCommand(parameters), folder, wait);
            // A program that does not start reports kAccessDenied, whatever the reason.
            return run.started ? success : kAccessDenied;
        }
        break;
    }
    // Folders, documents and non-executable files go to the handler as a file URL built from the
    // absolute path.
    return host.openUrl(local, *verb) ? success : kNoAssociation;
}

// Reports a failure in the error box; a file without a handler is tried
// once more with the program the desktop associates with it.
bool shellExecuteChecked(ActionHost& host, const QString& verb, const QString& file,
                         const QString& parameters, bool wait, const QString& directory) {
    int code = shellExecute(host, verb, file, parameters, directory, wait);
    // Only an open of a path, not of an address, gets the second try through the associated
    // program, with the file as its one argument.
    if (code == kNoAssociation && shellVerb(verb) == ShellVerb::Open && !addressOf(file)) {
        const QString program = host.associatedProgram(file);
        if (!program.isEmpty())
            code = host.runProgram(program, {file}, directory, wait).started ? (wait ? kWaited : kStarted)
                                                                             : kAccessDenied;
    }
    // Success shows nothing; any failure code shows its message in a modal error box and the
    // command still ends.
    if (code > 32) return true;
    host.messageBox(QStringLiteral("Error"), shellErrorText(code), MessageIcon::Error, MessageButtons::Ok,
                    MessageAnswer::Ok);
    return false;
}

// ShellExecute reports nothing: its result is not looked at.
bool shellExecuteCommand(ActionForm* form, const TAuAction& a) {
    if (!runsOrPreviews()) return false;
    ActionHost* host = hostOf(form);
    TAuValue file;
    // The file comes from the object or value named by Param1 and Param3; if it cannot be read the
    // command fails.
    if (!host || !GetAuObjectValue(form, a.Param1, a.Param3, file)) return false;
    // Param2 is a variable's name when such a variable exists, and its text is then the
    // parameters; otherwise Param2 itself is used as the parameter text.
    const SimpleTextBlock* parameters = variableBlock(form, a.Param2);
    // Param4 is the verb; there is no working directory and the run is never waited for.
    shellExecute(*host, a.Param4, ValueText(file), parameters ? parameters->StringValue : a.Param2, QString(),
                 false);
    return true;
}

// --- Dialog -------------------------------------------------------------------------

// "Text Files|*.txt;*.rtf|All|*.*" in Qt's form "Text Files (*.txt *.rtf);;All (*.*)".
QString qtFilter(const QString& filter) {
    // Parts come in description and pattern pairs: "Text|*.txt; *.rtf" splits to "Text" and
    // "*.txt; *.rtf", whose patterns trim to "*.txt" and "*.rtf", giving "Text (*.txt *.rtf)".
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // A description left without a pattern at the end, as in "Text|*.txt|All", is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        entries << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries.join(QLatin1String(";;"));
}

// The folder and the name of a path written with either separator.
std::pair<QString, QString> folderAndName(const QString& path) {
    // The later of the two separators wins: "C:\docs/a.txt" splits at 7 into "C:\docs" and
    // "a.txt"; a path with neither gives an empty folder and the whole text as the name.
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return at < 0 ? std::make_pair(QString(), path) : std::make_pair(path.left(at), path.mid(at + 1));
}

bool dialogCommand(ActionForm* form, const TAuAction& a) {
    // Param1 is the dialog kind and Param2 the variable the dialog reads its start value from and
    // writes its answer to.
    if (!form || a.Param1.isEmpty() || a.Param2.isEmpty()) return false;
    TAuObject* object = form->findObject(a.Param2);
    SimpleTextBlock* y = variableBlock(form, a.Param2);
    if (!y) return false;
    ActionHost& host = form->host();
    const QString& kind = a.Param1;
    // The dialog opens at the folder and name held in the variable's text, and the variable
    // changes only when a choice is confirmed.
    const auto fileDialog = [&](FileDialogKind dialog, const QString& filter) {
        const auto [folder, name] = folderAndName(y->StringValue);
        const std::optional<QString> chosen = host.fileDialog(dialog, filter, folder, name);
        if (chosen) y->StringValue = *chosen;
        return chosen.has_value();
    };
    const QString textFilter = qtFilter(
        QStringLiteral("Plain and Rich Text Files|*.txt;*.rtf|Text Files|*.txt|Rich Text Files|*.rtf"));
    bool confirmed = false;
    if (kind == QLatin1String("[Open Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Open, qtFilter(a.Param3));
    } else if (kind == QLatin1String("[Save Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Save, qtFilter(a.Param3));
    } else if (kind == QLatin1String("[Open Picture Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Open, PictureFileFilter(FileDialogKind::Open));
    } else if (kind == QLatin1String("[Save Picture Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Save, PictureFileFilter(FileDialogKind::Save));
    } else if (kind == QLatin1String("[Open Text File Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Open, textFilter);
    } else if (kind == QLatin1String("[Save Text File Dialog]")) {
        confirmed = fileDialog(FileDialogKind::Save, textFilter);
    } else if (kind == QLatin1String("[Font Dialog]")) {
        // The current font is the dialog's start; a chosen font also refreshes the control of the
        // object that Param2 names.
        const std::optional<TFontData> font = host.fontDialog(y->Font);
        if (font) {
            y->Font = *font;
            if (object->Control) object->Control->modelChanged();
        }
        confirmed = font.has_value();
    } else if (kind == QLatin1String("[Color Dialog]")) {
        // The stored color is converted to an RGB value before it is offered as the dialog's
        // start.
        const std::optional<TColor> color = host.colorDialog(ColorToRGBValue(y->ColorValue));
        if (color) y->ColorValue = *color;
        confirmed = color.has_value();
    } else if (kind == QLatin1String("[Select Directory]")) {
        const std::optional<QString> folder = host.folderDialog(y->StringValue, y->BooleanValue);
        if (folder) y->StringValue = *folder;
        confirmed = folder.has_value();
    } else {
        // An unknown kind leaves the variable untouched and reports the command as not run.
        return false;
    }
    // With OptionBool set, the variable's boolean records whether the user confirmed, so a
    // cancelled dialog sets it false.
    if (a.OptionBool) y->BooleanValue = confirmed;
    return true;
}

// --- SetFocus -------------------------------------------------------------------------

// Visible and enabled, inside visible parents.
bool canTakeFocus(const TAuObject& object) {
    // Only the parents' visibility is looked at; their enabled state does not stop the focus.
    if (!object.Visible || !object.Enable) return false;
    for (const TAuObject* p = object.Parent; p; p = p->Parent)
        if (!p->Visible) return false;
    return true;
}

bool setFocusCommand(ActionForm* form, const TAuAction& a) {
    TAuObject* object = form ? form->findObject(a.Param1) : nullptr;
    FormControls* controls = formControls(form);
    // The object must exist, the form must have controls, the object's kind must take focus, and
    // the object and its parents must pass canTakeFocus.
    if (!object || !controls || !engineKind(object->ObjectType).takesFocus || !canTakeFocus(*object))
        return false;
    controls->focusObject(*object);
    return true;
}

// --- the form-independent shell commands ----------------------------------------------

bool projectShellCommand(ActionForm* form, const TAuAction& a) {
    // These commands need a form only for its host and run; the work is shared with the project's
    // start and exit lists.
    return form && DoShellProjectAction(a, form->host(), form->run());
}

// --- Shell -----------------------------------------------------------------------------

bool shellCommand(ActionForm* form, const TAuAction& a) {
    // Param1 names the variable x that every option uses; OptionInt picks the option.
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    if (!x) return false;
    ActionHost& host = form->host();
    switch (a.OptionInt) {
    // x holds the verb, y the file, z the parameters and w the directory; w's integer then
    // receives the raw code, with no error box.
    case 0: {
        SimpleTextBlock* y = variableBlock(form, a.Param2);
        SimpleTextBlock* z = variableBlock(form, a.Param3);
        SimpleTextBlock* w = variableBlock(form, a.Param4);
        if (!y || !z || !w) return false;
        w->IntegerValue = shellExecute(host, x->StringValue, resolvedPath(*form, y->StringValue),
                                       z->StringValue, resolvedPath(*form, w->StringValue), false);
        return true;
    }
    // The program associated with file x, looked up inside folder y when x is relative, goes into
    // z, cut to 260 characters; a missing file gives an empty text.
    case 1: {
        SimpleTextBlock* y = variableBlock(form, a.Param2);
        SimpleTextBlock* z = variableBlock(form, a.Param3);
        if (!y || !z) return false;
        QString file = resolvedPath(*form, x->StringValue);
        const QString folder = resolvedPath(*form, y->StringValue);
        if (QFileInfo(file).isRelative() && !folder.isEmpty()) file = QDir(folder).filePath(file);
        z->StringValue = QFileInfo(file).exists() ? host.associatedProgram(file).left(260) : QString();
        return true;
    }
    // The host's answer for x's text is stored in x's integer, which option 3 then passes back to
    // the host.
    case 2:
        x->IntegerValue = host.findWindow(x->StringValue);
        return true;
    case 3:
        host.raiseWindow(x->IntegerValue);
        return true;
    default:
        return false;
    }
}

// --- Application -------------------------------------------------------------------------

bool applicationCommand(ActionForm* form, const TAuAction& a) {
    ActionHost* host = hostOf(form);
    if (!host) return false;
    // Minimizing and restoring need no variable, so they run before Param1 is looked up.
    if (a.OptionInt == 3 || a.OptionInt == 4) {
        a.OptionInt == 3 ? host->minimizeApplication() : host->restoreApplication();
        return true;
    }
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    if (!x) return false;
    switch (a.OptionInt) {
    case 0:
        x->StringValue = GetProjectFolder(&form->run().messages());
        return true;
    case 1:
        // The first argument is not counted, and an empty list gives 0 rather than -1; with
        // arguments "app" and "a.txt" the count is 1.
        x->IntegerValue = int32_t(std::max<qsizetype>(host->arguments().size() - 1, 0));
        return true;
    // x's integer indexes the arguments directly, so 0 gives the first one; an index out of range
    // gives an empty text.
    case 2: {
        const QStringList arguments = host->arguments();
        x->StringValue = x->IntegerValue >= 0 && x->IntegerValue < arguments.size()
                             ? arguments[x->IntegerValue]
                             : QString();
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Runs the five form-independent shell commands; paths are resolved against the run, and a command
// whose file or address was given counts as run even when the shell fails, since that failure goes
// to the error box.
bool DoShellProjectAction(const TAuAction& a, ActionHost& host, RunContext& run) {
    switch (a.Command) {
    case ctOpenRunFile:
        if (a.Param1.isEmpty()) return false;
        // Param1 is the file, Param2 its parameters, Param3 the working directory, and OptionBool
        // whether to wait for the program to end.
        shellExecuteChecked(host, QStringLiteral("open"), resolvedPath(run, a.Param1), a.Param2, a.OptionBool,
                            resolvedPath(run, a.Param3));
        return true;
    case ctVisitWebsite:
        if (a.Param1.isEmpty()) return false;
        shellExecuteChecked(host, QStringLiteral("open"), a.Param1, QString(), false, QString());
        return true;
    case ctSendEmail:
        if (a.Param1.isEmpty()) return false;
        // The "mailto:" scheme makes addressOf treat the recipient as an address, so it goes to
        // the desktop's mail handler.
        shellExecuteChecked(host, QStringLiteral("open"), QStringLiteral("mailto:") + a.Param1, QString(),
                            false, QString());
        return true;
    case ctPrintDocument:
        if (a.Param1.isEmpty()) return false;
        shellExecuteChecked(host, QStringLiteral("print"), resolvedPath(run, a.Param1), QString(), false,
                            QString());
        return true;
    case ctBrowse:
        // With no folder given, Browse explores the project folder.
        shellExecuteChecked(host, QStringLiteral("explore"),
                            a.Param1.isEmpty() ? GetProjectFolder(nullptr) : resolvedPath(run, a.Param1),
                            QString(), false, QString());
        return true;
    default:
        return false;
    }
}

// The five form-independent commands share one entry that hands them to DoShellProjectAction.
void registerShellCommands(CommandTable& table) {
    table.set(ctShellExecute, shellExecuteCommand);
    table.set(ctDialog, dialogCommand);
    table.set(ctSetFocus, setFocusCommand);
    table.set(ctOpenRunFile, projectShellCommand);
    table.set(ctVisitWebsite, projectShellCommand);
    table.set(ctSendEmail, projectShellCommand);
    table.set(ctPrintDocument, projectShellCommand);
    table.set(ctBrowse, projectShellCommand);
    table.set(ctShell, shellCommand);
    table.set(ctApplication, applicationCommand);
}

} // namespace dovetrel
