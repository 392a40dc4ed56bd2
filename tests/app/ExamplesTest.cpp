// The sample projects kept as JSON stay in step with the project format:
// the build turns them into project files, and converting those back gives
// the same JSON.
#include "app/ProcessSupport.h"
#include "model/ProjectFile.h"
#include "reports/engine/ReportJob.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestHost.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Joins the name onto the examples folder, which is reached from the test data folder compiled in
// as DOVETREL_TEST_DATA. The file is not checked here, so a missing example shows up later as a
// failing convert, copy or read.
QString example(const char* name) {
    return QStringLiteral(DOVETREL_TEST_DATA "/../../examples/") + name;
}

} // namespace

// The JSON sample is converted to a project file and back inside a temporary folder. The result
// must equal the original, so any field the converter drops, reorders or reformats fails this
// test.
TEST(Examples, SampleProjectConvertsBothWaysUnchanged) {
    QTemporaryDir dir;
    const QString json = example("sample.json");
    const QString project = dir.filePath("sample.qmkprj");
    const QString back = dir.filePath("sample.json");
    const QString bin = quellmakerBinary();
    // ASSERT stops the test when either conversion fails, since the comparison below would
    // otherwise read a file that was never written.
    ASSERT_EQ(runProgram(bin, {"convert", json, project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    // readWholeFile compares raw bytes, so whitespace, key order and number formatting in the
    // written JSON all count.
    EXPECT_EQ(readWholeFile(back), readWholeFile(json));
    const RunResult info = runProgram(bin, {"info", project}, dir.path());
    // The object count in the info summary comes from the sample's contents. Adding an object to
    // or removing one from sample.json means changing this expected text.
    EXPECT_TRUE(info.out.contains("Form1: 32 objects")) << info.out.toStdString();
}

// The same round trip as the sample test, for the web example. The info output must also report
// the project type as web, which shows the type survives in the project file.
TEST(Examples, OrdersWebProjectConvertsBothWaysUnchanged) {
    QTemporaryDir dir;
    const QString project = dir.filePath("orders-web.qmkprj");
    const QString back = dir.filePath("orders-web.json");
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"convert", example("orders-web.json"), project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(example("orders-web.json")));
    const RunResult info = runProgram(bin, {"info", project}, dir.path());
    EXPECT_TRUE(info.out.contains("Type: web")) << info.out.toStdString();
}

TEST(Examples, OrdersProjectShowsCustomersAndTheirOrders) {
    QTemporaryDir dir;
    const QString project = dir.filePath("orders.qmkprj");
    const QString back = dir.filePath("orders.json");
    const QString image = dir.filePath("orders.png");
    const QString bin = quellmakerBinary();
    // The database is copied next to the project file because the form opens it by a path relative
    // to the project. Without the copy, the render would report a message on stderr.
    ASSERT_TRUE(QFile::copy(example("orders.db"), dir.filePath("orders.db")));
    ASSERT_EQ(runProgram(bin, {"convert", example("orders.json"), project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(example("orders.json")));
    // The form opens its database relative to the project and renders without a message.
    const RunResult render = runProgram(bin, {"render", project, "-o", image}, dir.path());
    // An exit code of 0 alone is not enough. errLines must also be empty, and the image must load
    // as non-null, which shows the file was really written.
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.errLines().isEmpty()) << render.err.toStdString();
    EXPECT_FALSE(QImage(image).isNull());
}

// The project is loaded in this process, not through the binary, so the grid widgets can be
// inspected after layout.
TEST(Examples, OrdersGridsShowEveryColumn) {
    QTemporaryDir dir;
    const QString file = dir.filePath("orders.qmkprj");
    ASSERT_TRUE(QFile::copy(example("orders.db"), dir.filePath("orders.db")));
    ASSERT_EQ(runProgram(quellmakerBinary(), {"convert", example("orders.json"), file}, dir.path()).exitCode,
              0);
    RuntimeFixture fixture;
    // The project name and program folder are set before loading, since the form's relative
    // database path depends on them.
    roleState().ProjectFileName = file;
    roleState().ProgramFolder = dir.path();
    ASSERT_TRUE(LoadProjectFile(fixture.project, file, fixture.sink, false));
    fixture.run.projectFile = file;
    // Connections are opened only after projectFile is set, and before the form data is loaded.
    fixture.run.openConnections();
    {
        TAutoRunForm window(fixture.run);
        window.setRunsActions(false);
        ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], window, false));
        // grab renders the window, which makes Qt lay out its children so header sections and
        // viewports have real sizes to compare.
        window.grab();
        const QList<QTableView*> grids = window.findChildren<QTableView*>();
        // The form holds exactly two grids; any other count means the example's layout changed.
        ASSERT_EQ(grids.size(), 2);
        for (const QTableView* grid : grids) {
            const int columns = grid->model()->columnCount();
            ASSERT_GT(columns, 0);
            const QHeaderView* header = grid->horizontalHeader();
            // The last column's right edge is its position plus its size. For example, a column
            // starting at 400 with size 120 ends at 520, which passes only if the viewport is at
            // least 520 wide.
            EXPECT_LE(header->sectionPosition(columns - 1) + header->sectionSize(columns - 1),
                      grid->viewport()->width())
                << "the last column, "
                << grid->model()->headerData(columns - 1, Qt::Horizontal).toString().toStdString()
                << ", ends past the grid's edge";
        }
    }
    EXPECT_TRUE(fixture.sink.messages.isEmpty()) << fixture.sink.messages.join(u'\n').toStdString();
}

// The sample's Effects form shows its shapes, balloons, notes and effect
// objects: the rendering holds their colours where the figures lie.
TEST(Examples, SampleEffectsFormRendersItsShapesAndNotes) {
    QTemporaryDir dir;
    const QString project = dir.filePath("sample.qmkprj");
    const QString image = dir.filePath("effects.png");
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"convert", example("sample.json"), project}, dir.path()).exitCode, 0);
    const RunResult render =
        runProgram(bin, {"render", project, "--form", "Effects", "-o", image}, dir.path());
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.errLines().isEmpty()) << render.err.toStdString();
    const QImage shot(image);
    // The fixed size is what makes the fixed pixel coordinates below meaningful; a different form
    // size would move every figure.
    ASSERT_EQ(shot.size(), QSize(780, 560));
    struct Spot {
        const char* what;
        QPoint at;
        QRgb color;
    };
    // Each spot names a point and the colour expected there. The point beside the star must show
    // the form colour, which checks that the star is not filled outside its outline. Masking with
    // 0xFFFFFF drops the alpha byte, so only red, green and blue are compared.
    for (const Spot& s : {Spot{"form background", {5, 5}, qRgb(0xF4, 0xF1, 0xEA)},
                          Spot{"arrow shape's shaft", {345, 75}, qRgb(0x3C, 0x78, 0xD8)},
                          Spot{"clipped note's body", {115, 420}, qRgb(0x7F, 0xD3, 0xFF)},
                          Spot{"outside the star", {192, 22}, qRgb(0xF4, 0xF1, 0xEA)},
                          Spot{"scrolling text's back colour", {520, 470}, qRgb(0x20, 0x28, 0x40)}})
        EXPECT_EQ(shot.pixel(s.at) & 0xFFFFFF, s.color & 0xFFFFFF) << s.what;
}

TEST(Examples, OrdersInvoiceReportPreviewsAndExportsToPdf) {
    QTemporaryDir dir;
    const QString file = dir.filePath("orders.qmkprj");
    ASSERT_TRUE(QFile::copy(example("orders.db"), dir.filePath("orders.db")));
    ASSERT_EQ(runProgram(quellmakerBinary(), {"convert", example("orders.json"), file}, dir.path()).exitCode,
              0);
    RuntimeFixture fixture;
    roleState().ProjectFileName = file;
    roleState().ProgramFolder = dir.path();
    ASSERT_TRUE(LoadProjectFile(fixture.project, file, fixture.sink, false));
    // The host records each call in calls, and the PDF export takes its file name from
    // fileAnswers, as the checks below rely on.
    TestHost host;
    // A separate RunContext joins the fixture's project and sink to this host, so the report
    // buttons talk to the host the test inspects.
    RunContext run{fixture.project, host, fixture.sink};
    run.projectFile = file;
    run.openConnections();
    TAutoRunForm window(run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], window, false));
    FormSession& session = window.session();

    // One page: every customer with its order lines, the sum of the line totals, the page number.
    std::vector<ReportPage> pages;
    // The report object must exist in the form, since findObject's result is dereferenced
    // directly.
    ReportJob job(session, *session.findObject("InvoiceReport"));
    // Each finished page is moved into pages, and the callback returns true every time.
    job.run([&](ReportPage&& page) {
        pages.push_back(std::move(page));
        return true;
    });
    ASSERT_EQ(pages.size(), 1u);
    QStringList texts;
    // Only text items are collected; items of any other kind are skipped.
    for (const PageItem& item : pages[0].items)
        if (item.kind == PageItemKind::Text) texts << item.text;
    EXPECT_TRUE(texts.contains("Ada Lovelace"));
    EXPECT_TRUE(texts.contains("Desk lamp"));
    // Amounts are matched as formatted text, with two decimals and a thousands separator, as in
    // 2,858.40.
    EXPECT_TRUE(texts.contains("102.00")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains("2,858.40"));
    EXPECT_TRUE(texts.contains("Page 1"));

    session.click(*session.findObject("InvoiceButton"));
    // back() is the latest call, so the preview must be the last thing the host was asked to do.
    EXPECT_EQ(host.calls.back(), "preview InvoiceReport: 1 pages");

    // The name is queued before the click so the export's file question gets it. It has no
    // extension, yet the PDF is read from invoice.pdf, so the export is expected to add it.
    host.fileAnswers.push_back(dir.filePath("invoice"));
    session.click(*session.findObject("InvoicePdfButton"));
    QProcess pdftotext;
    // pdftotext must be on the PATH. The "-" argument sends the extracted text to standard output.
    pdftotext.start("pdftotext", {dir.filePath("invoice.pdf"), "-"});
    // Waits up to 30 seconds; a timeout ends the test before any text is checked.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Invoices"));
    EXPECT_TRUE(text.contains("Grace Hopper"));
    EXPECT_TRUE(text.contains("2,858.40"));
    EXPECT_TRUE(fixture.sink.messages.isEmpty()) << fixture.sink.messages.join(u'\n').toStdString();
}

TEST(Examples, MediaProjectShowsItsPicturesPlayerAndNotice) {
    QTemporaryDir dir;
    const QString project = dir.filePath("media.qmkprj");
    const QString back = dir.filePath("media.json");
    const QString bin = quellmakerBinary();
    // The pictures go into a media-pics folder beside the converted project, mirroring the layout
    // of the examples folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("media-pics"));
    for (const QFileInfo& picture : QDir(example("media-pics")).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(picture.filePath(), dir.filePath("media-pics/" + picture.fileName())));
    ASSERT_EQ(runProgram(bin, {"convert", example("media.json"), project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(example("media.json")));
    const RunResult render =
        runProgram(bin, {"render", project, "-o", dir.filePath("media.png")}, dir.path());
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.errLines().isEmpty()) << render.err.toStdString();

    // After the command-line render, the project is loaded again in this process so single
    // controls can be grabbed.
    RuntimeFixture fixture;
    roleState().ProjectFileName = project;
    roleState().ProgramFolder = dir.path();
    ASSERT_TRUE(LoadProjectFile(fixture.project, project, fixture.sink, false));
    fixture.run.projectFile = project;
    TAutoRunForm window(fixture.run);
    window.setRunsActions(false);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], window, false));
    // shot returns a null image when the object is missing or has no control, so the ASSERT on the
    // slideshow catches both cases.
    const auto shot = [&](const char* name) {
        TAuObject* object = window.session().findObject(QLatin1String(name));
        return object && controlOf(*object) ? controlOf(*object)->widget()->grab().toImage() : QImage();
    };
    // Every picture of the folder has a coloured sky at the top; the first one shows at once.
    const QImage show = shot("SlideShow1");
    ASSERT_FALSE(show.isNull());
    // Samples the point in the horizontal middle, 5 pixels from the top. A saturation above 100,
    // on Qt's 0 to 255 scale, means a coloured sky rather than grey.
    const QColor sky = show.pixelColor(show.width() / 2, 5);
    EXPECT_GT(sky.saturation(), 100) << sky.name().toStdString();
    const QImage player = shot("MediaPlayer1");
    // The point in the middle, a third of the way down, must be pure black in the player's area.
    EXPECT_EQ(player.pixel(player.width() / 2, player.height() / 3), qRgb(0, 0, 0));
    const QImage flash = shot("FlashPlayer1");
    // Counts pixels with blue above 150 and red below 120; more than 50 such pixels shows the
    // notice's text was drawn.
    int blue = 0;
    for (int y = 0; y < flash.height(); ++y)
        for (int x = 0; x < flash.width(); ++x)
            blue += flash.pixelColor(x, y).blue() > 150 && flash.pixelColor(x, y).red() < 120;
    EXPECT_GT(blue, 50) << "the notice's blue text";
}
