// An action host for tests: records every box, dialog, shell and window call
// and answers from a script, so that commands run without a display.
#pragma once

#include "actions/ActionHost.h"

#include <QHash>
#include <deque>
#include <vector>

namespace dovetrel::test {

class TestHost final : public ActionHost {
  public:
    struct Box {
        QString caption;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    // Every call in order, one line each: "box Caption: text",
    // "error message", "open dialog filter|folder|name", "save dialog ...",
    // "folder dialog folder|new", "font dialog Name", "color dialog 00BBGGRR",
    // "open url", "print url", "explore url",
    // "run program|arg,arg|folder|wait" (or "nowait"), "associated file",
    // "find window title", "raise handle", "minimize", "restore",
    // "play sound channel|file|loop" (or "once"), "stop sound channel", and for
    // reports (laid out to count their pages) "preview Name: n pages",
    // "print Name: n pages", "printer setup Name".
    QStringList calls;
    std::vector<Box> boxes;
    QStringList errors;

    // The script. Queues are taken from the front; an empty queue makes a box
    // answer with its default button and a dialog be cancelled.
    std::deque<MessageAnswer> boxAnswers;
    std::deque<std::optional<QString>> fileAnswers; // file and folder dialogs
    std::deque<std::optional<TFontData>> fontAnswers;
    std::deque<std::optional<TColor>> colorAnswers;
    bool urlsOpen = true;
    bool programsStart = true;
    int exitCode = 0;
    QHash<QString, QString> associations; // file -> program
    QHash<QString, int32_t> windows;      // title -> handle
    QStringList commandLine;

    MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer defaultAnswer) override;
    void showError(const QString& message) override;
    std::optional<QString> fileDialog(FileDialogKind kind, const QString& filter, const QString& folder,
                                      const QString& fileName) override;
    std::optional<QString> folderDialog(const QString& folder, bool allowNewFolder) override;
    std::optional<TFontData> fontDialog(const TFontData& font) override;
    std::optional<TColor> colorDialog(TColor color) override;
    bool openUrl(const QUrl& url, ShellVerb verb) override;
    ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                          bool wait) override;
    QString associatedProgram(const QString& file) override;
    int32_t findWindow(const QString& title) override;
    void raiseWindow(int32_t handle) override;
    void minimizeApplication() override;
    void playSound(int channel, const QString& file, bool loop) override;
    void stopSound(int channel) override;
    void restoreApplication() override;
    QStringList arguments() override { return commandLine; }
    void previewReport(ReportJob& job) override;
    bool printReport(ReportJob& job) override;
    void printerSetup(ReportJob& job) override;
};

} // namespace dovetrel::test
