// The web application server: serves a web project over HTTP, one session
// per browser session. A session is known only by its id in the address
// (128 random bits from the system's cryptographic source), runs every
// request on the one worker thread it is pinned to, one request at a time,
// and ends after its time-out without requests.
#pragma once

#include "model/ProjectFile.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace dovetrel::web {

struct WebServerOptions {
    int workers = 32;
    std::chrono::milliseconds sessionTimeout = std::chrono::minutes(10);
    // How often ended and timed-out sessions are looked for.
    std::chrono::milliseconds sweepInterval = std::chrono::seconds(5);
    // How a new session opens the project file for its connections.
    OpenRetry projectRetry = kReadRetry;
    // The name of this server process among several behind one proxy (see
    // IsNodeName): every session id starts with it and a "-", so that the
    // proxy sends each session's requests to the process that holds it.
    // Empty for a server on its own.
    QString node;
};

class WebServer {
  public:
    // `project` is only read, from every worker, and must outlive the server.
    WebServer(const TAutoRunProject& project, const QString& projectFile, WebServerOptions options = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Starts listening; the port listened on, or 0 with `error` set.
    uint16_t start(uint16_t port, QString& error);
    // Stops listening, ends every session (closing its connections on its
    // worker) and ends the workers.
    void stop();

    size_t sessionCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The options of a project: its session time-out in minutes.
WebServerOptions ProjectServerOptions(const TAutoRunProject& project);

// Shows the server's window once it listens on `port`; runs on the main thread.
using ShowServerWindow = std::function<void(uint16_t port)>;

// Serves the project on `port` as `node` (see WebServerOptions), printing "The application server started,
// listening on port: N" once it listens. Without `showWindow` it runs
// headless until SIGTERM or SIGINT; with it, the main thread runs the event
// loop until the application quits (the window's "Shut Down...") or one of
// those signals comes. Either way every session ends and every connection
// closes. Needs the core application; returns the exit code.
int ServeProject(const TAutoRunProject& project, const QString& projectFile, uint16_t port,
                 const QString& node = {}, const ShowServerWindow& showWindow = {});

// A node name: 1 to 16 lower-case letters and digits.
bool IsNodeName(const QString& name);

} // namespace dovetrel::web
