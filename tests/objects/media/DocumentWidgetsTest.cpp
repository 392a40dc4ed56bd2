// The Flash player's notice, the PDF reader on Qt PDF and the web browser,
// each in a run and in the designer proper.
#include "objects/media/DocumentWidgets.h"
#include "objects/media/PlayerBlocks.h"
#include "objects/media/WebBrowserBlock.h"
#include "objects/media/WebBrowserWidget.h"

#include "objects/media/MediaTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The control shows a notice label whatever its movie file holds. A click on that label must reach
// the form's test host as exactly one recorded "open" call, whose target begins with the vendor's
// download page.
TEST(FlashPlayer, ShowsTheNoticeThatLeadsToTheVendorsPage) {
    MediaFixture fixture;
    fixture.add<FlashPlayerBlock>(otFlashPlayer).FMovieFile = QStringLiteral("\\intro.swf");
    TAuFlashPlayer* flash = fixture.create<TAuFlashPlayer>();
    ASSERT_TRUE(flash);
    ASSERT_TRUE(flash->notice()->isVisible());
    EXPECT_EQ(flash->notice()->text(), "Flash player is not installed.\nPlease click here to get it.");
    QTest::mouseClick(flash->notice(), Qt::LeftButton);
    // ASSERT_EQ ends the test here when no call was recorded, so calls[0] is never read from an
    // empty list.
    ASSERT_EQ(fixture.form->host.calls.size(), 1);
    EXPECT_TRUE(fixture.form->host.calls[0].startsWith("open https://www.adobe.com/"));
}

// In designing mode the notice stays hidden and the widget paints only its Color. With no border,
// the sample pixel at (60, 45) lies inside the default 120 by 90 box and must be pure green.
TEST(FlashPlayer, InTheDesignerItIsAnEmptyBoxOfItsColour) {
    MediaFixture fixture(true);
    auto& block = fixture.add<FlashPlayerBlock>(otFlashPlayer);
    // Colours are stored as 0x00BBGGRR, as the golden bytes in MediaBlocksTest show, so 0x00FF00
    // must come out as qRgb(0, 255, 0).
    block.Color = 0x00FF00;
    block.BorderStyle = PlayerBorder::bsNone;
    TAuFlashPlayer* flash = fixture.create<TAuFlashPlayer>();
    EXPECT_FALSE(flash->notice()->isVisible());
    EXPECT_EQ(flash->grab().toImage().pixel(60, 45), qRgb(0, 255, 0));
}

// A one-page PDF whose page is black all over.
void writeBlackPdf(const QString& path) {
    // The painter ends when it leaves scope, and that finishes the page. The rectangle covers the
    // page's paintable area in device pixels at the writer's resolution.
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size()),
                     Qt::black);
}

// Counts the pixels whose gray level is below 60. A 200 by 200 grab has 40000 pixels, so the 2000
// asked for below is about 5% of the widget.
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 60;
    return n;
}

// A leading backslash marks a path relative to the program folder, which the fixture sets to the
// temporary directory, so "\\doc.pdf" must open dir/doc.pdf.
TEST(PDFReader, ShowsAProjectRelativeDocument) {
    QTemporaryDir dir;
    writeBlackPdf(dir.filePath("doc.pdf"));
    MediaFixture fixture(false, dir.path());
    fixture.add<PDFReaderBlock>(otPDFReader, 200, 200).FFileName = QStringLiteral("\\doc.pdf");
    TAuPDFReader* reader = fixture.create<TAuPDFReader>();
    ASSERT_TRUE(reader && reader->document());
    EXPECT_EQ(reader->document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(reader->document()->pageCount(), 1);
    EXPECT_FALSE(reader->notice()->isVisible());
    // Pages can render after the document reports Ready, so the grab is retried until enough of
    // the black page shows.
    ASSERT_TRUE(waitUntil([&] { return darkPixels(reader->grab().toImage()) > 2000; }));
}

TEST(PDFReader, AMissingDocumentShowsAnEmptyReaderAndSettingTheFileLoadsIt) {
    QTemporaryDir dir;
    MediaFixture fixture(false, dir.path());
    auto& block = fixture.add<PDFReaderBlock>(otPDFReader);
    block.FFileName = QStringLiteral("\\later.pdf");
    TAuPDFReader* reader = fixture.create<TAuPDFReader>();
    EXPECT_EQ(reader->document()->pageCount(), 0);
    writeBlackPdf(dir.filePath("later.pdf"));
    // FFileName has not changed, so the page count stays 0 even though the file now exists on
    // disk.
    controlOf(*fixture.object)->modelChanged(); // the same name: nothing new to run
    EXPECT_EQ(reader->document()->pageCount(), 0);
    // An absolute path differs from the stored name, so the next modelChanged loads the file and
    // finds its one page.
    block.FFileName = dir.filePath("later.pdf");
    controlOf(*fixture.object)->modelChanged();
    EXPECT_EQ(reader->document()->pageCount(), 1);
}

TEST(PDFReader, InTheDesignerNothingIsLoaded) {
    QTemporaryDir dir;
    writeBlackPdf(dir.filePath("doc.pdf"));
    MediaFixture fixture(true);
    fixture.add<PDFReaderBlock>(otPDFReader).FFileName = dir.filePath("doc.pdf");
    TAuPDFReader* reader = fixture.create<TAuPDFReader>();
    // In the designer there is no document object at all, not just an empty one.
    EXPECT_EQ(reader->document(), nullptr);
}

TEST(WebBrowser, AFileLocationIsResolvedAgainstTheProjectFolder) {
    struct Case {
        int32_t type;
        const char* location;
        QUrl expected;
    };
    const Case cases[] = {
        {btFile, "\\help\\index.html", QUrl::fromLocalFile("/apps/demo/help/index.html")},
        {btFolder, "\\pictures", QUrl::fromLocalFile("/apps/demo/pictures")},
        {btWebsite, "example.org/start", QUrl("http://example.org/start")},
    };
    for (const Case& c : cases) {
        MediaFixture fixture(false, QStringLiteral("/apps/demo"));
        auto& block = fixture.add<WebBrowserBlock>(otWebBrowser);
        block.BrowserType = c.type;
        block.Location = QString::fromUtf8(c.location);
        TAuWebBrowser* browser = fixture.create<TAuWebBrowser>();
        EXPECT_EQ(browser->location(), c.expected) << c.location;
        // Without a browser component the notice hands the location to the desktop.
        if (QLabel* notice = browser->notice()) {
            QTest::mouseClick(notice, Qt::LeftButton);
            // Each case builds its own fixture, so the host holds only the call made by this
            // click.
            EXPECT_EQ(fixture.form->host.calls, QStringList{"open " + c.expected.toString()});
        }
    }
}

TEST(WebBrowser, InTheDesignerNothingIsShown) {
    MediaFixture fixture(true);
    fixture.add<WebBrowserBlock>(otWebBrowser).Location = QStringLiteral("example.org");
    TAuWebBrowser* browser = fixture.create<TAuWebBrowser>();
    EXPECT_TRUE(browser->location().isEmpty());
    EXPECT_EQ(browser->notice(), nullptr);
}

} // namespace
