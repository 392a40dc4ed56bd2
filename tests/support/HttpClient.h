// A plain HTTP/1.1 client for tests of the web server: one request per
// connection, the answer read whole.
#pragma once

#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <string>

namespace dovetrel::test {

// status stays 0 only if it is never set. location and referrerPolicy are empty when the reply
// lacks those headers.
struct HttpReply {
    int status = 0;
    std::string body;
    std::string location;
    std::string referrerPolicy;
};

inline HttpReply httpRequest(uint16_t port, boost::beast::http::verb method, const std::string& target,
                             const std::string& body = {}) {
    namespace http = boost::beast::http;
    using tcp = boost::asio::ip::tcp;
    boost::asio::io_context io;
    tcp::resolver resolver(io);
    boost::beast::tcp_stream stream(io);
    stream.connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    http::request<http::string_body> request(method, target, 11);
    request.set(http::field::host, "127.0.0.1");
    // POST bodies are sent as form-encoded data.
    if (method == http::verb::post)
        request.set(http::field::content_type, "application/x-www-form-urlencoded");
    request.body() = body;
    // Sets Content-Length from the body.
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    boost::beast::error_code ignored;
    // The reply is already read, so a shutdown error is ignored.
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return HttpReply{int(response.result_int()), response.body(),
                     std::string(response[http::field::location]), std::string(response["Referrer-Policy"])};
}

} // namespace dovetrel::test
