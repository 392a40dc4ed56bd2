// Helpers of the data engine tests: the application object Qt SQL needs,
// SQLite files made for a test, the PostgreSQL server that scripts/test starts,
// and a form for controls whose events no test watches.
#pragma once

#include "data/engine/DBConnection.h"
#include "data/engine/Dataset.h"
#include "model/RoleState.h"
#include "objects/ObjectControl.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace dovetrel::test {

// One application object for the whole test program (widget tests need a
// QApplication). It is never destroyed: Qt SQL's connection list is a global
// that is gone before a static application object's destructor would run.
inline void ensureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Runs statements on a connection; fails the test on the first error.
inline void execAll(data::DBConnection& connection, const QStringList& statements) {
    QSqlQuery q(connection.database());
    for (const QString& s : statements)
        ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
}

// A project connection given by its connection string.
inline TDBConnectionData connectionData(const QString& name, const QString& connectionString) {
    TDBConnectionData d;
    d.DBConnectionName = name;
    d.DBConnectionType = dctString;
    d.DBConnectionString = connectionString;
    return d;
}

// A connection whose boxes go to `messages`.
inline std::unique_ptr<data::DBConnection> openConnection(const QString& connectionString,
                                                          const QString& name = QStringLiteral("Database1"),
                                                          MessageSink& messages = stderrMessages()) {
    ensureApp();
    auto c = std::make_unique<data::DBConnection>(connectionData(name, connectionString), messages);
    c->DoOpen(data::kSilent);
    EXPECT_TRUE(c->connected()) << c->lastError().toStdString();
    return c;
}

// An empty file is a new SQLite database.
inline std::unique_ptr<data::DBConnection> openSqlite(const QString& path,
                                                      MessageSink& messages = stderrMessages()) {
    QFile file(path);
    if (!file.exists()) file.open(QIODevice::WriteOnly);
    return openConnection(QStringLiteral("Provider=SQLite;Data Source=") + path, QStringLiteral("Database1"),
                          messages);
}

// The server scripts/test starts; a test that cannot reach it fails.
inline QString postgresConnectionString() {
    const QString url = qEnvironmentVariable("DOVETREL_TEST_PG_URL");
    if (url.isEmpty()) {
        ADD_FAILURE()
            << "DOVETREL_TEST_PG_URL is not set: run the tests through scripts/test, which starts the "
               "PostgreSQL test server";
        return {};
    }
    const QUrl u(url);
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;User ID=%4;"
                          "Password=${DOVETREL_TEST_PG_PASSWORD}")
        .arg(u.host())
        .arg(u.port())
        .arg(u.path().mid(1), u.userName());
}

inline std::unique_ptr<data::DBConnection> openPostgres() {
    const QString s = postgresConnectionString();
    if (s.isEmpty()) return nullptr;
    auto c = openConnection(s, QStringLiteral("Postgres"));
    if (!c->connected()) {
        ADD_FAILURE() << "the PostgreSQL test server can not be reached: " << c->lastError().toStdString();
        return nullptr;
    }
    return c;
}

// A name no other test process uses at the same time.
inline QString uniqueName(const char* base) {
    static int counter = 0;
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(base))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// Sets the role flags for one test and restores them.
class RoleGuard {
  public:
    RoleGuard(bool designer, const QString& projectFile = {}, const QString& programFolder = {})
        : m_saved(roleState()) {
        roleState().DesignerRole = designer;
        roleState().ProjectFileName = projectFile;
        roleState().ProgramFolder = programFolder;
    }
    ~RoleGuard() { roleState() = m_saved; }

  private:
    RoleState m_saved;
};

// A form that hosts controls, ignores what they raise and records their
// boxes; `designing` makes it the designer's working form.
class NoForm final : public FormContext {
  public:
    explicit NoForm(bool designing = false) : m_designing(designing) {}
    bool designing() const override { return m_designing; }
    void objectEvent(TAuObject&, ObjectEvent, const QMouseEvent*) override {}
    void menuItemClicked(const TMenuItemData&) override {}
    MessageSink& messages() override { return boxes; }

    RecordingSink boxes;

  private:
    bool m_designing;
};

// Counts the events a dataset raises.
struct EventCounter {
    int scroll = 0, insert = 0, post = 0, remove = 0;
    void attach(data::Dataset& ds) {
        ds.afterScroll = [this](data::Dataset&) { ++scroll; };
        ds.afterInsert = [this](data::Dataset&) { ++insert; };
        ds.afterPost = [this](data::Dataset&) { ++post; };
        ds.afterDelete = [this](data::Dataset&) { ++remove; };
    }
};

} // namespace dovetrel::test
