/*
 * Serves a project over HTTP. The HTTP server's callback `handle` routes the script, new-session,
 * page and event paths, and answers every other request with 404. Sessions sit in a mutex-guarded
 * map from id to a shared `Slot`. Each slot is pinned round-robin to one thread of a `WorkerPool`,
 * and all work on its `WebSession` is posted to that thread, so one session's requests run in the
 * order posted. A sweeper thread wakes every `sweepInterval` and ends sessions that have been idle
 * past the time-out. `start` registers the web commands, makes the pool and listens; `stop` undoes
 * this in reverse, and `ServeProject` runs a server until a signal or the window ends it.
 */
#include "web/WebServer.h"

#include "web/HttpServer.h"
#include "web/WebScript.h"
#include "web/WebSession.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QUrlQuery>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dovetrel::web {

namespace {

using Clock = std::chrono::steady_clock;

// Sixteen random bytes make an id, written as 32 hexadecimal digits; `isSessionId` checks for
// exactly that length after the prefix.
constexpr int kIdBytes = 16;

// Every answer: no address of a page leaves it (the session id is in it),
// nothing is cached, and the page may load only our own script.
HttpResponse withHeaders(HttpResponse response) {
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Scripts may come only from this origin (`/dovetrel.js`), inline styles allow the `<style>`
    // block and style attributes of the page document, images must be data URLs, fetches may go
    // back only to this origin (the event posts), forms cannot submit and no page may frame this
    // one.
    response.headers.emplace_back(
        "Content-Security-Policy",
        "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; "
        "img-src data:; connect-src 'self'; form-action 'none'; frame-ancestors 'none'");
    return response;
}

HttpResponse page(int status, const QString& document) {
    // `toStdString` encodes the text as UTF-8, which matches the declared charset.
    return withHeaders(HttpResponse{status, "text/html; charset=utf-8", document.toStdString(), {}});
}

// Malformed, unknown and ended ids all get this 404 page, and its link to "/" opens a new session.
HttpResponse endedPage() {
    return page(404, QStringLiteral(
                         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Session ended</title>"
                         "</head><body><p>This session has ended or timed out.</p>"
                         "<p><a href=\"/\">Start a new session</a></p></body></html>\n"));
}

HttpResponse notFound() {
    return withHeaders(HttpResponse{404, "text/plain; charset=utf-8", "Not found", {}});
}

// Event answers go out as compact JSON for the page script.
HttpResponse json(const QJsonObject& object) {
    return withHeaders(HttpResponse{
        200, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), {}});
}

// 128 bits from the system's cryptographic source, as 32 hexadecimal
// digits, after the node's prefix.
std::string newSessionId(const std::string& prefix) {
    // Four 32-bit words cover the 16 bytes; `fillRange` takes the count from the array type.
    quint32 words[kIdBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    // `toHex` writes two lower-case digits per byte, which is why only 0-9 and a-f pass
    // `isSessionId`. With the prefix "n1-" an id is 35 characters long.
    return prefix + QByteArray(reinterpret_cast<const char*>(words), kIdBytes).toHex().toStdString();
}

// An id this node can have made: its prefix, then the random digits.
bool isSessionId(std::string_view text, const std::string& prefix) {
    // With the prefix "n1-", only a 35-character text that starts with "n1-" goes on to the digit
    // check; an id carrying another node's prefix fails here.
    if (text.size() != prefix.size() + kIdBytes * 2 || text.substr(0, prefix.size()) != prefix) return false;
    for (const char c : text.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Uses the steady clock, so changes to the wall clock do not move `lastSeen` or the time-outs; the
// values are only ever compared with each other.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// A fixed pool of threads, each with its own event loop; work posted to one
// runs there in the order posted. A session's connections live on its worker.
class WorkerPool {
  public:
    // Each thread gets a plain `QObject` moved onto it, and a queued call on that object runs in
    // that thread's event loop. A count of zero or less still makes one thread.
    explicit WorkerPool(int count) {
        for (int i = 0; i < std::max(1, count); ++i) {
            auto thread = std::make_unique<QThread>();
            auto context = std::make_unique<QObject>();
            context->moveToThread(thread.get());
            thread->start();
            m_threads.push_back(std::move(thread));
            m_contexts.push_back(std::move(context));
        }
    }
    ~WorkerPool() { stop(); }

    int size() const { return int(m_threads.size()); }
    // `worker` must lie in [0, size()), so posting after `stop` has cleared the vectors is out of
    // range.
    void post(int worker, std::function<void()> work) {
        QMetaObject::invokeMethod(m_contexts[size_t(worker)].get(), std::move(work), Qt::QueuedConnection);
    }
    // Work already posted runs first.
    void stop() {
        // The quit is queued behind the work already posted rather than called directly; that is
        // what lets earlier work run first.
        for (int i = 0; i < size(); ++i) {
            QThread* thread = m_threads[size_t(i)].get();
            post(i, [thread] { thread->quit(); });
        }
        for (int i = 0; i < size(); ++i) {
            // A context is deleted only after its thread has finished, so no queued call can still
            // reach it.
            m_threads[size_t(i)]->wait();
            // The contexts belong to their ended threads; they are freed here.
            m_contexts[size_t(i)].reset();
        }
        // With the vectors empty, a second `stop` loops over nothing.
        m_threads.clear();
        m_contexts.clear();
    }

  private:
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::vector<std::unique_ptr<QObject>> m_contexts;
};

// One session's place in the server. It is shared by the map, the queued lambdas and the sweeper,
// so it stays alive for work queued on it even after it leaves the map.
struct Slot {
    // `lastSeen` starts at creation, so a session that has not been viewed yet still gets its full
    // time-out.
    explicit Slot(int w) : worker(w), lastSeen(nowMs()) {}
    const int worker;
    // Atomic because `handle` writes it while the sweeper thread reads it.
    std::atomic<int64_t> lastSeen;
    // Made, used and freed only on the worker.
    std::unique_ptr<WebSession> session;
};

} // namespace

struct WebServer::Impl {
    // The HTTP server is given a callback into `handle`. Being the last member, it is built after
    // everything `handle` uses.
    Impl(const TAutoRunProject& p, const QString& file, WebServerOptions o)
        : project(p), projectFile(file), options(o),
          http([this](HttpRequest r, HttpReply reply) { handle(std::move(r), std::move(reply)); }) {}

    void handle(HttpRequest request, HttpReply reply) {
        if (request.path == "/dovetrel.js" && request.method == "GET") {
            HttpResponse script{200, "text/javascript; charset=utf-8", kPageScript, {}};
            reply(withHeaders(std::move(script)));
            return;
        }
        // Every GET of "/" opens a fresh session and is answered with a redirect to it.
        if (request.path == "/" && request.method == "GET") {
            newSession(std::move(reply));
            return;
        }
        // "/s/<id>/" shows the page, "/s/<id>/event" takes an event.
        const std::string_view path(request.path);
        // For example "/s/n1-<digits>/event" splits into the id between "/s/" and the next slash,
        // and the rest after that slash. "/s/<id>" with no trailing slash finds no slash and gets
        // 404.
        if (path.size() < 4 || path.substr(0, 3) != "/s/") return reply(notFound());
        const size_t slash = path.find('/', 3);
        if (slash == std::string_view::npos) return reply(notFound());
        const std::string_view id = path.substr(3, slash - 3);
        const std::string_view rest = path.substr(slash + 1);
        // Only a GET of exactly "/s/<id>/" or a POST of "/s/<id>/event" is taken.
        const bool show = rest.empty() && request.method == "GET";
        const bool event = rest == "event" && request.method == "POST";
        if (!show && !event) return reply(notFound());
        // The format is checked before the map is consulted; a malformed id and an unknown one get
        // the same page.
        if (!isSessionId(id, prefix)) return reply(endedPage());
        std::shared_ptr<Slot> slot = find(std::string(id));
        if (!slot) return reply(endedPage());
        // Any accepted request, a page view or an event, renews the time-out. This is done on the
        // calling thread, so it counts even while the worker is busy.
        slot->lastSeen = nowMs();
        const QString sessionPath =
            QStringLiteral("/s/%1/").arg(QLatin1String(id.data(), qsizetype(id.size())));
        // The lambda holds the slot by shared pointer and the request by move, so both outlive
        // this call; `reply` is called on the worker.
        workers->post(slot->worker, [this, slot, sessionPath, event, request = std::move(request), reply] {
            WebSession* session = slot->session.get();
            // The session is gone when a sweep, `stop` or an earlier Exit reset it after this
            // request was queued.
            if (!session) return reply(endedPage());
            if (!event) return reply(page(200, session->document(sessionPath)));
            QString body = QString::fromUtf8(request.body);
            // A form body writes spaces as "+", which QUrlQuery keeps.
            body.replace(u'+', QLatin1String("%20"));
            reply(json(session->event(QUrlQuery(body))));
            // The answer carrying the "end" text is sent first; only then is the session dropped
            // from the map and freed, so later requests get the ended page.
            if (session->ended()) {
                // `sessionPath` is "/s/<id>/", so taking prefix length plus 32 characters from
                // index 3 recovers just the id, e.g. 35 characters for the prefix "n1-".
                forget(sessionPath.mid(3, qsizetype(prefix.size()) + kIdBytes * 2).toStdString());
                slot->session.reset();
            }
        });
    }

    void newSession(HttpReply reply) {
        // Round robin on the counter's remainder: with 32 workers the 33rd session goes back to
        // worker 0.
        auto slot = std::make_shared<Slot>(int(nextWorker++ % unsigned(workers->size())));
        std::string id = newSessionId(prefix);
        {
            // The slot enters the map before its session exists. A request that arrives earlier is
            // queued behind the creation on the same worker, so it finds the session already made.
            std::lock_guard lock(mutex);
            sessions.emplace(id, slot);
        }
        workers->post(slot->worker, [this, slot, id, reply] {
            // The session is made and started on its own worker, so its connections and the main
            // page's OnShow list exist before the browser is redirected.
            slot->session = std::make_unique<WebSession>(project, projectFile, options.projectRetry);
            slot->session->start();
            // A 303 makes the browser GET the session's page address.
            HttpResponse redirect = withHeaders(HttpResponse{303, "text/plain; charset=utf-8", {}, {}});
            redirect.headers.emplace_back("Location", "/s/" + id + "/");
            reply(std::move(redirect));
        });
    }

    // Returns a copy of the shared pointer, so the slot stays usable after the lock is released
    // even if the sweeper erases it.
    std::shared_ptr<Slot> find(const std::string& id) {
        std::lock_guard lock(mutex);
        auto it = sessions.find(id);
        return it == sessions.end() ? nullptr : it->second;
    }

    void forget(const std::string& id) {
        std::lock_guard lock(mutex);
        sessions.erase(id);
    }

    // Each session that has had no request for its time-out ends on its worker.
    void sweep() {
        // With a 10-minute time-out and `now` at 1,000,000 ms, the limit is 400,000; every slot
        // last seen before that expires.
        const int64_t limit = nowMs() - options.sessionTimeout.count();
        std::vector<std::shared_ptr<Slot>> expired;
        {
            // The lock covers only the map; expired slots are collected here and ended after it is
            // released.
            std::lock_guard lock(mutex);
            for (auto it = sessions.begin(); it != sessions.end();)
                if (it->second->lastSeen < limit) {
                    expired.push_back(it->second);
                    it = sessions.erase(it);
                } else {
                    ++it;
                }
        }
        endSessions(expired);
    }

    void endSessions(const std::vector<std::shared_ptr<Slot>>& ending) {
        for (const auto& slot : ending)
            workers->post(slot->worker, [slot] { slot->session.reset(); });
    }

    void sweepLoop() {
        std::unique_lock lock(sweepMutex);
        while (!stopping) {
            // The predicate makes the wait return early when `stop` sets `stopping` and notifies;
            // otherwise it returns after `sweepInterval`.
            sweepWake.wait_for(lock, options.sweepInterval, [this] { return stopping; });
            if (stopping) break;
            // The sweep mutex is released during a sweep, so `stop` can set `stopping` meanwhile
            // and then wait for the join.
            lock.unlock();
            sweep();
            lock.lock();
        }
    }

    const TAutoRunProject& project;
    const QString projectFile;
    const WebServerOptions options;
    // "<node>-" before every session id; empty without a node name.
    const std::string prefix = options.node.isEmpty() ? std::string() : options.node.toStdString() + '-';
    std::unique_ptr<WorkerPool> workers;
    // Atomic so that concurrent calls of `newSession` each take their own number.
    std::atomic<unsigned> nextWorker{0};
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Slot>> sessions;
    std::mutex sweepMutex;
    std::condition_variable sweepWake;
    // Guarded by `sweepMutex` and read by `sweepLoop` under it.
    bool stopping = false;
    std::thread sweeper;
    // Declared last: stopped and freed first, so no request reaches the rest.
    HttpServer http;
};

WebServer::WebServer(const TAutoRunProject& project, const QString& projectFile, WebServerOptions options)
    : m_impl(std::make_unique<Impl>(project, projectFile, options)) {}

WebServer::~WebServer() {
    stop();
}

uint16_t WebServer::start(uint16_t port, QString& error) {
    Impl& d = *m_impl;
    // The command table is filled before any request can start a session; this happens on each
    // `start`.
    InstallWebCommands();
    // The pool exists before listening so the first request can post work. When listening fails
    // the pool is freed again, and `stop` then does nothing.
    d.workers = std::make_unique<WorkerPool>(d.options.workers);
    std::string reason;
    const uint16_t bound = d.http.listen(port, reason);
    if (!bound) {
        error = QString::fromStdString(reason);
        d.workers.reset();
        return 0;
    }
    // Cleared so that a server stopped and started again runs its sweeper.
    d.stopping = false;
    // Capturing `d` by reference holds because `stop`, which the destructor also calls, joins this
    // thread.
    d.sweeper = std::thread([&d] { d.sweepLoop(); });
    return bound;
}

void WebServer::stop() {
    Impl& d = *m_impl;
    // A second `stop`, or one without a successful `start`, returns here.
    if (!d.workers) return;
    // Listening stops first, so no new request posts work while the sessions are ended.
    d.http.stop();
    {
        std::lock_guard lock(d.sweepMutex);
        d.stopping = true;
    }
    d.sweepWake.notify_all();
    if (d.sweeper.joinable()) d.sweeper.join();
    std::vector<std::shared_ptr<Slot>> all;
    {
        std::lock_guard lock(d.mutex);
        for (auto& [id, slot] : d.sessions)
            all.push_back(slot);
        d.sessions.clear();
    }
    // These resets are queued ahead of the quits that `workers->stop` posts, so each session is
    // freed on its own worker before that thread ends.
    d.endSessions(all);
    d.workers->stop();
    d.workers.reset();
}

size_t WebServer::sessionCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->sessions.size();
}

WebServerOptions ProjectServerOptions(const TAutoRunProject& project) {
    WebServerOptions options;
    // `WebSessionTimeout` counts minutes, and 0 or a negative value gives one minute.
    options.sessionTimeout = std::chrono::minutes(std::max<int32_t>(1, project.WebSessionTimeout));
    return options;
}

bool IsNodeName(const QString& name) {
    // The anchors make the whole name match, not just a part of it.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]{1,16}$"));
    return pattern.match(name).hasMatch();
}

int ServeProject(const TAutoRunProject& project, const QString& projectFile, uint16_t port,
                 const QString& node, const ShowServerWindow& showWindow) {
    // The signals that end the server are taken by this thread alone: every
    // thread started from here on inherits the mask.
    sigset_t ending;
    // `sigwait` takes only blocked signals; unblocked, SIGTERM or SIGINT would end the process
    // with their default action and `stop` would never run.
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    WebServerOptions options = ProjectServerOptions(project);
    options.node = node;
    WebServer server(project, projectFile, options);
    QString error;
    const uint16_t bound = server.start(port, error);
    if (!bound) {
        std::fprintf(stderr, "quellmaker: cannot listen on port %u: %s\n", unsigned(port),
                     error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("The application server started, listening on port: %u\n", unsigned(bound));
    std::fflush(stdout);
    if (!showWindow) {
        int received = 0;
        // Headless, the main thread just blocks here until SIGTERM or SIGINT arrives.
        sigwait(&ending, &received);
        server.stop();
        return 0;
    }
    showWindow(bound);
    // A signal quits the event loop as the window's command does.
    std::atomic<bool> signalled{false};
    std::thread waiter([&ending, &signalled] {
        int which = 0;
        sigwait(&ending, &which);
        signalled = true;
        // Called from the waiter thread; the queued call runs `quit` in the main thread's event
        // loop, ending `exec`.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    // When the window ended the run the waiter still waits: it is sent the signal it waits for.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    // Sessions end only after the event loop has returned, whichever way it ended.
    server.stop();
    return 0;
}

} // namespace dovetrel::web
