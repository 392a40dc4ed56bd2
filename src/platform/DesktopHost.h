// The action host of the desktop: message boxes through the sink it is given,
// Qt's dialogs, the desktop's handlers for documents and addresses, programs
// started directly, and this application's own windows.
#pragma once

#include "actions/ActionHost.h"
#include "reports/preview/ReportPrinting.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace dovetrel {

class SoundChannels;

class DesktopHost final : public ActionHost {
  public:
    explicit DesktopHost(MessageSink& messages);
    ~DesktopHost() override;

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
    void restoreApplication() override;

    // The channels are made when the first sound plays.
    void playSound(int channel, const QString& file, bool loop) override;
    void stopSound(int channel) override;

    QStringList arguments() override;

    void previewReport(ReportJob& job) override;
    bool printReport(ReportJob& job) override;
    void printerSetup(ReportJob& job) override;

  private:
    MessageSink& m_messages;
    std::unique_ptr<SoundChannels> m_sounds;
    // Windows are handed out as small numbers, stable while they live.
    QHash<int32_t, QPointer<QWidget>> m_windows;
    int32_t m_nextHandle = 1;
    ReportPrinters m_printers;
};

} // namespace dovetrel
