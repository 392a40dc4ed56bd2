// The designer's command line, run as real processes.
#include "app/ProcessSupport.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/StreamPrimitives.h"
#include "objects/containers/PanelBlock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Each test gets its own temporary directory; run starts the program there and returns its exit
// code, output, error text and crash flag.
class CommandLineTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    RunResult run(const QStringList& args) const { return runProgram(quellmakerBinary(), args, dir.path()); }
    QTemporaryDir dir;
};

// Returns the appended child so calls can nest, as in addPanel(*addPanel(...)).
TAuObject* addPanel(TAuObject& parent, const QString& name) {
    auto o = NewAuObject();
    o->ObjectName = name;
    o->Block = std::make_unique<PanelBlock>();
    o->Block->initNew(name);
    return parent.appendChild(std::move(o));
}

// A project with a second form of nested panels and four connections.
void saveOrdersProject(const QString& file) {
    // ASSERT in this void helper only ends the helper, so callers still go on after a failed save.
    StderrMessageSink messages;
    TAutoRunProject p;
    // The reset project already holds Form1, which info lists with 0 objects.
    ResetProject(p, true, false, messages);
    auto record = std::make_unique<TFormData>();
    record->FormName = QStringLiteral("Orders");
    TFormModel form = InitForm(record->FormName, false);
    TAuObject* outer = addPanel(*form.Root, QStringLiteral("Panel1"));
    // Panel3 sits inside Panel2 inside Panel1, plus Panel4 at the root: four objects that info
    // counts at every depth.
    addPanel(*addPanel(*outer, QStringLiteral("Panel2")), QStringLiteral("Panel3"));
    addPanel(*form.Root, QStringLiteral("Panel4"));
    ASSERT_TRUE(StoreFormData(*record, form, messages));
    p.Forms.push_back(std::move(record));
    // Only the name, text and type differ between connections; the other fields are fixed.
    auto connection = [](const char* name, const char* text, TDBConnectionType type) {
        return TDBConnectionData{name, text, type, 15, false, false};
    };
    // The three connection strings place a password plainly, in braces and in quotes, each holding
    // a semicolon, so info must mask all three forms.
    p.Connections.push_back(
        connection("Sales", "Provider=PG;Host=db;User ID=ann;Password=s3cr;et;Port=5432", dctString));
    p.Connections.push_back(connection("Legacy", "DSN=old; pwd = {a;b}", dctString));
    p.Connections.push_back(
        connection("Jet", "Data Source=\\a.mdb;Jet OLEDB:Database Password='x;y'", dctString));
    // Database-file connections are shown as their path without masking.
    p.Connections.push_back(connection("Local", "\\orders.db", dctAccess));
    ASSERT_TRUE(SaveProjectToFile(p, file, QString(), messages));
}

TEST_F(CommandLineTest, NewThenInfo) {
    RunResult r = run({"new", path("stock.qmkprj"), "--title", "Stock Keeper"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"info", path("stock.qmkprj")});
    EXPECT_EQ(r.exitCode, 0);
    // A new project has one empty Form1, no connections and the desktop type.
    EXPECT_EQ(r.out, QStringLiteral("Title: Stock Keeper\nType: desktop\nForms: 1\n  Form1: 0 objects\n"
                                    "Connections: 0\n"));
    EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();

    // --web may come before the path; the project then gets the web type and a default title.
    ASSERT_EQ(run({"new", "--web", path("web.qmkprj")}).exitCode, 0);
    r = run({"info", path("web.qmkprj")});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Title: Web Application\nType: web\nForms: 1\n")))
        << r.out.toStdString();
}

TEST_F(CommandLineTest, InfoCountsNestedObjectsAndHidesPasswords) {
    saveOrdersProject(path("orders.qmkprj"));

    const RunResult r = run({"info", path("orders.qmkprj")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("  Form1: 0 objects\n  Orders: 4 objects\n")))
        << r.out.toStdString();
    // A plain value is masked only up to its first semicolon, so ;et stays visible, while braced
    // and quoted values are masked whole, including the space after the equals sign.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Connections: 4\n"
                                              "  Sales (connection string): Provider=PG;Host=db;User ID=ann;"
                                              "Password=****;et;Port=5432\n"
                                              "  Legacy (connection string): DSN=old; pwd =****\n"
                                              "  Jet (connection string): Data Source=\\a.mdb;"
                                              "Jet OLEDB:Database Password=****\n"
                                              "  Local (database file): \\orders.db\n")))
        << r.out.toStdString();
    for (const char* secret : {"s3cr", "a;b", "x;y"})
        EXPECT_FALSE(r.out.contains(QLatin1String(secret)));
}

TEST_F(CommandLineTest, ConvertSavesTheSameBytesAndUpgradesOldRecords) {
    ASSERT_EQ(run({"new", path("a.qmkprj"), "--title", "Round"}).exitCode, 0);
    // The upper-case extension is still treated as the binary format.
    ASSERT_EQ(run({"convert", path("a.qmkprj"), path("b.QMKPRJ")}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("a.qmkprj")), readWholeFile(path("b.QMKPRJ")));

    // Through JSON and back, nested objects and connections included.
    saveOrdersProject(path("orders.qmkprj"));
    ASSERT_EQ(run({"convert", path("orders.qmkprj"), path("orders.json")}).exitCode, 0);
    ASSERT_EQ(run({"convert", path("orders.json"), path("back.qmkprj")}).exitCode, 0);
    // Binary to JSON and back reproduces the original bytes.
    EXPECT_EQ(readWholeFile(path("back.qmkprj")), readWholeFile(path("orders.qmkprj")));

    // A record of version 0 (no security and splash fields) is saved as version 1.
    StderrMessageSink err;
    StreamWriter w(err);
    w.writeI32(kProjectFileMagic);
    w.writeI32(0);
    WriteStreamString(w, QStringLiteral("Old"));
    w.writeI32(0);
    for (int i = 0; i < 3; ++i)
        WriteStreamString(w, QString());
    // Written by hand so the file holds a record older than the saver can produce.
    w.writeI32(0); // record version
    w.writeU8(0);
    w.writeI32(10);
    w.writeI32(8888);
    for (int i = 0; i < 7; ++i)
        WriteStreamString(w, QStringLiteral("Old"));
    for (int i = 0; i < 4; ++i)
        w.writeI32(1);
    for (int i = 0; i < 5; ++i)
        w.writeI32(0); // connections, icon, two lists, forms
    ASSERT_TRUE(writeWholeFile(path("old.qmkprj"), w.data()));
    ASSERT_EQ(run({"convert", path("old.qmkprj"), path("new.qmkprj")}).exitCode, 0);
    const QByteArray upgraded = readWholeFile(path("new.qmkprj"));
    // The offset sums the bytes before the record version: magic 4, type 4, the title 10, an
    // integer 4 and three empty strings 12. The expected bytes are 1 in little-endian order.
    EXPECT_EQ(upgraded.mid(4 + 4 + 10 + 4 + 12, 4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(run({"info", path("new.qmkprj")}).out.section(u'\n', 0, 0), QStringLiteral("Title: Old"));
}

TEST_F(CommandLineTest, DamagedAndForeignFilesFailCleanly) {
    ASSERT_EQ(run({"new", path("good.qmkprj"), "--title", "T"}).exitCode, 0);
    const QByteArray good = readWholeFile(path("good.qmkprj"));
    ASSERT_TRUE(writeWholeFile(path("foreign.qmkprj"), "PK\x03\x04 not a project"));
    ASSERT_TRUE(writeWholeFile(path("cut.qmkprj"), good.left(good.size() / 2)));
    QByteArray newer = good;
    // By the same layout a one-character title takes 6 bytes, so 4+4+6+4+12 = 30.
    newer[30] = 7; // the record version after magic, type, title "T", file version and reserved strings
    ASSERT_TRUE(writeWholeFile(path("newer.qmkprj"), newer));

    struct Case {
        QStringList args;
        QString firstMessage;
    };
    const Case cases[] = {
        {{"info", path("foreign.qmkprj")}, "File Format: Invalid file format."},
        {{"convert", path("foreign.qmkprj"), path("out.qmkprj")}, "File Format: Invalid file format."},
        {{"info", path("missing.qmkprj")},
         QStringLiteral("Error: \"%1\", No such file or directory (Error Code: 2/105).")
             .arg(path("missing.qmkprj"))},
        {{"convert", path("newer.qmkprj"), path("out.qmkprj")},
         "Data Error: Invalid data, maybe software version problem."},
        {{"info", path("cut.qmkprj")}, {}},
    };
    // Every failure must exit with 1, not crash, write to stderr and nothing to stdout; the cut
    // file has no fixed message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const RunResult r = run(c.args);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_FALSE(r.errLines().isEmpty());
        if (!c.firstMessage.isEmpty()) {
            EXPECT_EQ(r.errLines().first(), c.firstMessage);
        }
        EXPECT_TRUE(r.out.isEmpty());
        // No case may leave an output file behind, even a partial one.
        EXPECT_FALSE(QFile::exists(path("out.qmkprj")));
    }
}

TEST_F(CommandLineTest, RefusedJsonWritesNothing) {
    ASSERT_EQ(run({"new", path("a.qmkprj"), "--title", "Kept"}).exitCode, 0);
    ASSERT_EQ(run({"convert", path("a.qmkprj"), path("a.json")}).exitCode, 0);
    QByteArray json = readWholeFile(path("a.json"));
    ASSERT_TRUE(json.contains("\"AppTitle\": \"Kept\""));
    // A number where text is required makes the JSON invalid.
    ASSERT_TRUE(writeWholeFile(path("bad.json"), json.replace("\"AppTitle\": \"Kept\"", "\"AppTitle\": 5")));
    // An existing output must survive a refused conversion.
    ASSERT_TRUE(writeWholeFile(path("out.qmkprj"), "previous"));

    RunResult r = run({"convert", path("bad.json"), path("out.qmkprj")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(), QStringList{path("bad.json") + QStringLiteral(": AppTitle: expected a string")});
    EXPECT_EQ(readWholeFile(path("out.qmkprj")), QByteArray("previous"));

    ASSERT_TRUE(writeWholeFile(path("cut.json"), json.left(json.size() / 2)));
    r = run({"convert", path("cut.json"), path("new.qmkprj")});
    EXPECT_EQ(r.exitCode, 1);
    // A truncated JSON file gives exactly one error line.
    EXPECT_EQ(r.errLines().size(), 1);
    EXPECT_FALSE(QFile::exists(path("new.qmkprj")));
}

TEST_F(CommandLineTest, HelpVersionAndUsage) {
    RunResult r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("Dovetrel 1.0.0.0\nCopyright (C) Velkora\n"));

    r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: quellmaker"))) << r.out.toStdString();
    const QString help = r.out;

    // An unknown option exits with 2 and prints the message followed by the full help text to
    // stderr.
    for (const char* option : {"--bogus", "-x"}) {
        r = run({option});
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err,
                  QStringLiteral("quellmaker: unknown option \"%1\"\n").arg(QLatin1String(option)) + help);
    }

    // Usage errors: a missing path, --title without a value, no command argument, and a conversion
    // whose two ends are not one project file and one JSON file.
    for (const QStringList& args :
         {QStringList{"new"}, QStringList{"new", "a.qmkprj", "--title"}, QStringList{"info"},
          QStringList{"convert", "a.txt", "b.txt"}, QStringList{"convert", "a.json", "b.json"}}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: quellmaker ") + args.first()));
    }
}

} // namespace
