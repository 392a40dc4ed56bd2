// The window of a web application's server on a desktop: a small window with
// the application's title that hides itself 100 ms after it shows, leaving
// an icon in the notification area whose menu holds "Shut Down...". Closing
// the window (that command) quits the application, which stops the server
// and ends every session. Without a notification area the window stays, and
// its own "Shut Down..." button does the same. A widget of the desktop
// layer; the server itself runs headless beside it.
#pragma once

#include <QWidget>
#include <cstdint>

class QAction;
class QSystemTrayIcon;

namespace dovetrel::web {

class ServerWindow final : public QWidget {
  public:
    ServerWindow(const QString& title, uint16_t port, const QIcon& icon);
    ~ServerWindow() override;

    // "The application server started, listening on port: N".
    const QString& balloonText() const { return m_balloon; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    // The tray menu's "Shut Down...".
    QAction* shutDownAction() const { return m_shutDown; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QString m_balloon;
    QSystemTrayIcon* m_tray = nullptr;
    QAction* m_shutDown = nullptr;
    bool m_hideScheduled = false;
};

} // namespace dovetrel::web
