// The band engine, its exports, the report commands and the preview window,
// on a form session over a real SQLite database. Exports are read back with
// real readers: pdftotext, Python's zipfile for the spreadsheet.
#include "actions/Dispatcher.h"
#include "actions/RunContext.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DatasetBlocks.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "reports/engine/ReportCommands.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportPainter.h"
#include "reports/export/ReportExport.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportGraphicBlocks.h"
#include "reports/objects/ReportTextBlocks.h"
#include "reports/preview/ReportPreviewWindow.h"
#include "reports/preview/ReportPrinting.h"
#include "runtime/FormSession.h"
#include "support/GuiApp.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Rows in the numbers table, enough to span several pages.
constexpr int kRows = 300;

// Appends a child whose block has been through initNew with the object's name, placed at bounds.
TAuObject& add(TAuObject& parent, TObjectType kind, const QString& name, QRect bounds = {}) {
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

// Casts the object's block to the requested type without checking its kind; the caller must name
// the right block type.
template <class Block> Block& blockOf(TAuObject& o) {
    return static_cast<Block&>(*o.Block);
}

// Bands are 700 wide at the origin and differ only in height; the engine gives each printed band
// its own rectangle on the page.
TAuObject& band(TAuObject& report, const QString& name, uint8_t type, int height) {
    TAuObject& b = add(report, otRepBand, name, {0, 0, 700, height});
    blockOf<RepBandBlock>(b).BandType = type;
    return b;
}

// A report bound to a dataset by name, with a title made from its own name.
TAuObject& report(TAuObject& root, const QString& name, const QString& dataset) {
    TAuObject& r = add(root, otReport, name, {0, 0, 700, 500});
    blockOf<ReportBlock>(r).DataSetName = dataset;
    blockOf<ReportBlock>(r).ReportTitle = name + QStringLiteral(" title");
    return r;
}

// The labels, DB texts and sums these helpers make are all transparent.
TAuObject& label(TAuObject& band, const QString& name, const QString& caption, QRect bounds) {
    TAuObject& l = add(band, otRepLabel, name, bounds);
    blockOf<RepLabelBlock>(l).Caption = caption;
    blockOf<RepLabelBlock>(l).Transparent = true;
    return l;
}

TAuObject& dbText(TAuObject& band, const QString& name, const QString& dataset, const QString& field,
                  QRect bounds) {
    TAuObject& t = add(band, otRepDBText, name, bounds);
    auto& b = blockOf<RepDBTextBlock>(t);
    b.DataSetName = dataset;
    b.DataField = field;
    b.Transparent = true;
    return t;
}

// Sets only the dataset and field. Binding builds the SUM expression from them, as the first
// engine test checks.
TAuObject& sum(TAuObject& band, const QString& name, const QString& dataset, const QString& field,
               QRect bounds) {
    TAuObject& e = add(band, otRepExpr, name, bounds);
    blockOf<RepExprBlock>(e).DataSetName = dataset;
    blockOf<RepExprBlock>(e).DataFieldName = field;
    blockOf<RepExprBlock>(e).Transparent = true;
    return e;
}

// Runs pdftotext with layout kept, sending the text to standard output, and waits up to 30
// seconds. If the tool fails, the result is empty and the callers' contains checks fail.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every item of a band, in reading order.
QStringList bandTexts(const ReportPage& page, size_t band) {
    QStringList out;
    for (const PageItem& item : page.items)
        if (item.band == int(band) && item.kind == PageItemKind::Text) out << item.text;
    return out;
}

// Builds three tables in a temporary SQLite file: three customers, their order lines, and kRows
// numbered rows. The form has a dataset for each list, with Lines following the current customer,
// and four reports: Table over Numbers with page header, detail, page footer and summary; Invoice
// with a customer detail and a sub-detail of lines; NoDetail with only a title; and Looks, in
// pixel units, for painting.
class ReportEngine : public test::WithGuiApp, public ::testing::Test {
  protected:
    void SetUp() override {
        const QString file = dir.filePath(QStringLiteral("shop.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
            ASSERT_TRUE(q.exec("INSERT INTO customers VALUES (1, 'Alice'), (2, 'Bob'), (3, 'Carol')"));
            ASSERT_TRUE(q.exec("CREATE TABLE lines (id INTEGER PRIMARY KEY, customer_id INTEGER, item TEXT, "
                               "amount REAL)"));
            ASSERT_TRUE(
                q.exec("INSERT INTO lines VALUES (1, 1, 'pen', 2.5), (2, 3, 'pad', 4), (3, 1, 'ink', 7)"));
            ASSERT_TRUE(q.exec("CREATE TABLE numbers (n INTEGER PRIMARY KEY, label TEXT)"));
            // All numbered rows are inserted inside one transaction and committed together,
            // reusing one statement text.
            db.transaction();
            for (int n = 1; n <= kRows; ++n) {
                q.prepare("INSERT INTO numbers VALUES (?, ?)");
                q.addBindValue(n);
                // Row 7 holds a comma and quotes, which the CSV test expects to be quoted.
                q.addBindValue(n == 7 ? QStringLiteral("seven, \"7\"") : QStringLiteral("row %1").arg(n));
                ASSERT_TRUE(q.exec());
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        project.Connections.push_back(TDBConnectionData{QStringLiteral("Shop"),
                                                        QStringLiteral("Provider=SQLite;Data Source=") + file,
                                                        dctString, 15, false, true});

        TFormModel form = InitForm(QStringLiteral("Reports"), false);
        TAuObject& root = *form.Root;
        TAuObject& customers = add(root, otDBQuery, QStringLiteral("Customers"));
        blockOf<DBQueryBlock>(customers).DatabaseName = QStringLiteral("Shop");
        blockOf<DBQueryBlock>(customers).SQL = QStringLiteral("SELECT id, name FROM customers ORDER BY id");
        TAuObject& lines = add(root, otDBTable, QStringLiteral("Lines"));
        auto& linesBlock = blockOf<DBTableBlock>(lines);
        linesBlock.DatabaseName = QStringLiteral("Shop");
        linesBlock.TableName = QStringLiteral("lines");
        // Lines follow the current customer: their customer_id is matched to the customer's id.
        // The sub-detail output depends on this.
        linesBlock.MasterSource = QStringLiteral("Customers");
        linesBlock.MasterFields = QStringLiteral("id");
        linesBlock.IndexFieldNames = QStringLiteral("customer_id");
        TAuObject& numbers = add(root, otDBQuery, QStringLiteral("Numbers"));
        blockOf<DBQueryBlock>(numbers).DatabaseName = QStringLiteral("Shop");
        blockOf<DBQueryBlock>(numbers).SQL = QStringLiteral("SELECT n, label FROM numbers ORDER BY n");

        // A table of a few hundred rows: header, detail, footer with page numbers, summary.
        TAuObject& table = report(root, QStringLiteral("Table"), QStringLiteral("Numbers"));
        label(band(table, "Header", ReportBandType::rbPageHeader, 30), "HeaderLabel", "Numbers list",
              {2, 5, 200, 17});
        TAuObject& detail = band(table, "Detail", ReportBandType::rbDetail, 20);
        dbText(detail, "N", "Numbers", "n", {2, 2, 60, 17});
        dbText(detail, "Label", "Numbers", "label", {70, 2, 200, 17});
        TAuObject& footer = band(table, "Footer", ReportBandType::rbPageFooter, 30);
        TAuObject& page = add(footer, otRepSysData, "PageNo", {300, 5, 100, 17});
        blockOf<RepSysDataBlock>(page).Data = ReportSystemData::qrsPageNumber;
        blockOf<RepSysDataBlock>(page).Text = QStringLiteral("Page ");
        sum(band(table, "Summary", ReportBandType::rbSummary, 20), "Total", "Numbers", "n", {2, 2, 100, 17});

        // Customers with their order lines in a sub-detail band.
        TAuObject& invoice = report(root, QStringLiteral("Invoice"), QStringLiteral("Customers"));
        dbText(band(invoice, "CustomerBand", ReportBandType::rbDetail, 20), "Name", "Customers", "name",
               {2, 2, 100, 17});
        TAuObject& sub = add(invoice, otRepSubDetailBand, "LinesBand", {0, 0, 700, 20});
        blockOf<RepSubDetailBandBlock>(sub).DataSetName = QStringLiteral("Lines");
        dbText(sub, "Item", "Lines", "item", {20, 2, 100, 17});
        TAuObject& amount = dbText(sub, "Amount", "Lines", "amount", {130, 2, 80, 17});
        blockOf<RepDBTextBlock>(amount).Mask = QStringLiteral("0.00");
        TAuObject& total = sum(band(invoice, "InvoiceSummary", ReportBandType::rbSummary, 20), "InvoiceTotal",
                               "Lines", "amount", {2, 2, 100, 17});
        blockOf<RepExprBlock>(total).Mask = QStringLiteral("0.00");

        // A dataset name without a detail band; an expression naming no dataset.
        TAuObject& noDetail = report(root, QStringLiteral("NoDetail"), QStringLiteral("Numbers"));
        TAuObject& title = band(noDetail, "Title", ReportBandType::rbTitle, 40);
        label(title, "Hello", "Hello", {2, 2, 100, 17});
        sum(title, "Orphan", "Nothing", "n", {2, 20, 100, 17});

        // Looks: a filled shape, a framed label, a right-aligned label.
        TAuObject& looks = report(root, QStringLiteral("Looks"), QString());
        auto& looksPage = blockOf<ReportBlock>(looks);
        // Pixel units and 20-pixel margins put the painted page origin at (20, 20), which the
        // paint tests add to every position.
        looksPage.Units = ReportUnits::Pixels;
        for (TExtended* margin :
             {&looksPage.LeftMargin, &looksPage.TopMargin, &looksPage.RightMargin, &looksPage.BottomMargin})
            *margin = TExtended::fromDouble(20);
        TAuObject& looksBand = band(looks, "LooksTitle", ReportBandType::rbTitle, 200);
        TAuObject& shape = add(looksBand, otRepShape, "Box", {10, 10, 100, 50});
        blockOf<RepShapeBlock>(shape).BrushColor = 0x0000FF; // red
        blockOf<RepShapeBlock>(shape).PenColor = clBlack;
        TAuObject& framed = label(looksBand, "Framed", "", {10, 100, 200, 30});
        blockOf<RepLabelBlock>(framed).Frame.DrawBottom = true;
        blockOf<RepLabelBlock>(framed).Frame.Width = 2;
        TAuObject& right = label(looksBand, "Right", "WWWW", {300, 100, 300, 30});
        blockOf<RepLabelBlock>(right).Alignment = ReportAlignment::taRightJustify;
        blockOf<RepLabelBlock>(right).Font.Size = 14;

        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Reports");
        ASSERT_TRUE(StoreFormData(*record, form, sink));
        project.Forms.push_back(std::move(record));
        run.openConnections();
        ASSERT_TRUE(session.loadRecord(*project.Forms.front()));
        // Page numbers, dates and times print what the clock said when the report began.
    }

    TAuObject& object(const char* path) { return *session.findObject(QLatin1String(path)); }

    // Runs a job for the named report and collects every page passed to the callback, which
    // returns true each time.
    std::vector<ReportPage> pages(const char* name) {
        ReportJob job(session, object(name));
        std::vector<ReportPage> out;
        job.run([&](ReportPage&& p) {
            out.push_back(std::move(p));
            return true;
        });
        return out;
    }

    // Rows of the table report that fit a page: the printable height of A4
    // with 10 mm margins, less the 30-pixel header and footer, in 20-pixel rows.
    static int rowsPerPage() { return int(((297.0 - 20) / 25.4 * 96 - 30 - 30) / 20); }

    // Declared first so the database file outlives the session and run context destroyed before
    // it.
    QTemporaryDir dir;
    TAutoRunProject project;
    test::TestHost host;
    test::ScriptedSink sink;
    RunContext run{project, host, sink};
    FormSession session{run};
};

// ReportDataset gives a dataset only when the report has a detail band. Binding turns the dataset
// and field into SUM(Numbers.n), and an expression whose dataset object does not exist keeps its
// text.
TEST_F(ReportEngine, DatasetsBindOnlyThroughADetailBandAndExpressionsOnlyToDatasets) {
    EXPECT_EQ(ReportDataset(session, object("NoDetail")), nullptr);
    ASSERT_NE(ReportDataset(session, object("Table")), nullptr);
    EXPECT_EQ(ReportDataset(session, object("Table"))->name(), QStringLiteral("Numbers"));
    EXPECT_EQ(blockOf<RepExprBlock>(object("Table.Summary.Total")).Expression,
              QStringLiteral("SUM(Numbers.n)"));
    // An expression naming no dataset object keeps what it had, read or new.
    auto& orphan = blockOf<RepExprBlock>(object("NoDetail.Title.Orphan"));
    EXPECT_TRUE(orphan.Expression.isEmpty());
    orphan.Expression = QStringLiteral("SUM()");
    BindReportExpressions(session, object("NoDetail"));
    EXPECT_EQ(orphan.Expression, QStringLiteral("SUM()"));

    // Without a detail band the report prints its title once and no records.
    const std::vector<ReportPage> out = pages("NoDetail");
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].bands.size(), 1u);
    // The title's two items are the Hello label and the orphan sum, which prints an empty string.
    EXPECT_EQ(bandTexts(out[0], 0), QStringList({"Hello", ""}));
}

TEST_F(ReportEngine, PagesBreakAndNumberOverAFewHundredRows) {
    const int perPage = rowsPerPage();
    // Division rounding up: 300 rows at 49 a page give 7 pages.
    const int expectedPages = (kRows + perPage - 1) / perPage;
    const std::vector<ReportPage> out = pages("Table");
    ASSERT_EQ(int(out.size()), expectedPages);
    qint64 next = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        const ReportPage& page = out[i];
        EXPECT_EQ(page.number, int(i) + 1);
        EXPECT_EQ(page.bands.front().type, ReportBandType::rbPageHeader);
        EXPECT_EQ(page.bands.back().type, ReportBandType::rbPageFooter);
        EXPECT_EQ(bandTexts(page, page.bands.size() - 1), QStringList{QStringLiteral("Page %1").arg(i + 1)});
        int details = 0;
        for (size_t b = 0; b < page.bands.size(); ++b) {
            const PageBand& band = page.bands[b];
            if (band.type != ReportBandType::rbDetail) continue;
            // Detail bands carry consecutive record numbers from 1 across page breaks, and each
            // prints its number first.
            EXPECT_EQ(band.record, next);
            EXPECT_EQ(bandTexts(page, b).front(), QString::number(next));
            // A detail band may reach down to the 10 mm bottom margin less the 30-pixel footer,
            // with 0.01 allowed for rounding.
            EXPECT_LE(band.rect.bottom(), page.size.height() - 10 / 25.4 * 96 - 30 + 0.01);
            ++next;
            ++details;
        }
        // Only full pages must hold exactly perPage rows; the last page holds the rest, 6 for 300
        // rows.
        if (i + 1 < out.size()) {
            EXPECT_EQ(details, perPage) << "page " << i + 1;
        }
    }
    EXPECT_EQ(next, kRows + 1);
    // The summary closes the last page with the sum of all rows.
    const ReportPage& last = out.back();
    EXPECT_EQ(last.bands[last.bands.size() - 2].type, ReportBandType::rbSummary);
    // The summary is the band before the footer, and 1 + ... + 300 = 300 * 301 / 2 = 45150.
    EXPECT_EQ(bandTexts(last, last.bands.size() - 2), QStringList{QString::number(kRows * (kRows + 1) / 2)});
}

// Each printed band is listed as its band type, a colon and its texts joined by |. Alice has two
// lines, Bob none and Carol one. The summary adds all amounts, 2.5 + 7 + 4, giving 13.50 under the
// 0.00 mask.
TEST_F(ReportEngine, SubDetailPrintsEachMastersLines) {
    const std::vector<ReportPage> out = pages("Invoice");
    ASSERT_EQ(out.size(), 1u);
    QStringList printed;
    for (size_t b = 0; b < out[0].bands.size(); ++b)
        printed << QString::number(out[0].bands[b].type) + QLatin1Char(':') +
                       bandTexts(out[0], b).join(QLatin1Char('|'));
    EXPECT_EQ(printed, QStringList({"2:Alice", "7:pen|2.50", "7:ink|7.00", "2:Bob", "2:Carol", "7:pad|4.00",
                                    "4:13.50"}));
}

// With two columns 10 mm apart, a page holds twice the rows, filling the first column before the
// second.
TEST_F(ReportEngine, ColumnsFillDownThenAcross) {
    auto& block = blockOf<ReportBlock>(object("Table"));
    block.Columns = 2;
    block.ColumnSpace = TExtended::fromDouble(10); // millimetres
    const std::vector<ReportPage> out = pages("Table");
    const int perColumn = rowsPerPage();
    // 300 rows at 2 * 49 = 98 a page need 4 pages.
    ASSERT_EQ(int(out.size()), (kRows + 2 * perColumn - 1) / (2 * perColumn));
    const double left = 10 / 25.4 * 96;
    // The 190 mm printable width less the 10 mm gap, halved: (718.1 - 37.8) / 2 is about 340.2
    // pixels per column.
    const double width = (190 / 25.4 * 96 - 10 / 25.4 * 96) / 2;
    int index = 0;
    for (const PageBand& band : out[0].bands) {
        if (band.type != ReportBandType::rbDetail) continue;
        // The first perColumn detail bands sit at the left margin; the rest start one column width
        // plus the gap further right.
        const double expected = index < perColumn ? left : left + width + 10 / 25.4 * 96;
        EXPECT_NEAR(band.rect.left(), expected, 0.01) << "record " << band.record;
        EXPECT_NEAR(band.rect.width(), width, 0.01);
        ++index;
    }
    EXPECT_EQ(index, 2 * perColumn);
}

// With ForceNewPage the summary gets a page holding only header, summary and footer. When the
// query then selects no rows, the job yields no page without PrintIfEmpty, and with it one page of
// three bands.
TEST_F(ReportEngine, ForceNewPageAndMissingDatasetRowsWithoutPrintIfEmpty) {
    blockOf<RepBandBlock>(object("Table.Summary")).ForceNewPage = true;
    const std::vector<ReportPage> out = pages("Table");
    ASSERT_FALSE(out.empty());
    // The summary starts a page of its own, after the page header.
    EXPECT_EQ(out.back().bands.size(), 3u);
    EXPECT_EQ(out.back().bands[1].type, ReportBandType::rbSummary);

    auto& numbers = blockOf<DBQueryBlock>(object("Numbers"));
    numbers.SQL = QStringLiteral("SELECT n, label FROM numbers WHERE n < 0");
    data::DatasetObject* dataset = data::datasetObjectOf(object("Numbers"));
    data::DoActive(*dataset, false, data::kSilent);
    ASSERT_FALSE(dataset->dataset().active());
    blockOf<ReportBlock>(object("Table")).PrintIfEmpty = false;
    EXPECT_TRUE(pages("Table").empty());
    blockOf<ReportBlock>(object("Table")).PrintIfEmpty = true;
    // Without records the summary follows the page header: nothing printed yet, no page to break.
    const std::vector<ReportPage> empty = pages("Table");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].bands.size(), 3u);
}

// pdftotext ends each page with a form feed, so the count of \f equals the page count.
TEST_F(ReportEngine, PdfExportKeepsSearchableText) {
    const QString file = dir.filePath(QStringLiteral("table.pdf"));
    ReportJob job(session, object("Table"));
    QString error;
    ASSERT_TRUE(ExportReport(job, ReportOutput::PDF, file, error)) << error.toStdString();
    const QString text = pdfText(file);
    const int lastPage = (kRows + rowsPerPage() - 1) / rowsPerPage();
    EXPECT_TRUE(text.contains(QStringLiteral("Numbers list")));
    EXPECT_TRUE(text.contains(QStringLiteral("row 299")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(lastPage)));
    EXPECT_EQ(text.count(QLatin1Char('\f')), lastPage);
}

// Each detail record becomes one CRLF-ended line; splitting on \n leaves \r at each line's end and
// an empty piece after the last one.
TEST_F(ReportEngine, CsvHasOneQuotedLinePerDetailRecord) {
    const QString file = dir.filePath(QStringLiteral("table.csv"));
    ReportJob job(session, object("Table"));
    QString error;
    ASSERT_TRUE(ExportReport(job, ReportOutput::CSV, file, error));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = in.readAll().split('\n');
    ASSERT_EQ(lines.size(), kRows + 1); // the last line end leaves an empty piece
    EXPECT_EQ(lines[0], "1,row 1\r");
    // Row 7's comma and quotes make the field quoted, with each inner quote doubled.
    EXPECT_EQ(lines[6], "7,\"seven, \"\"7\"\"\"\r");
    EXPECT_EQ(lines[kRows - 1], "300,row 300\r");
}

// The Python script prints the text and value cells of each sheet row joined by |. Amounts appear
// as the numbers 2.5 and 7, not as the masked 2.50 and 7.00.
TEST_F(ReportEngine, SpreadsheetIsAnXlsxWithNumbersAsNumbers) {
    // A typed .xls name becomes .xlsx.
    const QString asked = dir.filePath(QStringLiteral("invoice.xls"));
    const QString file = ReportOutputFileName(ReportOutput::Spreadsheet, asked);
    EXPECT_EQ(file, asked + QLatin1Char('x'));
    ReportJob job(session, object("Invoice"));
    QString error;
    ASSERT_TRUE(ExportReport(job, ReportOutput::Spreadsheet, file, error)) << error.toStdString();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,zipfile,re\n"
                                 "x=zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                                 "for r in re.findall(r'<row[^>]*>(.*?)</row>',x):\n"
                                 "  print('|'.join(re.findall(r'<(?:t|v)[^>]*>([^<]*)</(?:t|v)>',r)))"),
                  file});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"Alice", "pen|2.5", "ink|7", "Bob", "Carol", "pad|4", "13.5"}));
}

// The one job is exported three times: as text, where the first line is the first customer and the
// second holds the first item with its masked amount; as RTF on A4 paper; and as SVG, which
// carries the customer names.
TEST_F(ReportEngine, TextRtfAndSvgExportsCarryTheTexts) {
    QString error;
    ReportJob job(session, object("Invoice"));
    const QString text = dir.filePath(QStringLiteral("invoice.txt"));
    ASSERT_TRUE(ExportReport(job, ReportOutput::Text, text, error));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(t.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("Alice"));
    EXPECT_TRUE(lines[1].trimmed().startsWith(QStringLiteral("pen")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("2.50")));

    const QString rtf = dir.filePath(QStringLiteral("invoice.rtf"));
    ASSERT_TRUE(ExportReport(job, ReportOutput::RichText, rtf, error));
    QFile r(rtf);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = r.readAll();
    EXPECT_TRUE(rtfBytes.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtfBytes.contains(" Carol}\\par"));
    // \paperw gives the paper width in twips, and 11906 is A4's 210 mm.
    EXPECT_TRUE(rtfBytes.contains("\\paperw11906"));

    const QString svg = dir.filePath(QStringLiteral("invoice.svg"));
    ASSERT_TRUE(ExportReport(job, ReportOutput::Metafile, svg, error));
    QFile s(svg);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = s.readAll();
    EXPECT_TRUE(svgBytes.contains("<svg"));
    EXPECT_TRUE(svgBytes.contains(">Alice<"));
}

TEST_F(ReportEngine, PaintedPageShowsShapesFramesAndAlignment) {
    const std::vector<ReportPage> out = pages("Looks");
    ASSERT_EQ(out.size(), 1u);
    QImage image(out[0].size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintReportPage(p, out[0]);
    }
    const QPoint origin(20, 20); // the margins, in pixels
    auto blackNear = [&](QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(origin + p + QPoint(dx, 0)) == QColor(Qt::black)) return true;
        return false;
    };
    // The rectangle: red inside, black on its edges, white outside.
    EXPECT_EQ(image.pixelColor(origin + QPoint(60, 35)), QColor(Qt::red));
    // Black within one pixel either side of x 10 and x 109 allows for the pen straddling the
    // shape's edge.
    EXPECT_TRUE(blackNear(QPoint(10, 35)));
    EXPECT_TRUE(blackNear(QPoint(109, 35)));
    EXPECT_EQ(image.pixelColor(origin + QPoint(5, 35)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(origin + QPoint(115, 35)), QColor(Qt::white));
    // The label's bottom frame line is 2 pixels inside its bottom edge, nothing above.
    EXPECT_EQ(image.pixelColor(origin + QPoint(100, 129)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(origin + QPoint(100, 128)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(origin + QPoint(100, 126)), QColor(Qt::white));
    // The right-aligned text has ink only near the right end of its 300 pixels.
    auto inkIn = [&](int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            for (int y = 100; y < 130; ++y)
                if (qGray(image.pixel(origin + QPoint(x, y))) < 128) ++ink;
        return ink;
    };
    // The 14-point WWWW is right-aligned in the span from x 300 to 600, so x 300 to 450 has no
    // dark pixels and x 500 to 600 has some.
    EXPECT_EQ(inkIn(300, 450), 0);
    EXPECT_GT(inkIn(500, 600), 0);
}

// OptionInt picks the output. 0 asks the host for a PDF file, where a null answer cancels and
// writes nothing and a name without extension gets .pdf. 1 prints through the host without a
// dialog. 7 does nothing, and a non-report object makes the action fail.
TEST_F(ReportEngine, PrintReportAsksForAFileAndCancelWritesNothing) {
    TAuAction action;
    action.Command = ctPrintReport;
    action.Param1 = QStringLiteral("Invoice");
    action.OptionInt = 0;
    registerReportCommands(commandTable());
    // The queued null answer stands for a cancelled save dialog.
    host.fileAnswers.push_back(std::nullopt);
    EXPECT_TRUE(DoAction(&session, action));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
    ASSERT_FALSE(host.calls.isEmpty());
    EXPECT_TRUE(host.calls.back().startsWith(QStringLiteral("save dialog PDF Files (*.pdf)")));

    host.fileAnswers.push_back(dir.filePath(QStringLiteral("chosen")));
    EXPECT_TRUE(DoAction(&session, action));
    EXPECT_TRUE(pdfText(dir.filePath(QStringLiteral("chosen.pdf"))).contains(QStringLiteral("Carol")));

    // The printer output goes to the host without a dialog; so do the preview and the set-up.
    action.OptionInt = 1;
    EXPECT_TRUE(DoAction(&session, action));
    EXPECT_EQ(host.calls.back(), QStringLiteral("print Invoice: 1 pages"));
    action.Command = ctPreviewPreport;
    EXPECT_TRUE(DoAction(&session, action));
    EXPECT_EQ(host.calls.back(), QStringLiteral("preview Invoice: 1 pages"));
    action.Command = ctPrinterSetup;
    EXPECT_TRUE(DoAction(&session, action));
    EXPECT_EQ(host.calls.back(), QStringLiteral("printer setup Invoice"));
    // Other outputs and objects of other kinds do nothing.
    const int calls = int(host.calls.size());
    action.Command = ctPrintReport;
    action.OptionInt = 7;
    EXPECT_TRUE(DoAction(&session, action));
    action.OptionInt = 0;
    action.Param1 = QStringLiteral("Numbers");
    // Numbers is a dataset, not a report, so the action fails without calling the host.
    EXPECT_FALSE(DoAction(&session, action));
    EXPECT_EQ(int(host.calls.size()), calls);
}

// A QPrinter set to PDF output writes to a file, so pdftotext can read back what PrintReportJob
// printed.
TEST_F(ReportEngine, PrinterReceivesThePages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    ReportJob job(session, object("Invoice"));
    ASSERT_TRUE(PrintReportJob(printer, job));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Alice")));
    EXPECT_TRUE(text.contains(QStringLiteral("13.50")));
}

TEST_F(ReportEngine, PreviewWindowNavigatesAndZooms) {
    ReportJob job(session, object("Table"));
    // The QPointer turns null once the window is deleted, which the end of the test relies on.
    QPointer<ReportPreviewWindow> window = ReportPreviewWindow::preview(job);
    ASSERT_TRUE(window);
    const int count = (kRows + rowsPerPage() - 1) / rowsPerPage();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Report Preview"));
    EXPECT_EQ(window->pageCount(), count);
    EXPECT_EQ(window->pageText(), QStringLiteral("Page 1 of %1").arg(count));
    EXPECT_EQ(window->progressText(), QStringLiteral("Loaded (100%)"));
    EXPECT_FALSE(window->button(QStringLiteral("Print"))->isVisible());
    EXPECT_TRUE(window->button(QStringLiteral("Zoom to fit"))->isChecked());

    window->button(QStringLiteral("Next page"))->click();
    EXPECT_EQ(window->pageText(), QStringLiteral("Page 2 of %1").arg(count));
    window->button(QStringLiteral("Last page"))->click();
    EXPECT_EQ(window->currentPage(), count);
    // Next on the last page and Previous on the first page leave the current page as it is.
    window->button(QStringLiteral("Next page"))->click();
    EXPECT_EQ(window->currentPage(), count);
    window->button(QStringLiteral("First page"))->click();
    window->button(QStringLiteral("Previous page"))->click();
    EXPECT_EQ(window->currentPage(), 1);

    const double fit = window->scale();
    window->button(QStringLiteral("100%"))->click();
    EXPECT_DOUBLE_EQ(window->scale(), 1.0);
    window->button(QStringLiteral("Zoom to width"))->click();
    // For this page, fitting to width gives a larger scale than fitting the whole page.
    EXPECT_GT(window->scale(), fit);

    // The page shown: header text in dark pixels somewhere on the view.
    window->button(QStringLiteral("100%"))->click();
    const QImage shot = window->pageView()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if (qGray(shot.pixel(x, y)) < 64) ++ink;
    EXPECT_GT(ink, 20);
    window->close();
    // Runs pending deferred deletes so a deleteLater scheduled by closing takes effect before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

// Per the cases, a name without an extension gets the output's default extension. An existing
// extension is kept, case included, except that a spreadsheet name ending in .xls gets an x
// appended.
TEST(ReportOutputs, FileNamesAndFilters) {
    struct Case {
        ReportOutput output;
        const char* typed;
        const char* written;
    } cases[] = {
        {ReportOutput::PDF, "a", "a.pdf"},
        {ReportOutput::PDF, "a.PDF", "a.PDF"},
        {ReportOutput::RichText, "b", "b.rtf"},
        {ReportOutput::Text, "c.log", "c.log"},
        {ReportOutput::Spreadsheet, "d", "d.xlsx"},
        {ReportOutput::Spreadsheet, "d.XLS", "d.XLSx"},
        {ReportOutput::Spreadsheet, "d.xlsx", "d.xlsx"},
        {ReportOutput::CSV, "e", "e.csv"},
        {ReportOutput::Metafile, "f", "f.svg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportOutputFileName(c.output, QLatin1String(c.typed)), QLatin1String(c.written))
            << c.typed;
    EXPECT_EQ(ReportOutputFilter(ReportOutput::Spreadsheet), QStringLiteral("Excel Files (*.xlsx)"));
    // Option 1, the printer, and the unknown 7 give no file output; 3 gives the spreadsheet.
    EXPECT_EQ(PrintReportOutput(1), std::nullopt);
    EXPECT_EQ(PrintReportOutput(3), ReportOutput::Spreadsheet);
    EXPECT_EQ(PrintReportOutput(7), std::nullopt);
}

} // namespace

namespace {

// A memo of six lines with AutoStretch, in a 17-high box at y 180, must push the 200-high title
// band beyond 200. 180 + 5.5 line heights is a lower bound for the new height. A 2x2 red PNG with
// Stretch must fill its 40 by 40 box.
TEST_F(ReportEngine, StretchingTextsGrowTheirBandAndPicturesStretch) {
    TAuObject& band = object("Looks.LooksTitle");
    TAuObject& memo = add(band, otRepMemo, "Notes", {10, 180, 100, 17});
    auto& notes = blockOf<RepMemoBlock>(memo);
    notes.Lines = QStringList({"one", "two", "three", "four", "five", "six"});
    notes.AutoStretch = true;
    notes.Transparent = true;
    TAuObject& picture = add(band, otRepImage, "Picture", {300, 10, 40, 40});
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    blockOf<RepImageBlock>(picture).Picture = TPicture{QStringLiteral("TPngImage"), png};
    blockOf<RepImageBlock>(picture).Stretch = true;

    const std::vector<ReportPage> out = pages("Looks");
    ASSERT_EQ(out.size(), 1u);
    // The line height comes from the memo's own font through ReportFont, so the bound follows that
    // font.
    const double lineHeight = QFontMetricsF(ReportFont(notes.Font)).lineSpacing();
    // Six lines from 180 down: the band ends below them, past its stored 200.
    EXPECT_GT(out[0].bands[0].rect.height(), 200);
    EXPECT_GE(out[0].bands[0].rect.height(), 180 + 5.5 * lineHeight);
    QImage image(out[0].size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintReportPage(p, out[0]);
    }
    // With the origin at (20, 20) and the picture at x 300, 40 wide, x 301 to 338 falls inside the
    // stretched picture and x 342 lies past its right edge.
    EXPECT_EQ(image.pixelColor(20 + 301, 20 + 11), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20 + 338, 20 + 48), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20 + 342, 20 + 30), QColor(Qt::white));
}

} // namespace
