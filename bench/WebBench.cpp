// Load on the web runtime: 1000 concurrent browser sessions of the orders
// web sample, each opening its page and then sending events (Next and Prior
// on the customers, which move the order grid with them, and the grid's
// next and prior pages), against the same
// server library sending a static file of the page's size to 1000
// connections, in the same run. Prints requests per second, the p50 and p99
// round trip of an event and of a static request, and the memory a session
// holds (the process's resident size with every session open, less its size
// before the first).
//
// Usage: bench_web [SESSIONS [EVENTS_PER_SESSION]]   (1000 and 20 by default)
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/RoleState.h"
#include "model/json/ProjectJson.h"
#include "web/HttpServer.h"
#include "web/WebServer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace dovetrel;

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

long rssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct Stats {
    std::vector<double> latenciesMs;
    int failures = 0;
    int pending = 0;
};

// One browser on one keep-alive connection: a list of requests sent one
// after the other, each answer read before the next goes.
class Browser : public std::enable_shared_from_this<Browser> {
  public:
    struct Step {
        http::verb method;
        std::string target; // "@" + suffix: the session's address with the suffix
        std::string body;
        bool timed;
    };

    // `think`: the pause before each request, as a user's between clicks
    // (each pause drawn between half and one and a half of it).
    Browser(boost::asio::io_context& io, Stats& stats, std::chrono::milliseconds think = {})
        : m_stream(io), m_stats(stats), m_think(think), m_timer(io), m_random(std::random_device{}()) {}

    void run(const tcp::endpoint& server, std::vector<Step> steps) {
        m_steps = std::move(steps);
        ++m_stats.pending;
        m_stream.async_connect(server, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->fail();
            self->pauseThenNext();
        });
    }

    const std::string& session() const { return m_session; }

  private:
    void next() {
        if (m_step >= m_steps.size()) {
            --m_stats.pending;
            return;
        }
        const Step& step = m_steps[m_step];
        m_request = {};
        m_request.method(step.method);
        m_request.target(step.target.starts_with('@') ? m_session + step.target.substr(1) : step.target);
        m_request.version(11);
        m_request.set(http::field::host, "127.0.0.1");
        m_request.keep_alive(true);
        if (step.method == http::verb::post) {
            m_request.set(http::field::content_type, "application/x-www-form-urlencoded");
            m_request.body() = step.body;
        }
        m_request.prepare_payload();
        m_sent = Clock::now();
        http::async_write(m_stream, m_request, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->fail();
            self->m_response = {};
            http::async_read(self->m_stream, self->m_buffer, self->m_response,
                             [self](beast::error_code ec, size_t) { self->read(ec); });
        });
    }

    void read(beast::error_code ec) {
        if (ec || m_response.result_int() >= 400) return fail();
        if (m_response.result_int() == 303) m_session = std::string(m_response[http::field::location]);
        if (m_steps[m_step].timed)
            m_stats.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - m_sent).count());
        ++m_step;
        pauseThenNext();
    }

    void pauseThenNext() {
        if (m_think.count() == 0 || m_step >= m_steps.size()) return next();
        std::uniform_real_distribution<double> pause(0.5, 1.5);
        m_timer.expires_after(
            std::chrono::milliseconds(std::llround(double(m_think.count()) * pause(m_random))));
        m_timer.async_wait([self = shared_from_this()](beast::error_code) { self->next(); });
    }

    void fail() {
        ++m_stats.failures;
        --m_stats.pending;
    }

    beast::tcp_stream m_stream;
    Stats& m_stats;
    std::chrono::milliseconds m_think;
    boost::asio::steady_timer m_timer;
    std::mt19937 m_random;
    std::vector<Step> m_steps;
    size_t m_step = 0;
    std::string m_session;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
    http::response<http::string_body> m_response;
    Clock::time_point m_sent;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

struct Result {
    double seconds;
    Stats stats;
};

// Runs every browser to its end; the time from the first request to the last answer.
Result drive(boost::asio::io_context& io, std::vector<std::shared_ptr<Browser>>& browsers,
             const tcp::endpoint& at, const std::function<std::vector<Browser::Step>(size_t)>& steps,
             Stats& stats) {
    const auto start = Clock::now();
    for (size_t i = 0; i < browsers.size(); ++i)
        browsers[i]->run(at, steps(i));
    io.restart();
    io.run();
    return {std::chrono::duration<double>(Clock::now() - start).count(), stats};
}

void report(const char* what, const Result& r, size_t requests) {
    std::printf("%-26s %8.0f req/s   p50 %6.2f ms   p99 %7.2f ms   (%zu requests, %d failed, %.2f s)\n", what,
                double(requests) / r.seconds, percentile(r.stats.latenciesMs, 0.5),
                percentile(r.stats.latenciesMs, 0.99), requests, r.stats.failures, r.seconds);
}

} // namespace

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int events = argc > 2 ? std::atoi(argv[2]) : 20;
    // Two sockets a session (ours and the server's) and the server's files.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir folder;
    QByteArray json;
    const QString examples = QStringLiteral(DOVETREL_EXAMPLES);
    QFile sample(examples + QStringLiteral("/orders-web.json"));
    if (!sample.open(QIODevice::ReadOnly) ||
        !QFile::copy(examples + QStringLiteral("/orders.db"), folder.filePath(QStringLiteral("orders.db")))) {
        std::fprintf(stderr, "bench_web: cannot read the orders web sample\n");
        return 1;
    }
    json = sample.readAll();
    QuietMessageSink quiet;
    TAutoRunProject project;
    QString error;
    const QString file = folder.filePath(QStringLiteral("orders-web.qmkprj"));
    if (!ProjectFromJson(project, json, error) || !SaveProjectToFile(project, file, QString(), quiet) ||
        !LoadProjectFile(project, file, quiet, false)) {
        std::fprintf(stderr, "bench_web: cannot make the project: %s\n", qPrintable(error));
        return 1;
    }
    RoleState& role = roleState();
    role.DesignerRole = false;
    role.ProjectFileName = file;
    role.ProgramFolder = folder.path();

    web::WebServer server(project, file, web::ProjectServerOptions(project));
    QString failed;
    const uint16_t port = server.start(0, failed);
    if (!port) {
        std::fprintf(stderr, "bench_web: %s\n", qPrintable(failed));
        return 1;
    }
    const tcp::endpoint sessionsAt(boost::asio::ip::make_address("127.0.0.1"), port);
    boost::asio::io_context io;

    // One page's size, for the static file: the document a browser gets.
    size_t pageBytes = 0;
    {
        Stats stats;
        std::vector<std::shared_ptr<Browser>> one{std::make_shared<Browser>(io, stats)};
        drive(
            io, one, sessionsAt,
            [](size_t) {
                return std::vector<Browser::Step>{{http::verb::get, "/", {}, false}};
            },
            stats);
        tcp::socket socket(io);
        socket.connect(sessionsAt);
        http::request<http::string_body> request(http::verb::get, one[0]->session(), 11);
        request.set(http::field::host, "127.0.0.1");
        http::write(socket, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        pageBytes = response.body().size();
    }

    // The static file from the same library, in the same run.
    const std::string staticBody(pageBytes, 'x');
    web::HttpServer files([&staticBody](web::HttpRequest, web::HttpReply reply) {
        reply(web::HttpResponse{200, "text/html; charset=utf-8", staticBody, {}});
    });
    std::string reason;
    const uint16_t staticPort = files.listen(0, reason);
    const tcp::endpoint staticAt(boost::asio::ip::make_address("127.0.0.1"), staticPort);
    Stats staticStats;
    std::vector<std::shared_ptr<Browser>> readers;
    for (int i = 0; i < sessions; ++i)
        readers.push_back(std::make_shared<Browser>(io, staticStats));
    const Result statics = drive(
        io, readers, staticAt,
        [events](size_t) {
            return std::vector<Browser::Step>(size_t(events), {http::verb::get, "/page.html", {}, true});
        },
        staticStats);
    readers.clear();
    files.stop();

    // Every session opens its page; then the memory.
    const long before = rssKb();
    Stats openStats;
    std::vector<std::shared_ptr<Browser>> browsers;
    for (int i = 0; i < sessions; ++i)
        browsers.push_back(std::make_shared<Browser>(io, openStats));
    const Result opened = drive(
        io, browsers, sessionsAt,
        [](size_t) {
            return std::vector<Browser::Step>{{http::verb::get, "/", {}, true},
                                              {http::verb::get, "@", {}, true}};
        },
        openStats);
    const long after = rssKb();

    // Then each sends its events: as fast as the server answers (the
    // throughput), and with a user's pause of about a second between clicks
    // (the round trip at 1000 users).
    const auto clicks = [&browsers, events](size_t i) {
        std::vector<Browser::Step> steps;
        const std::string at = browsers[i]->session();
        // Next customer, the order grid's next page, prior customer, its prior page.
        static const char* const bodies[] = {"ev=6", "ev=17", "ev=5", "ev=18"};
        for (int k = 0; k < events; ++k)
            steps.push_back({http::verb::post, at + "event", bodies[k % 4], true});
        return steps;
    };
    const auto clickAll = [&](std::chrono::milliseconds think) {
        Stats stats;
        std::vector<std::shared_ptr<Browser>> clicking;
        for (size_t i = 0; i < browsers.size(); ++i)
            clicking.push_back(std::make_shared<Browser>(io, stats, think));
        return drive(io, clicking, sessionsAt, clicks, stats);
    };
    const Result clicked = clickAll(std::chrono::milliseconds(0));
    const Result paced = clickAll(std::chrono::milliseconds(1000));

    std::printf("orders web sample, %d sessions, %d events each, page of %zu bytes, %zu server sessions\n",
                sessions, events, pageBytes, server.sessionCount());
    report("static file", statics, size_t(sessions) * size_t(events));
    report("session start + page", opened, size_t(sessions) * 2);
    report("events, no pause", clicked, size_t(sessions) * size_t(events));
    report("events, ~1 s pause", paced, size_t(sessions) * size_t(events));
    std::printf("memory per session: %.0f KB (resident %ld MB before the sessions, %ld MB with them)\n",
                double(after - before) / double(std::max(1, sessions)), before / 1024, after / 1024);
    const double ratio =
        (double(sessions) * events / clicked.seconds) / (double(sessions) * events / statics.seconds);
    std::printf("event throughput / static throughput: %.2f (target >= 0.33); p99 target < 20 ms; "
                "memory target < 2048 KB\n",
                ratio);
    server.stop();
    return 0;
}
