// Times the dataset engine on a SQLite table of 1,000,000 rows against the
// sqlite3 command-line program on the same file, in the same run:
//
// first 50 = open the connection and the table, read the first 50 records
//            (sqlite3: SELECT * ... LIMIT 50, process start included)
// last     = Last on the open table and read that record
// scan     = First, then Next over every record reading its fields
//            (sqlite3: SELECT * over the whole table, output discarded)
//
// and the memory the process holds after each step. With a PostgreSQL server
// named by DOVETREL_TEST_PG_URL (password in DOVETREL_TEST_PG_PASSWORD, as
// scripts/test sets them) it also opens a query over 1,000,000 generated
// rows there and reports the time to the first 50 records and the memory
// the open query holds.
#include "data/engine/DBConnection.h"
#include "data/engine/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

constexpr int kRows = 1000000;
constexpr int kRuns = 5;

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

std::unique_ptr<DBConnection> connect(const QString& file, MessageSink& messages) {
    TDBConnectionData d;
    d.DBConnectionName = QStringLiteral("Bench");
    d.DBConnectionType = dctAccess;
    d.DBConnectionString = file;
    auto c = std::make_unique<DBConnection>(d, messages);
    c->DoOpen(kSilent);
    return c;
}

// Opens a query of a million rows on the PostgreSQL server and reads its
// first 50 records; prints the time and the memory taken.
void postgresQuery() {
    const QUrl url(qEnvironmentVariable("DOVETREL_TEST_PG_URL"));
    if (!url.isValid() || url.isEmpty()) {
        std::printf("PostgreSQL query: DOVETREL_TEST_PG_URL not set, skipped\n");
        return;
    }
    TDBConnectionData d;
    d.DBConnectionName = QStringLiteral("BenchPg");
    d.DBConnectionType = dctString;
    d.DBConnectionString = QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                                          "User ID=%4;Password=${DOVETREL_TEST_PG_PASSWORD}")
                               .arg(url.host())
                               .arg(url.port(5432))
                               .arg(url.path().mid(1), url.userName());
    StderrMessageSink messages;
    DBConnection c(d, messages);
    c.DoOpen(kSilent);
    if (!c.connected()) {
        std::printf("PostgreSQL query: no connection, skipped\n");
        return;
    }
    const long beforeKb = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    Dataset ds;
    ds.setConnection(&c);
    ds.setSql(QStringLiteral("SELECT g AS id, 'customer ' || g AS name, g * 0.25 AS amount "
                             "FROM generate_series(1, %1) g")
                  .arg(kRows),
              {});
    if (!ds.open()) {
        std::printf("PostgreSQL query: open failed: %s\n", qPrintable(ds.lastError()));
        return;
    }
    QString text;
    for (int i = 0; i < 50 && !ds.eof(); ++i, ds.next())
        for (int f = 0; f < ds.fieldCount(); ++f)
            text = ds.field(f)->displayText();
    std::printf("PostgreSQL query of %d rows\n", kRows);
    std::printf("  open + first 50 records   %9.2f ms   rows in memory %lld   RSS +%ld KB\n",
                double(t.nsecsElapsed()) / 1e6, qlonglong(ds.rowsInMemory()), statusKb("VmRSS:") - beforeKb);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds for the sqlite3 program to run one statement, output discarded.
double sqlite3Ms(const QString& program, const QString& file, const QString& sql) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {file, sql});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    StderrMessageSink messages;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.db"));
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString create =
        QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, amount REAL, created TEXT);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO big SELECT i, 'customer ' || i, i * 0.25, "
                       "date('2000-01-01', '+' || (i % 9000) || ' days') FROM n;")
            .arg(kRows);
    // Built by the sqlite3 program when there is one, so that this process's
    // memory holds only what the dataset reads.
    if (!sqlite3.isEmpty()) {
        QProcess::execute(sqlite3, {file, create});
    } else {
        QFile(file).open(QIODevice::WriteOnly);
        auto c = connect(file, messages);
        QSqlQuery q(c->database());
        for (const QString& statement : create.split(u';', Qt::SkipEmptyParts))
            q.exec(statement);
    }
    const long baseKb = statusKb("VmRSS:");

    std::vector<double> first, last, scan;
    long afterFirstKb = 0, afterLastKb = 0, afterScanKb = 0;
    qint64 rowsAfterFirst = 0, rowsAfterLast = 0, rowsAfterScan = 0;
    qint64 scanned = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        auto c = connect(file, messages);
        Dataset ds;
        ds.setConnection(c.get());
        ds.setTableName(QStringLiteral("big"));
        if (!ds.open()) {
            std::fprintf(stderr, "open failed: %s\n", qPrintable(ds.lastError()));
            return 1;
        }
        QString text;
        for (int i = 0; i < 50 && !ds.eof(); ++i, ds.next())
            for (int f = 0; f < ds.fieldCount(); ++f)
                text = ds.field(f)->displayText();
        first.push_back(double(t.nsecsElapsed()) / 1e6);
        // Memory is taken in the first run, before any earlier run's rows
        // sit in the allocator.
        if (run == 0) afterFirstKb = statusKb("VmRSS:");
        rowsAfterFirst = ds.rowsInMemory();

        t.restart();
        ds.last();
        for (int f = 0; f < ds.fieldCount(); ++f)
            text = ds.field(f)->displayText();
        last.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run == 0) afterLastKb = statusKb("VmRSS:");
        rowsAfterLast = ds.rowsInMemory();

        t.restart();
        scanned = 0;
        Field* id = ds.field(0);
        Field* name = ds.field(1);
        Field* amount = ds.field(2);
        double sum = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            sum += double(id->asLargeInt()) + amount->asFloat();
            text = name->asString();
            ++scanned;
        }
        scan.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run == 0) afterScanKb = statusKb("VmRSS:");
        rowsAfterScan = ds.rowsInMemory();
        if (sum <= 0 || text.isEmpty()) return 1;
    }

    std::vector<double> cliFirst, cliScan;
    if (!sqlite3.isEmpty())
        for (int run = 0; run < kRuns; ++run) {
            cliFirst.push_back(sqlite3Ms(sqlite3, file, QStringLiteral("SELECT * FROM big LIMIT 50")));
            cliScan.push_back(sqlite3Ms(sqlite3, file, QStringLiteral("SELECT * FROM big")));
        }

    std::printf("SQLite table of %d rows, median of %d runs\n", kRows, kRuns);
    std::printf("  open + first 50 records   %9.2f ms   rows in memory %lld   RSS +%ld KB\n", median(first),
                qlonglong(rowsAfterFirst), afterFirstKb - baseKb);
    std::printf("  Last                      %9.2f ms   rows in memory %lld   RSS +%ld KB\n", median(last),
                qlonglong(rowsAfterLast), afterLastKb - baseKb);
    std::printf("  scan with Next (%lld)  %9.2f ms   rows in memory %lld   RSS +%ld KB\n", qlonglong(scanned),
                median(scan), qlonglong(rowsAfterScan), afterScanKb - baseKb);
    if (sqlite3.isEmpty()) {
        std::printf("  sqlite3 program not found: no comparison\n");
    } else {
        std::printf("  sqlite3 LIMIT 50          %9.2f ms   ratio %.2f (target <= 2)\n", median(cliFirst),
                    median(first) / median(cliFirst));
        std::printf("  sqlite3 full scan         %9.2f ms   ratio %.2f (target <= 3)\n", median(cliScan),
                    median(scan) / median(cliScan));
    }
    std::printf("  peak RSS of the process   %ld KB\n", statusKb("VmHWM:"));
    postgresQuery();
    return 0;
}
