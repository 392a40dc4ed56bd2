// The web server as the program runs it: "serve" on a project file and a
// built web application on its WebPort, both headless, both ended by SIGTERM.
#include "app/ProcessSupport.h"
#include "support/HttpClient.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel::test;
namespace http = boost::beast::http;

namespace {

QString example(const char* name) {
    return QStringLiteral(DOVETREL_TEST_DATA "/../../examples/") + name;
}

// A server process: started headless, its port read from the line it prints.
class ServerProcess {
  public:
    ServerProcess(const QString& program, const QStringList& args, const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(folder);
        m_process.start(program, args);
    }
    ~ServerProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The first line on stdout.
    QString firstLine() {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // SIGTERM; the exit code, or -1 when it did not end by itself.
    int terminate() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000) || m_process.exitStatus() != QProcess::NormalExit) return -1;
        return m_process.exitCode();
    }

  private:
    QProcess m_process;
};

uint16_t portOf(const QString& line) {
    const QRegularExpression started(
        QStringLiteral("^The application server started, listening on port: (\\d+)$"));
    return uint16_t(started.match(line).captured(1).toUInt());
}

// The orders web sample with its database beside it.
QString ordersWebProject(const QTemporaryDir& dir) {
    const QString project = dir.filePath(QStringLiteral("orders-web.qmkprj"));
    EXPECT_TRUE(QFile::copy(example("orders.db"), dir.filePath(QStringLiteral("orders.db"))));
    EXPECT_EQ(
        runProgram(quellmakerBinary(), {"convert", example("orders-web.json"), project}, dir.path()).exitCode,
        0);
    return project;
}

// The orders sample's page: its first customer, the next one after a click.
void browseOrders(uint16_t port) {
    const HttpReply start = httpRequest(port, http::verb::get, "/");
    ASSERT_EQ(start.status, 303);
    const HttpReply page = httpRequest(port, http::verb::get, start.location);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(">Ada Lovelace<"), std::string::npos) << page.body;
    // The next button is the sixth object of the form.
    const HttpReply next = httpRequest(port, http::verb::post, start.location + "event", "ev=6");
    EXPECT_EQ(next.status, 200);
    EXPECT_NE(next.body.find(">Grace Hopper<"), std::string::npos) << next.body;
}

} // namespace

TEST(Serve, ServesAProjectFileUntilTerminated) {
    QTemporaryDir dir;
    const QString project = ordersWebProject(dir);
    ServerProcess server(quellmakerBinary(), {"serve", project, "--port", "0"}, dir.path());
    const uint16_t port = portOf(server.firstLine());
    ASSERT_NE(port, 0);
    browseOrders(port);
    EXPECT_EQ(server.terminate(), 0);
}

TEST(Serve, RefusesWhatItCannotServe) {
    QTemporaryDir dir;
    const QString desktop = dir.filePath(QStringLiteral("desktop.qmkprj"));
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"new", desktop}, dir.path()).exitCode, 0);
    const RunResult notWeb = runProgram(bin, {"serve", desktop, "--port", "0"}, dir.path());
    EXPECT_EQ(notWeb.exitCode, 1);
    EXPECT_TRUE(notWeb.err.contains(QStringLiteral("not a web project"))) << notWeb.err.toStdString();
    for (const QStringList& args :
         {QStringList{"serve"}, QStringList{"serve", desktop, "--port"},
          QStringList{"serve", desktop, "--port", "70000"}, QStringList{"serve", desktop, "--host", "x"}})
        EXPECT_EQ(runProgram(bin, args, dir.path()).exitCode, 2) << args.join(u' ').toStdString();
}

TEST(Serve, ABuiltWebApplicationServesOnItsWebPort) {
    QTemporaryDir dir;
    const QString project = ordersWebProject(dir);
    // A port that is free now, written into the project as its WebPort.
    uint16_t port = 0;
    {
        boost::asio::io_context io;
        boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::tcp::v4(), 0});
        port = probe.local_endpoint().port();
    }
    const QString json = dir.filePath(QStringLiteral("orders-web.json"));
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"convert", project, json}, dir.path()).exitCode, 0);
    QByteArray text = readWholeFile(json);
    text.replace("\"WebPort\": 8080", "\"WebPort\": " + QByteArray::number(port));
    ASSERT_TRUE(writeWholeFile(json, text));
    ASSERT_EQ(runProgram(bin, {"convert", json, project}, dir.path()).exitCode, 0);
    const QString app = dir.filePath(QStringLiteral("orders-web"));
    const RunResult built = runProgram(bin, {"build", project, "-o", app}, dir.path());
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();

    ServerProcess server(app, {}, dir.path());
    EXPECT_EQ(server.firstLine(),
              QStringLiteral("The application server started, listening on port: %1").arg(port));
    browseOrders(port);
    EXPECT_EQ(server.terminate(), 0);
}
