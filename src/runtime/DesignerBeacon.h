// A built application started from the designer brings the designer's window
// forward when it ends. The designer passes its process id on the command
// line and listens on a local socket named after that id; the application
// connects to it and asks for the window to be raised.
//
// The socket is a Unix-domain stream socket in the temporary folder under
// the name serverName() gives, where Qt's local sockets look for a server
// of that name, so either side may be a QLocalSocket or QLocalServer.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>

class QSocketNotifier;

namespace dovetrel {

// The designer side: raises `window` whenever an application asks.
class DesignerBeacon final : public QObject {
    Q_OBJECT

  public:
    explicit DesignerBeacon(QWidget* window, QObject* parent = nullptr);
    ~DesignerBeacon() override;
    DesignerBeacon(const DesignerBeacon&) = delete;
    DesignerBeacon& operator=(const DesignerBeacon&) = delete;

    // Starts listening under this process's id; false when the socket
    // cannot be made.
    bool listen();
    // The socket name of the designer with that process id.
    static QString serverName(qint64 processId);
    // Where the socket of that name lives.
    static QString socketPath(const QString& name);

  signals:
    void raised();

  private:
    void accept();
    void read(int fd);
    void drop(int fd);

    QPointer<QWidget> m_window;
    int m_listener = -1;
    QString m_path;
    QSocketNotifier* m_listenNotifier = nullptr;
    struct Peer {
        QSocketNotifier* notifier;
        QByteArray received;
    };
    std::map<int, Peer> m_peers;
};

// The application side: asks the designer with that process id to raise its
// window. False when no designer listens under that id.
bool RaiseDesignerWindow(qint64 processId);

} // namespace dovetrel
