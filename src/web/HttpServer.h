// The HTTP layer of the web runtime, over Boost.Beast: it accepts
// connections, reads requests and writes answers on its own I/O thread and
// hands every request to a handler that may answer later from any thread.
// Nothing here knows sessions or pages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dovetrel::web {

struct HttpRequest {
    std::string method; // "GET", "POST", ...
    std::string path;   // the target without its query
    std::string query;  // after "?", undecoded
    std::string contentType;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Called once per request; `reply` may be called from any thread, once.
using HttpReply = std::function<void(HttpResponse)>;
using HttpHandler = std::function<void(HttpRequest, HttpReply)>;

class HttpServer {
  public:
    explicit HttpServer(HttpHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on every address at `port` (0 picks a free one) and starts the
    // I/O thread. The port listened on, or 0 with `error` set.
    uint16_t listen(uint16_t port, std::string& error);
    // Closes the listener and every connection and ends the I/O thread.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace dovetrel::web
