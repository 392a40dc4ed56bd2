/*
 * Carries out actions on the desktop through Qt. Message boxes go to the given sink, and the
 * dialogs return nullopt when cancelled. Documents and addresses go to the desktop's handlers, and
 * programs are started detached or waited for behind a modal notice. The application's top-level
 * windows are handed out as small numbers that stay the same while the window lives. Sound
 * channels are made on first use, and report printing goes through printers kept per job.
 */
#include "platform/DesktopHost.h"

#include "reports/preview/ReportPreviewWindow.h"

#include "model/RoleState.h"
#include "objects/QtMapping.h"
#include "platform/SoundChannels.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace dovetrel {

namespace {

// Null when none of the application's windows is active; the dialogs then open without a parent.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

// The borderless "Please Wait..." window shown while a waited-for program runs.
class WaitWindow final : public QWidget {
  public:
    WaitWindow() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
        // Application-modal, so the other windows take no input while the program runs.
        setWindowModality(Qt::ApplicationModal);
        setFixedSize(207, 30);
        setWindowOpacity(200.0 / 255.0);
        auto* label = new QLabel(QStringLiteral("Please Wait..."), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
};

// The Exec line of a desktop entry, first word only: the program itself.
QString desktopEntryProgram(const QString& entry) {
    // Folders are searched in the order Qt gives, and the first one holding the entry is used. An
    // entry with an empty Exec line falls through to the next folder. For "Exec=editor %U" only
    // "editor" is kept, and it is looked up on the search path.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString path = QDir(folder).filePath(entry);
        if (!QFileInfo::exists(path)) continue;
        QSettings desktop(path, QSettings::IniFormat);
        const QStringList words =
            QProcess::splitCommand(desktop.value(QStringLiteral("Desktop Entry/Exec")).toString());
        if (!words.isEmpty()) return QStandardPaths::findExecutable(words.first());
    }
    return {};
}

} // namespace

DesktopHost::DesktopHost(MessageSink& messages) : m_messages(messages) {}

DesktopHost::~DesktopHost() = default;

void DesktopHost::playSound(int channel, const QString& file, bool loop) {
    if (!m_sounds) m_sounds = std::make_unique<SoundChannels>();
    m_sounds->play(channel, file, loop);
}

void DesktopHost::stopSound(int channel) {
    if (m_sounds) m_sounds->stop(channel);
}

MessageAnswer DesktopHost::messageBox(const QString& caption, const QString& text, MessageIcon icon,
                                      MessageButtons buttons, MessageAnswer defaultAnswer) {
    return showMessage(m_messages, caption, text, icon, buttons, defaultAnswer);
}

// The caption is the application title from the role state.
void DesktopHost::showError(const QString& message) {
    showMessage(m_messages, roleState().ApplicationTitle, message, MessageIcon::Error);
}

std::optional<QString> DesktopHost::fileDialog(FileDialogKind kind, const QString& filter,
                                               const QString& folder, const QString& fileName) {
    // For example, folder "/tmp" and name "a.txt" start at "/tmp/a.txt"; with no folder the bare
    // name is used.
    const QString start = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    const QString chosen = kind == FileDialogKind::Open
                               ? QFileDialog::getOpenFileName(dialogParent(), QString(), start, filter)
                               : QFileDialog::getSaveFileName(dialogParent(), QString(), start, filter);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QString> DesktopHost::folderDialog(const QString& folder, bool allowNewFolder) {
    QFileDialog dialog(dialogParent(), QString(), folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog offers a new-folder button unless it is read-only.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<TFontData> DesktopHost::fontDialog(const TFontData& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, toQFont(font), dialogParent());
    if (!ok) return std::nullopt;
    return fromQFont(chosen, font);
}

std::optional<TColor> DesktopHost::colorDialog(TColor color) {
    // TColor keeps red in the low byte, then green, then blue, so 0x0000FF is pure red.
    const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, dialogParent());
    // A cancelled colour dialog gives an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return fromQColor(chosen);
}

bool DesktopHost::openUrl(const QUrl& url, ShellVerb) {
    // Printing, like opening, is left to the document's own application.
    return QDesktopServices::openUrl(url);
}

ProgramRun DesktopHost::runProgram(const QString& program, const QStringList& arguments,
                                   const QString& folder, bool wait) {
    ProgramRun run;
    if (!wait) {
        // A detached run has no exit code to report.
        run.started = QProcess::startDetached(program, arguments, folder);
        return run;
    }
    WaitWindow window;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start never emits finished, so without this the loop would wait
    // forever. Other errors are left to finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    window.show();
    // The program starts once the window is on screen; the application goes
    // on handling its events (timers, other lists) until it ends.
    QTimer::singleShot(10, &process, [&] { process.start(); });
    loop.exec();
    window.close();
    // Only a failure to start counts as not started. A crash still ends the loop through finished.
    run.started = process.error() != QProcess::FailedToStart;
    run.exitCode = process.exitCode();
    return run;
}

QString DesktopHost::associatedProgram(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return {};
    // An executable file is its own program, so the desktop is not asked.
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    const QString mime = QMimeDatabase().mimeTypeForFile(info).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    // xdg-mime is given three seconds. A timeout, failure or nonzero exit gives an empty result.
    if (!query.waitForFinished(3000) || query.exitCode() != 0) return {};
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    return entry.isEmpty() ? QString() : desktopEntryProgram(entry);
}

int32_t DesktopHost::findWindow(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->windowTitle() != title) continue;
        // A window keeps its number while it lives; closed ones are forgotten.
        for (auto it = m_windows.begin(); it != m_windows.end();) {
            // Stale entries are dropped only while looking up a matching window.
            if (!it.value())
                it = m_windows.erase(it);
            else if (it.value() == w)
                return it.key();
            else
                ++it;
        }
        m_windows.insert(m_nextHandle, w);
        return m_nextHandle++;
    }
    // 0 means no window has that title; no window is ever given 0, because numbers start at 1.
    return 0;
}

void DesktopHost::raiseWindow(int32_t handle) {
    // An unknown number, or a window that has since been destroyed, gives a null pointer and
    // nothing happens.
    QWidget* w = m_windows.value(handle);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

void DesktopHost::minimizeApplication() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible()) w->showMinimized();
}

void DesktopHost::restoreApplication() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isMinimized()) w->showNormal();
}

QStringList DesktopHost::arguments() {
    return QCoreApplication::arguments();
}

void DesktopHost::previewReport(ReportJob& job) {
    ReportPreviewWindow* window = ReportPreviewWindow::preview(job);
    // A null window means no preview was shown, so there is nothing to attach.
    if (!window) return;
    // The window may outlive the report's form; it keeps the printer's name only.
    QPrinter* printer = &m_printers.printerFor(job);
    // The lambdas hold a pointer to a printer owned by m_printers, so they work only while this
    // host lives.
    window->setPrinterActions(
        [printer, window] { ShowPrinterSetup(*printer, window); },
        [printer](const std::vector<ReportPage>& pages) { PrintReportPages(*printer, pages); });
}

bool DesktopHost::printReport(ReportJob& job) {
    return PrintReportJob(m_printers.printerFor(job), job);
}

void DesktopHost::printerSetup(ReportJob& job) {
    ShowPrinterSetup(m_printers.printerFor(job), QApplication::activeWindow());
}

} // namespace dovetrel
