// The web application server: serves a web project over HTTP, one session
// per browser session. A session is known only by its id in the address
// (128 random bits from the system's cryptographic source), runs every
// request on the one worker thread it is pinned to, one request at a time,
// and ends after its time-out without requests.
#pragma once

#include "model/Records.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

namespace dovetrel::web {

struct WebServerOptions {
    int workers = 32;
    std::chrono::milliseconds sessionTimeout = std::chrono::minutes(10);
    // How often ended and timed-out sessions are looked for.
    std::chrono::milliseconds sweepInterval = std::chrono::seconds(5);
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

// Serves the project on `port` until SIGTERM or SIGINT, printing
// "The application server started, listening on port: N" once it listens.
// Needs the core application; returns the exit code.
int ServeProject(const TAutoRunProject& project, const QString& projectFile, uint16_t port);

} // namespace dovetrel::web
