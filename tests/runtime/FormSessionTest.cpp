// Form sessions without windows: two sessions of one project run their lists
// on two threads at once, each in a run of its own (its own connection to its
// own copy of the database), and neither sees the other's records, datasets,
// variables or boxes.
#include "runtime/FormSession.h"

#include "actions/DataCommands.h"
#include "actions/RunContext.h"
#include "actions/ValueCommands.h"
#include "data/engine/DBConnection.h"
#include "data/objects/DatasetBlocks.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

using namespace dovetrel;

namespace {

constexpr int kPasses = 2000;
constexpr int kRows = 7;

// Qt SQL finds its drivers through the application object.
void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "engine_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

TAuAction act(TCommandType command, const QString& p1, const QString& p2 = {}, const QString& p3 = {},
              const QString& p4 = {}, int32_t option = 0) {
    return TAuAction{command, p1, p2, p3, p4, false, option, {}, {}};
}

TAuObject& addObject(TAuObject& parent, TObjectType kind, const QString& name) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    return *parent.appendChild(std::move(object));
}

// A shop form: the customers query, stored as open, counts its moves in
// "Moves"; "Total" adds "Step" on each pass and "Name" takes the current
// customer's name.
void buildProject(TAutoRunProject& project, MessageSink& messages) {
    TFormModel form = InitForm(QStringLiteral("Shop"), false);
    TAuObject& customers = addObject(*form.Root, otDBQuery, QStringLiteral("Customers"));
    auto& query = static_cast<DBQueryBlock&>(*customers.Block);
    query.DatabaseName = QStringLiteral("Shop");
    query.SQL = QStringLiteral("SELECT id, name FROM customers ORDER BY id");
    query.Active = true;
    customers.OnMouseUpActions = {
        act(ctArithmetic, QStringLiteral("Moves"), QStringLiteral("Moves"), QStringLiteral("One"), {}, 1)};
    for (const char* name : {"Moves", "One", "Step", "Total", "Name"})
        addObject(*form.Root, otSimpleText, QLatin1String(name));
    static_cast<SimpleTextBlock&>(*GetAuObjectFromName(*form.Root, QStringLiteral("One"))->Block)
        .IntegerValue = 1;
    auto record = std::make_unique<TFormData>();
    record->FormName = QStringLiteral("Shop");
    ASSERT_TRUE(StoreFormData(*record, form, messages));
    project.Forms.push_back(std::move(record));
    // Each run points its connection at its own copy.
    project.Connections.push_back(
        TDBConnectionData{QStringLiteral("Shop"), QString(), dctString, 15, false, false});
}

void makeDatabase(const QString& file, const QString& prefix) {
    const QString name = QStringLiteral("setup-") + prefix;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)")));
        for (int i = 1; i <= kRows; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO customers VALUES (%1, '%2')")
                                   .arg(i)
                                   .arg(prefix + QString::number(i))));
    }
    QSqlDatabase::removeDatabase(name);
}

SimpleTextBlock& variable(FormSession& session, const char* name) {
    return static_cast<SimpleTextBlock&>(*session.findObject(QLatin1String(name))->Block);
}

// One browser session's worth of work: a run over the shared project with
// its own connection, a session of the form, and passes that add to a
// variable and walk the records. Returns what went wrong, if anything.
QStringList runSession(const TAutoRunProject& project, const QString& file, const QString& prefix, int step,
                       std::latch& started) {
    QStringList faults;
    test::TestHost host;
    test::RecordingSink messages;
    RunContext run(project, host, messages);
    run.openConnections();
    data::DBConnection& shop = *run.connections().front();
    shop.data().DBConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
    if (!shop.DoOpen(data::kMessageBoxes)) faults << QStringLiteral("no connection");
    FormSession session(run);
    if (!session.loadRecord(*project.Forms.front())) faults << QStringLiteral("no form");
    variable(session, "Step").IntegerValue = step;
    const TAuActions pass = {
        act(ctArithmetic, QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("Step"), {}, 1),
        act(ctSetPropertyValue, QStringLiteral("Name"), QStringLiteral("Customers"),
            QStringLiteral("[VariableString]"), QStringLiteral("name")),
    };
    const TAuActions next = {act(ctDataSet, QStringLiteral("Customers"), {}, {}, {}, 5)};
    const TAuActions first = {act(ctDataSet, QStringLiteral("Customers"), {}, {}, {}, 2)};
    started.arrive_and_wait();
    for (int i = 0; i < kPasses && faults.isEmpty(); ++i) {
        session.runList(pass);
        const QString name = prefix + QString::number(i % kRows + 1);
        if (variable(session, "Name").StringValue != name)
            faults << QStringLiteral("pass %1: name %2, not %3")
                          .arg(i)
                          .arg(variable(session, "Name").StringValue, name);
        if (variable(session, "Total").IntegerValue != (i + 1) * step)
            faults << QStringLiteral("pass %1: total %2").arg(i).arg(variable(session, "Total").IntegerValue);
        session.runList(i % kRows == kRows - 1 ? first : next);
    }
    // Opening put the cursor on the first record, and every pass moved it.
    if (variable(session, "Moves").IntegerValue != kPasses + 1)
        faults << QStringLiteral("moves %1").arg(variable(session, "Moves").IntegerValue);
    if (!host.errors.isEmpty()) faults << host.errors;
    faults << messages.messages;
    return faults;
}

TEST(FormSessions, TwoRunsOfOneProjectOnTwoThreadsKeepToThemselves) {
    ensureCoreApp();
    const CommandTable savedTable = commandTable();
    const RoleState savedRole = roleState();
    roleState().DesignerRole = false;
    // The command table is filled before any run starts and only read after.
    registerValueCommands(commandTable());
    registerDataCommands(commandTable());

    QTemporaryDir dir;
    const QString fileA = dir.filePath(QStringLiteral("a.db"));
    const QString fileB = dir.filePath(QStringLiteral("b.db"));
    makeDatabase(fileA, QStringLiteral("Ann"));
    makeDatabase(fileB, QStringLiteral("Bob"));
    TAutoRunProject project;
    buildProject(project, test::stderrMessages());
    const TAutoRunProject& shared = project;

    std::latch started(2);
    QStringList faultsA, faultsB;
    std::thread a([&] { faultsA = runSession(shared, fileA, QStringLiteral("Ann"), 1, started); });
    std::thread b([&] { faultsB = runSession(shared, fileB, QStringLiteral("Bob"), 1000, started); });
    a.join();
    b.join();
    EXPECT_TRUE(faultsA.isEmpty()) << faultsA.join(u'\n').toStdString();
    EXPECT_TRUE(faultsB.isEmpty()) << faultsB.join(u'\n').toStdString();

    commandTable() = savedTable;
    roleState() = savedRole;
}

} // namespace
