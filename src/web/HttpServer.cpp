/*
 * Runs an HTTP/1.x server on one I/O thread. listen opens a dual-stack acceptor and starts the
 * thread; each accepted socket becomes a Connection on its own strand, which loops through reading
 * a request, handing it to the handler and writing the answer; stop closes the acceptor and every
 * registered connection, then ends the loop and joins the thread. A Connection stays alive only
 * through the shared pointers that its pending operations and the handler's reply callback
 * capture. The Registry holds weak pointers, so stop can reach the open connections without owning
 * them. The handler's reply is posted back onto the connection's strand, so writing happens on the
 * I/O thread whichever thread answered.
 */
#include "web/HttpServer.h"

// Boost 1.74's asio names std::exchange without including <utility>.
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace dovetrel::web {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Requests larger than this are refused: a page posts a handful of input values.
constexpr size_t kBodyLimit = 1 << 20;
// The deadline is set again before each read; a client that sends nothing for this long fails the
// read, and the connection is forgotten.
constexpr auto kIdleTimeout = std::chrono::seconds(120);

class Connection;

// The open connections, shared between the I/O thread and stop. The weak pointers are ordered by
// owner, so an entry keeps its place in the set even once it has expired.
struct Registry {
    std::mutex mutex;
    std::set<std::weak_ptr<Connection>, std::owner_less<std::weak_ptr<Connection>>> open;
};

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(tcp::socket&& socket, const HttpHandler& handler, Registry& registry)
        : m_stream(std::move(socket)), m_handler(handler), m_registry(registry) {}

    // Must be called on a connection that a shared_ptr already holds, because weak_from_this and
    // shared_from_this need one; registering before the first read lets stop close it.
    void start() {
        {
            std::lock_guard lock(m_registry.mutex);
            m_registry.open.insert(weak_from_this());
        }
        read();
    }

    // On the I/O thread, which is the only one that runs the connections.
    void close() {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

  private:
    // A request_parser parses only one message, so each request on the connection gets a fresh
    // parser with the size limit set on it.
    void read() {
        m_parser.emplace();
        m_parser->body_limit(kBodyLimit);
        m_stream.expires_after(kIdleTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->received(ec); });
    }

    void received(beast::error_code ec) {
        if (ec) {
            // An oversized body gets a 413 as HTTP/1.1; keep-alive is turned off first, so the
            // connection closes once that answer is written.
            if (ec == http::error::body_limit) {
                m_keepAlive = false;
                write(HttpResponse{413, "text/plain; charset=utf-8", "Request too large", {}}, 11);
                return;
            }
            // Any other failure (peer closed, timed out, cut by stop) drops the registry entry;
            // with no operation pending, the connection is freed when this call's shared pointer
            // goes.
            forget();
            return;
        }
        http::request<http::string_body> request = m_parser->release();
        m_keepAlive = request.keep_alive();
        const unsigned version = request.version();
        HttpRequest r;
        r.method = std::string(request.method_string());
        const std::string target(request.target());
        // The target is split at the first '?': "/p?a=1?b" gives path "/p" and query "a=1?b";
        // without a '?', substr(0, npos) keeps the whole target as the path.
        const size_t question = target.find('?');
        r.path = target.substr(0, question);
        if (question != std::string::npos) r.query = target.substr(question + 1);
        // A request without a Content-Type header gives an empty string.
        r.contentType = std::string(request[http::field::content_type]);
        r.body = std::move(request.body());
        // The reply callback keeps the connection alive until the handler answers, and it may run
        // on any thread, so the write is posted to the connection's strand. No read starts before
        // that write completes, so only one request per connection is in flight.
        m_handler(std::move(r), [self = shared_from_this(), version](HttpResponse response) {
            net::post(self->m_stream.get_executor(),
                      [self, version, response = std::move(response)]() mutable {
                          self->write(std::move(response), version);
                      });
        });
    }

    void write(HttpResponse response, unsigned version) {
        // The message is shared with the completion handler because async_write needs it, and its
        // buffers, to outlive this call.
        auto message =
            std::make_shared<http::response<http::string_body>>(http::status(response.status), version);
        message->set(http::field::content_type, response.contentType);
        for (const auto& [name, value] : response.headers)
            message->set(name, value);
        message->body() = std::move(response.body);
        message->keep_alive(m_keepAlive);
        // Sets the length headers from the body; the response's own headers are set after the
        // content type, so a Content-Type among them replaces it.
        message->prepare_payload();
        http::async_write(m_stream, *message,
                          [self = shared_from_this(), message](beast::error_code ec, size_t) {
                              // After an error, or an answer that closes the connection, only the
                              // sending side is shut down and the entry forgotten; otherwise the
                              // next request is read.
                              if (ec || !self->m_keepAlive) {
                                  beast::error_code ignored;
                                  self->m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                                  self->forget();
                                  return;
                              }
                              self->read();
                          });
    }

    void forget() {
        std::lock_guard lock(m_registry.mutex);
        m_registry.open.erase(weak_from_this());
    }

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    const HttpHandler& m_handler;
    Registry& m_registry;
    bool m_keepAlive = true;
};

} // namespace

struct HttpServer::Impl {
    explicit Impl(HttpHandler h) : handler(std::move(h)) {}

    void accept() {
        // Each accepted socket gets its own strand, so the handlers of one connection never run at
        // once. Accepting again only after a success means a closed listener ends the loop.
        acceptor->async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) return; // the listener was closed
            // A failure to turn off Nagle's delay only leaves ec set; the connection is used
            // anyway.
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Connection>(std::move(socket), handler, registry)->start();
            accept();
        });
    }

    HttpHandler handler;
    // The concurrency hint 1 matches the single thread that runs the loop.
    net::io_context io{1};
    std::optional<tcp::acceptor> acceptor;
    Registry registry;
    std::thread thread;
};

HttpServer::HttpServer(HttpHandler handler) : m_impl(std::make_unique<Impl>(std::move(handler))) {}

HttpServer::~HttpServer() {
    stop();
}

uint16_t HttpServer::listen(uint16_t port, std::string& error) {
    Impl& d = *m_impl;
    beast::error_code ec;
    d.acceptor.emplace(d.io);
    // A v6 socket with v6_only turned off also accepts IPv4 connections, so one acceptor covers
    // every address.
    const tcp::endpoint endpoint(tcp::v6(), port);
    d.acceptor->open(endpoint.protocol(), ec);
    if (!ec) d.acceptor->set_option(net::ip::v6_only(false), ec);
    if (!ec) d.acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) d.acceptor->bind(endpoint, ec);
    if (!ec) d.acceptor->listen(net::socket_base::max_listen_connections, ec);
    // A failed step skips all later ones; the acceptor is dropped and no thread is started.
    if (ec) {
        error = ec.message();
        d.acceptor.reset();
        return 0;
    }
    // With port 0 the system picked the port, so the port actually bound is read back.
    const uint16_t bound = d.acceptor->local_endpoint().port();
    d.accept();
    // The first accept is queued before the thread starts, so run has work to do and does not
    // return at once.
    d.thread = std::thread([&d] { d.io.run(); });
    return bound;
}

void HttpServer::stop() {
    Impl& d = *m_impl;
    // With no running I/O thread (never listened, listen failed, or already stopped) there is
    // nothing to do, so the destructor's call after an earlier stop returns here.
    if (!d.thread.joinable()) return;
    // The closing runs on the I/O thread because the sockets are only used there.
    net::post(d.io, [&d] {
        beast::error_code ignored;
        d.acceptor->close(ignored);
        std::lock_guard lock(d.registry.mutex);
        for (const auto& weak : d.registry.open)
            if (auto connection = weak.lock()) connection->close();
    });
    // Connections still waiting for their handler's answer are cut here; an
    // answer that comes later is dropped with the stopped loop's queue.
    net::post(d.io, [&d] { d.io.stop(); });
    // The join blocks until the loop has run both posted tasks and stopped.
    d.thread.join();
}

} // namespace dovetrel::web
