/*
 * Carries out both ends of the raise request over a Unix-domain stream socket. On the designer
 * side, listen() binds a nonblocking socket at the path named after the process id and watches it
 * with a notifier. accept() moves each waiting connection into m_peers, each with a read notifier
 * of its own. read() gathers a peer's bytes until the peer ends the stream, then drops the peer
 * and raises the window only if the bytes are exactly the request line. RaiseDesignerWindow
 * connects with a blocking socket, sends the whole request and closes, which ends the stream the
 * designer waits for.
 */
#include "runtime/DesignerBeacon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dovetrel {

namespace {

// The whole request, newline included; read() compares a peer's bytes with it exactly, so a
// request without the newline or with anything after it raises nothing.
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A request is one short line; a peer that sends more is not an application.
constexpr qsizetype kMaxRequest = 64;

// Fills a zeroed sockaddr_un from the path in the file-system encoding. The >= test refuses a path
// that leaves no room after it, so a zero byte from the memset always ends the copied name.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

} // namespace

DesignerBeacon::DesignerBeacon(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

// Closes each peer still open and then the listener; the socket file is unlinked only when
// listen() succeeded, because only then is m_listener at or above 0 and m_path set.
DesignerBeacon::~DesignerBeacon() {
    for (auto& [fd, peer] : m_peers) {
        delete peer.notifier;
        ::close(fd);
    }
    if (m_listener >= 0) {
        delete m_listenNotifier;
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

QString DesignerBeacon::serverName(qint64 processId) {
    return QStringLiteral("dovetrel-designer-%1").arg(processId);
}

QString DesignerBeacon::socketPath(const QString& name) {
    return QDir::tempPath() + u'/' + name;
}

// A second call while already listening returns true without making a new socket.
bool DesignerBeacon::listen() {
    if (m_listener >= 0) return true;
    const QString path = socketPath(serverName(QCoreApplication::applicationPid()));
    sockaddr_un address;
    if (!socketAddress(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A socket file left by an earlier process with the same id is stale.
    ::unlink(address.sun_path);
    // Only this user's applications may ask.
    const mode_t mask = ::umask(0077);
    // The tightened umask is in force only around bind, and the old mask is restored whether bind
    // worked or not.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    // Up to 8 connections may wait to be accepted. On any failure the descriptor is closed and
    // m_listener stays -1, so a later call may try again.
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &DesignerBeacon::accept);
    return true;
}

// Accepts until accept4 fails, which for the nonblocking listener happens once no connection
// waits, so one notifier signal can take several peers; each is read at once because its request
// may already be there.
void DesignerBeacon::accept() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // The lambda captures the descriptor, and read() looks it up again, so a signal for a peer
        // already dropped does nothing.
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
        m_peers[fd] = Peer{notifier, {}};
        read(fd);
    }
}

void DesignerBeacon::read(int fd) {
    const auto found = m_peers.find(fd);
    if (found == m_peers.end()) return;
    Peer& peer = found->second;
    char buffer[kMaxRequest];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            peer.received.append(buffer, qsizetype(n));
            // Reading stops once more than kMaxRequest bytes have come, since such a request can
            // never equal the request line.
            if (peer.received.size() > kMaxRequest) break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return; // more may come
        if (n < 0 && errno == EINTR) continue;
        break; // end of the request, or an error
    }
    const bool asked = peer.received == kRaiseRequest;
    // The peer is dropped whether it asked or not, so each connection carries one request.
    drop(fd);
    // m_window is a QPointer, so a window already destroyed reads as null here and nothing is
    // raised.
    if (!asked || !m_window) return;
    if (m_window->isMinimized()) m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    emit raised();
}

// The notifier is disabled before deleteLater so that it cannot fire again for this descriptor in
// the meantime, and only then is the descriptor closed.
void DesignerBeacon::drop(int fd) {
    const auto found = m_peers.find(fd);
    if (found == m_peers.end()) return;
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    ::close(fd);
    m_peers.erase(found);
}

// With a blocking socket, connect fails at once when nothing listens at that path, and the
// function returns false.
bool RaiseDesignerWindow(qint64 processId) {
    sockaddr_un address;
    if (!socketAddress(DesignerBeacon::socketPath(DesignerBeacon::serverName(processId)), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    qsizetype done = 0;
    // Partial sends are continued from `done`, and EINTR retries; MSG_NOSIGNAL turns a peer that
    // has gone into an error instead of SIGPIPE. A send returning 0 or an error ends the loop with
    // false.
    while (sent && done < kRaiseRequest.size()) {
        const ssize_t n =
            ::send(fd, kRaiseRequest.constData() + done, size_t(kRaiseRequest.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        sent = n > 0;
        done += n > 0 ? qsizetype(n) : 0;
    }
    ::close(fd);
    return sent;
}

} // namespace dovetrel
