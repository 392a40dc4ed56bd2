// Connections: the three kinds of setting, connection strings and data link
// files mapped to Qt SQL drivers, relative paths, the messages of the three
// error modes, and passwords kept out of every message.
#include "actions/Dispatcher.h"
#include "data/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

class Connections : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureApp();
        ASSERT_TRUE(dir.isValid());
        auto c = test::openSqlite(dir.filePath("shop.db"));
        test::execAll(*c, {"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)",
                           "INSERT INTO items VALUES (1, 'one')", "INSERT INTO items VALUES (2, 'two')"});
    }

    std::unique_ptr<DBConnection> make(TDBConnectionType type, const QString& setting) {
        TDBConnectionData d;
        d.DBConnectionName = QStringLiteral("Database1");
        d.DBConnectionType = type;
        d.DBConnectionString = setting;
        return std::make_unique<DBConnection>(d, sink);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    test::RecordingSink sink;
};

TEST_F(Connections, ConnectionStringsMapToDrivers) {
    qputenv("DOVETREL_TEST_SECRET", "s3cret");
    const QString shop = path("shop.db");
    struct Case {
        QString text;
        const char* driver;
        QString database;
        const char* host;
        int port;
        const char* user;
        const char* password;
        SqlDialect dialect;
    };
    const Case cases[] = {
        {"Provider=SQLite;Data Source=" + shop, "QSQLITE", shop, "", -1, "", "", SqlDialect::SQLite},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + shop + "\"", "QSQLITE", shop, "", -1, "", "",
         SqlDialect::SQLite},
        {"sqlite://" + shop, "QSQLITE", shop, "", -1, "", "", SqlDialect::SQLite},
        {"Provider=PostgreSQL OLE DB Provider;Data Source=db.example;Location=sales;User ID=ann;Password=pw",
         "QPSQL", "sales", "db.example", -1, "ann", "pw", SqlDialect::PostgreSQL},
        {"provider = pgnp.1 ; Server=10.1.2.3,6543; Initial Catalog=x; UID=u; PWD='a;b''c'", "QPSQL", "x",
         "10.1.2.3", 6543, "u", "a;b'c", SqlDialect::PostgreSQL},
        {"Provider=PostgreSQL;Host=h;Port=5433;Database=d;User Name=u;Password=${DOVETREL_TEST_SECRET}",
         "QPSQL", "d", "h", 5433, "u", "s3cret", SqlDialect::PostgreSQL},
        {"postgresql://ann:p%40ss@localhost:5433/sales?sslmode=disable", "QPSQL", "sales", "localhost", 5433,
         "ann", "p@ss", SqlDialect::PostgreSQL},
        {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=MyDsn;User ID=u;Password=pw", "QODBC",
         "DSN=MyDsn;UID=u;PWD=pw", "", -1, "", "pw", SqlDialect::Generic},
        {"Driver={SQLite3};Database=" + shop, "QODBC", "Driver={SQLite3};Database=" + shop, "", -1, "", "",
         SqlDialect::SQLite},
    };
    for (const Case& c : cases) {
        QString expanded, error;
        ASSERT_TRUE(ExpandEnvironment(c.text, expanded, error)) << error.toStdString();
        ConnectionTarget target;
        ASSERT_TRUE(ParseConnectionString(expanded, target, error))
            << c.text.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(target.driver, c.driver) << c.text.toStdString();
        EXPECT_EQ(target.databaseName, c.database) << c.text.toStdString();
        EXPECT_EQ(target.host, c.host) << c.text.toStdString();
        EXPECT_EQ(target.port, c.port) << c.text.toStdString();
        EXPECT_EQ(target.userName, c.user) << c.text.toStdString();
        EXPECT_EQ(target.password, c.password) << c.text.toStdString();
        EXPECT_EQ(target.dialect, c.dialect) << c.text.toStdString();
    }

    // Written back pair by pair, every string splits to the same pairs.
    QStringList texts{"Data Source=' padded ';Password=say \"hi\";User ID=it's;Port=;Location='a;b'"};
    ASSERT_EQ(SplitConnectionString(texts[0]).value(0).second, " padded ");
    for (const Case& c : cases)
        texts << c.text;
    for (const QString& text : texts) {
        const auto pairs = SplitConnectionString(text);
        QStringList written;
        for (const auto& [key, value] : pairs)
            written << key + u'=' + QuotedConnectionValue(value);
        EXPECT_EQ(SplitConnectionString(written.join(u';')), pairs) << text.toStdString();
    }

    const std::pair<QString, QString> failures[] = {
        {"Provider=SQLOLEDB;Data Source=x",
         "The provider \"SQLOLEDB\" is not supported; use SQLite, PostgreSQL or MSDASQL (ODBC)."},
        {"Data Source=x", "The connection string names no provider."},
        {"Provider=SQLite;Data Source=" + path("missing.db"),
         "Database connection file \"" + path("missing.db") + "\" can not be found."},
        {"Provider=PostgreSQL;Data Source=h", "The connection string names no database (Initial Catalog)."},
        {"Provider=PostgreSQL;Data Source=h;Port=x;Database=d", "The port \"x\" is not a number."},
    };
    for (const auto& [text, message] : failures) {
        ConnectionTarget target;
        QString error;
        EXPECT_FALSE(ParseConnectionString(text, target, error));
        EXPECT_EQ(error, message);
    }

    QString expanded, error;
    EXPECT_FALSE(ExpandEnvironment("Password=${DOVETREL_TEST_UNSET}", expanded, error));
    EXPECT_EQ(error, "The environment variable DOVETREL_TEST_UNSET is not set.");
    qunsetenv("DOVETREL_TEST_SECRET");
}

TEST_F(Connections, PasswordsNeverReachMessages) {
    ConnectionTarget target;
    target.password = QStringLiteral("p@ss word");
    EXPECT_EQ(WithoutPassword("Password=p@ss word;User ID=u", target), "Password=********;User ID=u");
    EXPECT_EQ(WithoutPassword("PWD={x;y};UID=u", ConnectionTarget{}), "PWD=********;UID=u");
    EXPECT_EQ(WithoutPassword("login failed for p%40ss%20word", target), "login failed for ********");

    // A refused server, in each error mode.
    auto c =
        make(dctString,
             "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x;User ID=u;Password=hunter2");
    EXPECT_FALSE(c->DoOpen(kSilent));
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_FALSE(c->DoOpen(kMessageBoxes));
    EXPECT_EQ(sink.messages, QStringList{"Information: Failed to connect database \"Database1\"."});
    try {
        c->DoOpen(kRaise);
        ADD_FAILURE() << "mode 2 raises";
    } catch (const ActionError& e) {
        EXPECT_FALSE(e.message.isEmpty());
        EXPECT_FALSE(e.message.contains("hunter2")) << e.message.toStdString();
    }
    EXPECT_FALSE(c->lastError().contains("hunter2"));
    EXPECT_FALSE(c->connected());
}

TEST_F(Connections, DataLinkFilesAreUtf16WithOneConnectionString) {
    const QString udl = path("shop.udl");
    QString error;
    const QString string = "Provider=SQLite;Data Source=.\\shop.db";
    ASSERT_TRUE(WriteUdlFile(udl, string, error));
    QFile f(udl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE[\0o\0l\0e\0d\0b\0]\0\r\0\n\0"));
    QString read;
    ASSERT_TRUE(ReadUdlFile(udl, read, error));
    EXPECT_EQ(read, string);

    // A data link file written as UTF-8 reads as well.
    QFile utf8(path("plain.udl"));
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write("[oledb]\n; comment\n\nProvider=SQLite;Data Source=x.db\n");
    utf8.close();
    ASSERT_TRUE(ReadUdlFile(utf8.fileName(), read, error));
    EXPECT_EQ(read, "Provider=SQLite;Data Source=x.db");
    QFile empty(path("empty.udl"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("[oledb]\r\n");
    empty.close();
    EXPECT_FALSE(ReadUdlFile(empty.fileName(), read, error));
    EXPECT_EQ(error, "The data link file \"" + empty.fileName() + "\" holds no connection string.");

    // A stored relative data link file, whose own relative path is resolved
    // against the folder of the built application.
    test::RoleGuard role(false, {}, dir.path());
    auto c = make(dctFile, "\\shop.udl");
    ASSERT_TRUE(c->DoOpen(kMessageBoxes)) << sink.messages.join('\n').toStdString();
    EXPECT_EQ(c->connectionString(), "FILE NAME=" + dir.path() + "/shop.udl");
    Dataset ds;
    ds.setConnection(c.get());
    ds.setTableName("items");
    ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(Connections, RelativeFilesAndTheMessagesOfOpening) {
    struct Case {
        bool designer;
        QString projectFile;
        TDBConnectionType type;
        QString setting;
        bool opens;
        QStringList messages;
    };
    const QString missing = path("gone.mdb");
    const Case cases[] = {
        {false, {}, dctAccess, "\\shop.db", true, {}},
        {false, {}, dctAccess, ".\\shop.db", true, {}},
        {true, path("p.qmkprj"), dctAccess, "\\shop.db", true, {}},
        {true,
         {},
         dctAccess,
         "\\shop.db",
         false,
         {"Database Connection: The project has never be saved. Relative directory \"\\shop.db\" can not "
          "work."}},
        {false,
         {},
         dctAccess,
         missing,
         false,
         {"Database Connection: Database connection file \"" + missing + "\" can not be found."}},
        {false,
         {},
         dctString,
         "",
         false,
         {"Information: Database connection property is missing \"Database1\"."}},
        {false, {}, dctString, "Provider=SQLite;Data Source=\\shop.db", true, {}},
        {false,
         {},
         dctString,
         "Provider=Nope",
         false,
         {"Information: Failed to connect database \"Database1\"."}},
    };
    for (const Case& c : cases) {
        test::RoleGuard role(c.designer, c.projectFile, dir.path());
        for (int mode : {kSilent, kMessageBoxes}) {
            sink.messages.clear();
            auto connection = make(c.type, c.setting);
            EXPECT_EQ(connection->DoOpen(mode), c.opens) << c.setting.toStdString();
            EXPECT_EQ(connection->connected(), c.opens);
            EXPECT_EQ(connection->data().DBConnected, c.opens);
            EXPECT_EQ(sink.messages, mode == kSilent ? QStringList() : c.messages) << c.setting.toStdString();
        }
    }
}

TEST_F(Connections, OpenCloseReopenAndNames) {
    test::RoleGuard role(false, {}, dir.path());
    auto c = make(dctAccess, "\\shop.db");
    ASSERT_TRUE(c->DoOpen(kMessageBoxes));
    EXPECT_FALSE(c->DoOpen(kMessageBoxes)) << "already open";
    EXPECT_TRUE(c->connected());
    Dataset ds;
    ds.setConnection(c.get());
    ds.setTableName("items");
    ASSERT_TRUE(ds.open());
    c->DoClose();
    EXPECT_FALSE(c->connected());
    EXPECT_FALSE(ds.active()) << "closing a connection closes its datasets";
    EXPECT_FALSE(ds.open());
    EXPECT_EQ(ds.lastError(), "The database connection \"Database1\" is not open.");
    c->DoReopen(kMessageBoxes);
    EXPECT_TRUE(c->connected());
    ASSERT_TRUE(ds.open());
    c->DoReopen(kMessageBoxes);
    EXPECT_TRUE(c->connected());
    EXPECT_FALSE(ds.active());
    EXPECT_TRUE(sink.messages.isEmpty());

    DBConnectionList list;
    for (const char* name : {"Sales", "sales", "Sales"}) {
        TDBConnectionData d;
        d.DBConnectionName = QString::fromLatin1(name);
        list.push_back(std::make_unique<DBConnection>(d, sink));
    }
    EXPECT_EQ(GetDBConnectionFromName(list, "sales"), list[1].get());
    EXPECT_EQ(GetDBConnectionFromName(list, "Sales"), list[0].get());
    EXPECT_EQ(GetDBConnectionFromName(list, "SALES"), nullptr);
    EXPECT_EQ(GetDBConnectionNames(list), QStringList({"Sales", "sales", "Sales"}));
}

TEST_F(Connections, AccessFilesNeedTheMdbToolsDriver) {
    QFile mdb(path("orders.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    QByteArray header(2048, '\0');
    header.replace(4, 15, "Standard Jet DB");
    mdb.write(header);
    mdb.close();

    const QByteArray savedSys = qgetenv("ODBCSYSINI");
    const bool hadSys = qEnvironmentVariableIsSet("ODBCSYSINI");
    QTemporaryDir noDrivers;
    qputenv("ODBCSYSINI", noDrivers.path().toLocal8Bit());
    const QString missing =
        "The MDB Tools ODBC driver (odbc-mdbtools) is not installed; it is needed to open the "
        "Access database \"" +
        mdb.fileName() + "\".";
    auto c = make(dctAccess, mdb.fileName());
    EXPECT_FALSE(c->DoOpen(kMessageBoxes));
    EXPECT_EQ(sink.messages,
              QStringList{"Information: Failed to connect database \"Database1\".\n" + missing});
    try {
        c->DoOpen(kRaise);
        ADD_FAILURE() << "mode 2 raises";
    } catch (const ActionError& e) {
        EXPECT_EQ(e.message, missing);
    }
    if (hadSys)
        qputenv("ODBCSYSINI", savedSys);
    else
        qunsetenv("ODBCSYSINI");

    // With the driver installed the file opens read-only through ODBC.
    ASSERT_FALSE(FindOdbcDriver("libmdbodbc").isEmpty()) << "scripts/install-deps installs odbc-mdbtools";
    ConnectionTarget target;
    QString error;
    ASSERT_TRUE(TargetForDatabaseFile(mdb.fileName(), target, error)) << error.toStdString();
    EXPECT_EQ(target.driver, "QODBC");
    EXPECT_TRUE(target.readOnly);
    EXPECT_TRUE(target.databaseName.contains("DBQ=" + mdb.fileName()));

    QFile text(path("notes.db"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    EXPECT_FALSE(TargetForDatabaseFile(text.fileName(), target, error));
    EXPECT_EQ(error, "The file \"" + text.fileName() + "\" is neither a SQLite nor an Access database.");
}

TEST_F(Connections, OdbcSourcesOpenThroughUnixOdbc) {
    auto c = make(dctString, "Provider=MSDASQL;Driver=SQLite3;Database=" + path("shop.db"));
    ASSERT_TRUE(c->DoOpen(kMessageBoxes)) << c->lastError().toStdString();
    EXPECT_EQ(c->database().driverName(), "QODBC");
    Dataset ds;
    ds.setConnection(c.get());
    ds.setTableName("items");
    ASSERT_TRUE(ds.open()) << ds.lastError().toStdString();
    ASSERT_TRUE(ds.last());
    EXPECT_EQ(ds.fieldByName("name")->asString(), "two");
    ASSERT_TRUE(ds.edit());
    ds.fieldByName("name")->setValue("zwei");
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    ASSERT_TRUE(ds.locate("name", {"ZW"}, {true, true}));
    EXPECT_EQ(ds.recNo(), 2);
}

} // namespace
