// Each web session reads its connections anew from the project file's
// connection block: the good ones load, opened when stored as connected, and
// each way of failing leaves the connections before it with its own text.
#include "web/SessionConnections.h"

#include "model/ProjectFile.h"
#include "model/RoleState.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// The same application as the server tests: the first test to run makes it.
void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "web_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

constexpr OpenRetry kQuick{2, 10};

class SessionConnectionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureCoreApp();
        m_savedRole = roleState();
        roleState().DesignerRole = false;
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("shop.db"));
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("session-setup"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (id INTEGER)")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("session-setup"));
    }
    void TearDown() override { roleState() = m_savedRole; }

    TDBConnectionData connection(const QString& name, const QString& path, bool connected) {
        return TDBConnectionData{
            name, QStringLiteral("Provider=SQLite;Data Source=") + path, dctString, 15, false, connected};
    }

    // Saves a project with these connections and reads it back, as the
    // server does: the connection block offset is the saved file's.
    QString save(std::vector<TDBConnectionData> connections) {
        TAutoRunProject project;
        project.ApplicationType = atWebStandAlone;
        project.Connections = std::move(connections);
        const QString file = dir.filePath(QStringLiteral("shop.qmkprj"));
        EXPECT_TRUE(SaveProjectToFile(project, file, QString(), test::stderrMessages()));
        EXPECT_TRUE(LoadProjectFile(loaded, file, test::stderrMessages()));
        return file;
    }

    web::SessionConnections load(const QString& file, data::DBConnectionList& list) {
        return web::LoadSessionConnections(loaded, file, kQuick, list, quiet);
    }

    QTemporaryDir dir;
    QString database;
    TAutoRunProject loaded;
    QuietMessageSink quiet;

  private:
    RoleState m_savedRole;
};

TEST_F(SessionConnectionsTest, EachSessionLoadsItsOwnConnections) {
    const QString file = save({connection(QStringLiteral("Shop"), database, true),
                               connection(QStringLiteral("Later"), database, false)});
    data::DBConnectionList ann;
    data::DBConnectionList bob;
    const web::SessionConnections state = load(file, ann);
    EXPECT_FALSE(state.SessionError);
    EXPECT_TRUE(state.SessionErrorMessage.isEmpty());
    ASSERT_EQ(load(file, bob).SessionError, false);
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_EQ(ann[0]->name(), QStringLiteral("Shop"));
    EXPECT_TRUE(ann[0]->connected());
    EXPECT_FALSE(ann[1]->connected()) << "stored as not connected, it waits for an action";
    // Closing one session's connection leaves the other's open.
    ann[0]->DoClose();
    EXPECT_TRUE(bob[0]->connected());
    EXPECT_NE(ann[0].get(), bob[0].get());

    // A project without connections starts sessions with none and no error.
    data::DBConnectionList none;
    const web::SessionConnections empty = load(save({}), none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(empty.SessionError);
}

// Each failure keeps what was loaded before it and names itself.
TEST_F(SessionConnectionsTest, FailuresKeepTheConnectionsBeforeThem) {
    const QString missing = dir.filePath(QStringLiteral("gone/none.db"));
    const QString file = save({connection(QStringLiteral("Shop"), database, true),
                               connection(QStringLiteral("Broken"), missing, true),
                               connection(QStringLiteral("After"), database, true)});
    data::DBConnectionList list;
    web::SessionConnections state = load(file, list);
    EXPECT_TRUE(state.SessionError);
    EXPECT_EQ(state.SessionErrorMessage, QStringLiteral("Failed to open database connections."));
    ASSERT_EQ(list.size(), 2u) << "the one that failed stays, the later ones are not loaded";
    EXPECT_TRUE(list[0]->connected());
    EXPECT_FALSE(list[1]->connected());

    // A damaged second block: the first stays.
    const QString two = save({connection(QStringLiteral("Shop"), database, true),
                              connection(QStringLiteral("Other"), database, false)});
    QFile damaged(two);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // The count, then the first record: version, two strings, type, time-out and two flags.
    const qint64 first = 4 + 4 + (4 + 2 * 4) +
                         (4 + 2 * (QStringLiteral("Provider=SQLite;Data Source=") + database).size()) + 1 +
                         4 + 2;
    ASSERT_TRUE(damaged.seek(loaded.ConnectionBlockOffset + first));
    const char version[] = {7, 0, 0, 0};
    ASSERT_EQ(damaged.write(version, 4), 4);
    damaged.close();
    state = load(two, list);
    EXPECT_EQ(state.SessionErrorMessage, QStringLiteral("Init database connections failed."));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name(), QStringLiteral("Shop"));
    EXPECT_TRUE(list[0]->connected());

    // A count past the file's end loads nothing.
    loaded.ConnectionBlockOffset = QFile(two).size() - 2;
    state = load(two, list);
    EXPECT_EQ(state.SessionErrorMessage, QStringLiteral("Failed to load database connections"));
    EXPECT_TRUE(list.empty());

    // A project file that cannot be opened, after the retries: no connections.
    state = load(dir.filePath(QStringLiteral("moved.qmkprj")), list);
    EXPECT_TRUE(state.SessionError);
    EXPECT_EQ(state.SessionErrorMessage, QStringLiteral("Init database connections failed."));
    EXPECT_TRUE(list.empty());
}

} // namespace
