// Times the report engine writing a 10,000-row detail report (5 columns, a
// page header and a page footer with page numbers) to PDF, against a plain
// program that reads the same rows with QSqlQuery and draws the same
// strings at the same places with QPdfWriter, in the same run. Prints pages
// per second of both, their ratio, and the memory: the process's peak and
// what each run added, for 2,000 and for 10,000 rows (flat when the two
// additions are alike).
#include "actions/ActionHost.h"
#include "actions/RunContext.h"
#include "data/objects/DatasetBlocks.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "reports/export/ReportExport.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportTextBlocks.h"
#include "runtime/FormSession.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

// Holds both the number of rows put into the table and the row count of the main runs. kSmallRows
// is the second, smaller run that shows whether a run's added memory grows with the rows.
constexpr int kRows = 10000;
constexpr int kSmallRows = 2000;
constexpr int kColumns = 5;
// At 96 pixels per inch this is about 37.8. The plain run sets zero page margins and adds it by
// hand to every position.
constexpr double kMargin = 10 / 25.4 * 96; // 10 mm in report pixels
// Band heights in pixels. makeForm uses them for the report's bands and plainRun uses them to step
// y, so both layouts have the same vertical sizes.
constexpr int kHeader = 30, kFooter = 30, kRow = 20;

// Finds the first line of /proc/self/status that starts with `field`, then skips the field and one
// character. It trims the rest and reads the first word as a number, so "VmRSS:\t  12345 kB" gives
// 12345. Returns -1 if the file cannot be opened or no line matches.
long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// Lets the engine run with no user interface. Message boxes print their text to stderr and answer
// with the caller's default. Errors also go to stderr.
class QuietHost final : public ActionHost {
  public:
    MessageAnswer messageBox(const QString&, const QString& text, MessageIcon, MessageButtons,
                             MessageAnswer defaultAnswer) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return defaultAnswer;
    }
    void showError(const QString& message) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    }
};

// Creates an object of `kind` with a fresh block of that kind, initialised under `name` and placed
// at `bounds`. It hands the object to `parent` and returns the child that the parent now holds, so
// callers can fill its block's fields afterwards.
TAuObject& add(TAuObject& parent, TObjectType kind, const QString& name, QRect bounds) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    object->Left = bounds.x();
    object->Top = bounds.y();
    object->Width = bounds.width();
    object->Height = bounds.height();
    return *parent.appendChild(std::move(object));
}

// Every band starts at 0,0 and is 700 wide, and only its height varies. The cast relies on
// otRepBand objects carrying a RepBandBlock.
TAuObject& band(TAuObject& report, const QString& name, uint8_t type, int height) {
    TAuObject& b = add(report, otRepBand, name, {0, 0, 700, height});
    static_cast<RepBandBlock&>(*b.Block).BandType = type;
    return b;
}

// Uses its own named connection, "setup", which is removed at the end, so the name is free for
// later runs. Row i gets id i, "City" i % 97, qty i % 13 and price i * 0.25. For example, row 10
// gives "City 10", 10 and 2.5.
void makeDatabase(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, city TEXT, qty INTEGER, price REAL)"));
    // One transaction around all the inserts commits them together instead of once per statement.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kRows; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Item number %1").arg(i));
        q.addBindValue(QStringLiteral("City %1").arg(i % 97));
        q.addBindValue(i % 13);
        q.addBindValue(i * 0.25);
        q.exec();
    }
    db.commit();
    db.close();
    // Drops this handle to the connection before removeDatabase removes the named connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

// Column layout shared by the report's DBText objects and the plain run. Each left plus width
// leaves 4 px before the next column: 2 + 76 = 78, then 82.
const char* kFields[kColumns] = {"id", "name", "city", "qty", "price"};
const int kLefts[kColumns] = {2, 82, 262, 402, 482};
const int kWidths[kColumns] = {76, 176, 136, 76, 96};

// Builds, in memory, a form with a query "Items" on connection "Bench" using `sql`. It also adds a
// report bound to that query with a page header (title and page number), a detail band with one
// DBText per column, and a page footer with a page number. StoreFormData then encodes the model
// into a record named "Bench" for the project.
std::unique_ptr<TFormData> makeForm(const QString& sql) {
    TFormModel form = InitForm(QStringLiteral("Bench"), false);
    TAuObject& items = add(*form.Root, otDBQuery, QStringLiteral("Items"), {});
    static_cast<DBQueryBlock&>(*items.Block).DatabaseName = QStringLiteral("Bench");
    static_cast<DBQueryBlock&>(*items.Block).SQL = sql;
    TAuObject& report = add(*form.Root, otReport, QStringLiteral("Report1"), {0, 0, 700, 500});
    static_cast<ReportBlock&>(*report.Block).DataSetName = QStringLiteral("Items");
    TAuObject& header = band(report, QStringLiteral("Header"), ReportBandType::rbPageHeader, kHeader);
    // Band-relative places that plainRun draws at kMargin + 2, kMargin + 5 and so on.
    auto& title = static_cast<RepLabelBlock&>(*add(header, otRepLabel, "Title", {2, 5, 300, 17}).Block);
    title.Caption = QStringLiteral("Items report");
    title.Transparent = true;
    auto& headerPage =
        static_cast<RepSysDataBlock&>(*add(header, otRepSysData, "HeaderPage", {500, 5, 100, 17}).Block);
    // The plain run draws "Page %1" at the matching place in the header and the footer.
    headerPage.Data = ReportSystemData::qrsPageNumber;
    headerPage.Text = QStringLiteral("Page ");
    headerPage.Transparent = true;
    TAuObject& detail = band(report, QStringLiteral("Detail"), ReportBandType::rbDetail, kRow);
    for (int c = 0; c < kColumns; ++c) {
        auto& text = static_cast<RepDBTextBlock&>(
            *add(detail, otRepDBText, QStringLiteral("F%1").arg(c), {kLefts[c], 2, kWidths[c], 17}).Block);
        text.DataSetName = QStringLiteral("Items");
        text.DataField = QLatin1String(kFields[c]);
        text.Transparent = true;
    }
    TAuObject& footer = band(report, QStringLiteral("Footer"), ReportBandType::rbPageFooter, kFooter);
    auto& footerPage =
        static_cast<RepSysDataBlock&>(*add(footer, otRepSysData, "FooterPage", {300, 5, 100, 17}).Block);
    footerPage.Data = ReportSystemData::qrsPageNumber;
    footerPage.Text = QStringLiteral("Page ");
    footerPage.Transparent = true;
    auto record = std::make_unique<TFormData>();
    record->FormName = QStringLiteral("Bench");
    StderrMessageSink sink;
    StoreFormData(*record, form, sink);
    return record;
}

// addedKb is the change in resident memory across a run and can be negative if memory is given
// back.
struct Result {
    int pages = 0;
    double seconds = 0;
    long addedKb = 0;
};

// The SQL keeps ids up to `rows`. The project, session, connection and loaded form are all set up
// before the clock starts, so the time covers only building the report job and the PDF export.
Result engineRun(const QString& dbFile, const QString& pdf, int rows) {
    const long before = statusKb("VmRSS:");
    TAutoRunProject project;
    project.Connections.push_back(TDBConnectionData{QStringLiteral("Bench"),
                                                    QStringLiteral("Provider=SQLite;Data Source=") + dbFile,
                                                    dctString, 15, false, true});
    project.Forms.push_back(makeForm(
        QStringLiteral("SELECT id, name, city, qty, price FROM items WHERE id <= %1 ORDER BY id").arg(rows)));
    QuietHost host;
    StderrMessageSink sink;
    RunContext run(project, host, sink);
    FormSession session(run);
    run.openConnections();
    session.loadRecord(*project.Forms.front());
    const auto start = Clock::now();
    ReportJob job(session, *session.findObject(QStringLiteral("Report1")));
    int pages = 0;
    QString error;
    // Counted through a text export of the same layout would double the work;
    // the PDF's page count is the layout's.
    if (!ExportReport(job, ReportOutput::PDF, pdf, error))
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
    // The clock stops here, so the second pass that counts pages does not add to the time.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ReportJob counter(session, *session.findObject(QStringLiteral("Report1")));
    // The callback takes each page and returns true. run's return value is taken as the page
    // count.
    pages = counter.run([](ReportPage&&) { return true; });
    // Measured after both passes and while the session is still alive.
    return {pages, seconds, statusKb("VmRSS:") - before};
}

// The same strings at the same places, straight from QSqlQuery.
Result plainRun(const QString& dbFile, const QString& pdf, int rows) {
    // Unlike engineRun, the time here includes opening the connection.
    const long before = statusKb("VmRSS:");
    const auto start = Clock::now();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
    db.setDatabaseName(dbFile);
    db.open();
    int pages = 0;
    {
        QSqlQuery q(db);
        // A forward-only query lets the driver avoid caching rows for moving back.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT id, name, city, qty, price FROM items WHERE id <= %1 ORDER BY id")
                   .arg(rows));
        QPdfWriter writer(pdf);
        // With 96 per inch and no page margins, painter units are the same pixels as the report
        // layout, and kMargin is added explicitly.
        writer.setResolution(96);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&writer);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        p.setFont(font);
        // A4 is about 1122.5 px high, so limit is about 1122.5 - 37.8 - 30 = 1054.7.
        const double pageHeight = 297 / 25.4 * 96;
        const double limit = pageHeight - kMargin - kFooter;
        double y = 0;
        // Counts the page first, so the header shows a 1-based number. It then puts y just below
        // the header, at about 67.8.
        auto startPage = [&] {
            ++pages;
            p.drawText(QRectF(kMargin + 2, kMargin + 5, 300, 17), Qt::AlignLeft,
                       QStringLiteral("Items report"));
            p.drawText(QRectF(kMargin + 500, kMargin + 5, 100, 17), Qt::AlignLeft,
                       QStringLiteral("Page %1").arg(pages));
            y = kMargin + kHeader;
        };
        // Called before each newPage and once after the loop, so the last page also gets its
        // footer.
        auto endPage = [&] {
            p.drawText(QRectF(kMargin + 300, pageHeight - kMargin - kFooter + 5, 100, 17), Qt::AlignLeft,
                       QStringLiteral("Page %1").arg(pages));
        };
        // Starting a page before reading any row gives one page even when the query yields
        // nothing.
        startPage();
        while (q.next()) {
            // Breaks when the next row's bottom would pass limit. Rows start at y = 67.8 + 20k, so
            // k = 0 to 48 fit: 49 rows per page. 10,000 rows then need 204 full pages plus one
            // page of 4 rows, 205 in all.
            if (y + kRow > limit) {
                endPage();
                writer.newPage();
                startPage();
            }
            for (int c = 0; c < kColumns; ++c)
                p.drawText(QRectF(kMargin + kLefts[c], y + 2, kWidths[c], 17), Qt::AlignLeft,
                           q.value(c).toString());
            y += kRow;
        }
        endPage();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {pages, seconds, statusKb("VmRSS:") - before};
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already set, so the benchmark runs without a
    // display. QGuiApplication is still needed for fonts and QPdfWriter.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The database and every PDF live in this directory, which is removed when it goes out of
    // scope.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    makeDatabase(db);
    // A first small run of each warms the font caches.
    plainRun(db, dir.filePath(QStringLiteral("warm-plain.pdf")), 100);
    engineRun(db, dir.filePath(QStringLiteral("warm.pdf")), 100);

    // All plain runs come before the engine runs. VmHWM never falls, so enginePeak includes the
    // plain runs and is at least plainPeak.
    const Result plainSmall = plainRun(db, dir.filePath(QStringLiteral("plain-small.pdf")), kSmallRows);
    const Result plain = plainRun(db, dir.filePath(QStringLiteral("plain.pdf")), kRows);
    const long plainPeak = statusKb("VmHWM:");
    // Comparing addedKb at 2,000 and 10,000 rows shows whether memory grows with the rows.
    const Result engineSmall = engineRun(db, dir.filePath(QStringLiteral("engine-small.pdf")), kSmallRows);
    const Result engine = engineRun(db, dir.filePath(QStringLiteral("engine.pdf")), kRows);
    const long enginePeak = statusKb("VmHWM:");

    std::printf("report to PDF, %d rows, %d columns, A4\n", kRows, kColumns);
    std::printf("  plain QPdfWriter : %4d pages in %.3f s = %8.1f pages/s\n", plain.pages, plain.seconds,
                plain.pages / plain.seconds);
    std::printf("  report engine    : %4d pages in %.3f s = %8.1f pages/s\n", engine.pages, engine.seconds,
                engine.pages / engine.seconds);
    // Above 1 means the engine took longer. For example, 0.5 s against 0.3 s gives 1.67x.
    std::printf("  ratio engine/plain time: %.2fx (target within 2x)\n", engine.seconds / plain.seconds);
    std::printf("memory (RSS added by a run; peak of the process)\n");
    std::printf("  plain  : %d rows +%ld KB, %d rows +%ld KB; peak %ld KB\n", kSmallRows, plainSmall.addedKb,
                kRows, plain.addedKb, plainPeak);
    std::printf("  engine : %d rows +%ld KB, %d rows +%ld KB; peak %ld KB\n", kSmallRows, engineSmall.addedKb,
                kRows, engine.addedKb, enginePeak);
    return 0;
}
