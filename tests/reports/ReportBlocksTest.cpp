/*
 * Checks the binary blocks of report objects. Every report kind built by makeReportBlock must
 * write bytes that read back and write again unchanged. A band and a new report must match
 * hand-built bytes, and the reader must refuse wrong versions, cut data and a negative length with
 * a single message. readInto runs ReadObjectBlock over a StreamReader with a recording sink, so
 * each test sees both the result and every message. The ten-byte extended floats used for page
 * values and the defaults that initNew gives new objects are checked as well.
 */
#include "reports/objects/ReportBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportGraphicBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dovetrel;

namespace {

// The fourteen report kinds the factory must build; the round-trip test walks each of them.
constexpr TObjectType kReportKinds[] = {
    otReport,  otRepBand,    otRepSubDetailBand, otRepLabel,    otRepDBText, otRepDBRichText, otRepDBImage,
    otRepExpr, otRepSysData, otRepMemo,          otRepRichText, otRepImage,  otRepShape,      otRepContainer};

// The default font as the font primitive stores it: "Tahoma", window text, 8, charset 1, no style.
QByteArray defaultFont() {
    return test::bytes({6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, //
                        8, 0, 0, 0x80, 8,   0, 0,   0, 1,   0});
}

// Outcome of one read: whether it succeeded and used up the data, and every message the sink
// recorded on the way.
struct ReadResult {
    bool ok;
    QStringList messages;
};

// A read counts as good only if the block reader accepts the data and stops exactly at its end, so
// trailing bytes fail as surely as missing ones.
ReadResult readInto(ObjectBlock& block, const QByteArray& data) {
    test::RecordingSink sink;
    StreamReader r(data, sink);
    // atEnd is asked only after ReadObjectBlock succeeds, by short-circuit.
    const bool ok = ReadObjectBlock(r, block) && r.atEnd();
    return {ok, sink.messages};
}

} // namespace

// For each kind, writing, reading and writing again must give identical bytes after each of two
// fillings. The bytes must also differ from the defaults, so the filled values reach the stream.
TEST(ReportBlocks, EveryReportKindRoundTripsWithNonDefaultValues) {
    for (TObjectType kind : kReportKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto block = makeReportBlock(kind);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->kind(), kind);
        // Taken before any filling, so the comparison below can show that filled values change the
        // written bytes.
        const QByteArray defaults = test::blockBytes(*block);
        for (int seed : {1, 2}) {
            test::fillNonDefault(*block, seed);
            QByteArray first, second;
            EXPECT_TRUE(test::roundTripsExactly(*block, &first, &second));
            EXPECT_NE(first, defaults);
            EXPECT_EQ(first, second);
        }
    }
    // Kinds outside the report family get a null block from this factory, not some other block.
    EXPECT_FALSE(makeReportBlock(otDBChart));
    EXPECT_FALSE(makeReportBlock(otPanel));
    EXPECT_FALSE(makeReportBlock(otImage));
}

// Pins the exact layout of a detail band with a partial frame, a width of 2 and a one-character
// link name. Hex strings are compared so a failure prints a readable dump of both sides.
TEST(ReportBlocks, GoldenBytesOfADetailBand) {
    RepBandBlock band;
    band.BandType = ReportBandType::rbDetail;
    band.Frame.DrawBottom = true;
    band.Frame.DrawRight = true;
    band.Frame.Width = 2;
    band.LinkBandName = QStringLiteral("D");
    const QByteArray expected = test::bytes({0, 0, 0, 0,           // block version
                                             0,                    // AlignToBottom
                                             2,                    // BandType detail
                                             0xFF, 0xFF, 0xFF, 0}) // Color white
                                + defaultFont() +
                                test::bytes({0, 0,                 // ForceNewColumn, ForceNewPage
                                             0, 0, 0, 0,           // frame colour black
                                             1, 0, 1, 0,           // DrawBottom, DrawLeft, DrawRight, DrawTop
                                             0,                    // pen style solid
                                             2, 0, 0, 0,           // frame width
                                             0,                    // HasChild
                                             1, 0, 0, 0, 'D', 0}); // LinkBandName
    EXPECT_EQ(test::hex(test::blockBytes(band)), test::hex(expected));
}

// A default ReportBlock writes version 1 with both orientation bytes. The four margins share the
// one extended value named ten, and the page length and width have their own values, so a change
// to any default page size shows up here.
TEST(ReportBlocks, GoldenBytesOfANewReportWithItsExtendedPageValues) {
    ReportBlock report;
    // x87 extended values, mantissa (explicit integer bit) then sign and exponent.
    const QByteArray ten = test::bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40});
    const QByteArray zero(10, '\0');
    const QByteArray mm297 = test::bytes({0, 0, 0, 0, 0, 0, 0x80, 0x94, 0x07, 0x40});
    const QByteArray mm210 = test::bytes({0, 0, 0, 0, 0, 0, 0, 0xD2, 0x06, 0x40});
    const QByteArray expected = test::bytes({1, 0, 0, 0,  // block version 1
                                             0,           // leading orientation (version 1 only)
                                             0, 0, 0, 0}) // DataSetName
                                + defaultFont() +
                                test::bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, // frame
                                             3})                                    // options
                                + ten                                               // BottomMargin
                                + test::bytes({1, 0, 0, 0})                         // Columns
                                + zero                                              // ColumnSpace
                                + ten                                               // LeftMargin
                                + mm297                                             // Length
                                + test::bytes({0, 9})                               // orientation, A4
                                + ten                                               // RightMargin
                                + test::bytes({1})                                  // Ruler
                                + ten                                               // TopMargin
                                + mm210                                             // Width
                                + test::bytes({1,                                   // PrintIfEmpty
                                               0, 0, 0, 0,                          // ReportTitle
                                               1, 1,           // ShowProgress, SnapToGrid
                                               0,              // units millimetres
                                               100, 0, 0, 0}); // Zoom
    EXPECT_EQ(test::hex(test::blockBytes(report)), test::hex(expected));
}

TEST(ReportBlocks, ExtendedFloatsConvertBothWays) {
    const struct {
        double value;
        uint64_t mantissa;
        uint16_t signExponent;
    } cases[] = {
        {0.0, 0, 0},
        {1.0, 0x8000000000000000u, 0x3FFF},
        {-0.5, 0x8000000000000000u, 0xBFFE},
        {25.4, 0xCB33333333333000u, 0x4003},
        {std::numeric_limits<double>::denorm_min(), 0x8000000000000000u, 0x3BCD},
        {-std::numeric_limits<double>::infinity(), 0x8000000000000000u, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const TExtended x = TExtended::fromDouble(c.value);
        // The mantissa is held as two 32-bit halves, joined high half first for comparison with
        // the 64-bit expected value.
        EXPECT_EQ((uint64_t(x.MantissaHigh) << 32) | x.MantissaLow, c.mantissa);
        EXPECT_EQ(uint16_t(x.SignExponent), c.signExponent);
        // Every case must also convert back exactly, so nothing is lost for values a double can
        // hold.
        EXPECT_EQ(x.toDouble(), c.value);
    }
    // Bits below a double's precision are kept as stored, and read as the nearest double.
    const TExtended third{0xAAAAAAAB, 0xAAAAAAAA, 0x3FFD}; // 1/3 in extended precision
    EXPECT_EQ(third.toDouble(), 1.0 / 3.0);
    // This last pattern must come back as NaN, not as a finite value or infinity.
    EXPECT_TRUE(std::isnan(TExtended{1, 0xC0000000, 0x7FFF}.toDouble()));
}

// Builds a version 0 block from a written version 1 block and reads it back. Version 0 has no
// leading orientation, so the reader must accept it silently, leave LeadingOrientation at portrait
// and still take Orientation from the data.
TEST(ReportBlocks, AReportBlockOfVersionZeroHasNoLeadingOrientation) {
    ReportBlock written;
    test::fillNonDefault(written);
    written.LeadingOrientation = ReportOrientation::poLandscape;
    written.Orientation = ReportOrientation::poLandscape;
    QByteArray v0 = test::blockBytes(written);
    // Offset 4 must hold the leading orientation, written here as landscape, so removing that one
    // byte removes exactly that field.
    ASSERT_EQ(v0[4], char(1));
    v0.remove(4, 1);
    // Only the low byte of the version word changes; the other three are already zero for version
    // 1.
    v0[0] = 0;

    ReportBlock read;
    const ReadResult r = readInto(read, v0);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(read.LeadingOrientation, ReportOrientation::poPortrait);
    EXPECT_EQ(read.Orientation, ReportOrientation::poLandscape);
    // Copying across the one field that version 0 cannot carry makes the blocks comparable byte
    // for byte, which shows that nothing after the removed byte shifted.
    read.LeadingOrientation = written.LeadingOrientation;
    EXPECT_EQ(test::blockBytes(read), test::blockBytes(written));
}

// With both orientations stored, each is read into its own field, and Orientation takes the later
// stored value, not the leading one.
TEST(ReportBlocks, TheLaterOrientationDecides) {
    ReportBlock written;
    written.LeadingOrientation = ReportOrientation::poLandscape;
    written.Orientation = ReportOrientation::poPortrait;
    ReportBlock read;
    ASSERT_TRUE(readInto(read, test::blockBytes(written)).ok);
    EXPECT_EQ(read.Orientation, ReportOrientation::poPortrait);
    EXPECT_EQ(read.LeadingOrientation, ReportOrientation::poLandscape);
}

// Versions 2 and -1 for the report, and 1 for the band, image and container, must each be refused
// with the same data-error message.
TEST(ReportBlocks, VersionsTheReaderDoesNotAcceptAreRefused) {
    const struct {
        TObjectType kind;
        int version;
    } cases[] = {{otReport, 2}, {otReport, -1}, {otRepBand, 1}, {otRepImage, 1}, {otRepContainer, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kindInfo(c.kind).enumName);
        auto block = makeReportBlock(c.kind);
        QByteArray data = test::blockBytes(*block);
        data[0] = char(c.version);
        // A negative version is written in 32-bit two's complement, so -1 sets all four bytes to
        // 0xFF; the positive versions keep zero upper bytes.
        data[1] = data[2] = data[3] = char(c.version < 0 ? 0xFF : 0);
        const ReadResult r = readInto(*block, data);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages,
                  QStringList{QStringLiteral("Data Error: Invalid data, maybe software version problem.")});
    }
}

// Cuts each block's bytes at a chosen point and expects exactly one error message. That message
// must end with the code of the routine that ran out of data, so only the innermost reader reports
// the cut and no outer reader adds a message.
TEST(ReportBlocks, CutDataIsReportedByTheInnermostRoutine) {
    RepBandBlock band;
    band.LinkBandName = QStringLiteral("Detail");
    RepImageBlock image;
    image.Picture = {QStringLiteral("TPngImage"), QByteArray("\x89PNG\r\n", 6)};
    RepContainerBlock container;
    container.ContainedObject = QStringLiteral("Chart1");
    RepRichTextBlock rich;
    rich.Document = QByteArray("{\\rtf1 x}");
    ReportBlock report;
    RepShapeBlock shape;

    // End of the band's font: 4 version bytes, the AlignToBottom and BandType bytes, 4 colour
    // bytes and the 26-byte font, as in the band's hand-built bytes above.
    const int bandFontEnd = 4 + 1 + 1 + 4 + 26;
    const struct {
        ObjectBlock* block;
        int keep; // bytes left; negative counts from the end
        // The expected end of the message, including the closing parenthesis and full stop.
        const char* routine;
    } cases[] = {
        {&band, 2, "/4028)."},                             // inside the version word
        {&band, bandFontEnd - 3, "/5208)."},               // inside the font
        {&band, bandFontEnd + 2 + 6, "/4028)."},           // inside the frame
        {&band, -3, "/5210)."},                            // inside the link band name
        {&report, 4 + 1 + 4 + 26 + 13 + 1 + 5, "/4030)."}, // inside the bottom margin
        {&image, 12, "/5206)."},                           // inside the picture
        {&image, -1, "/4004)."},                           // the last flag
        {&container, -4, "/5210)."},                       // inside the contained object's name
        {&container, -1, "/4004)."},
        {&rich, 4 + 4 + 3, "/4008)."}, // inside the document bytes
        {&shape, -2, "/4018)."},       // inside the pen width
    };
    for (const auto& c : cases) {
        const QByteArray whole = test::blockBytes(*c.block);
        // A negative keep counts back from the end: keep -3 on a 40-byte block leaves 37 bytes.
        const int keep = c.keep < 0 ? int(whole.size()) + c.keep : c.keep;
        SCOPED_TRACE(std::string(kindInfo(c.block->kind()).enumName) + " keeping " + std::to_string(keep));
        // A fresh block of the same kind reads the cut data, so nothing left in the source object
        // can supply what was cut.
        auto fresh = makeReportBlock(c.block->kind());
        const ReadResult r = readInto(*fresh, whole.left(keep));
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("Error: "))) << r.messages[0].toStdString();
        EXPECT_TRUE(r.messages[0].endsWith(QLatin1String(c.routine))) << r.messages[0].toStdString();
    }
}

// A document length of -1 (all four bytes 0xFF right after the version word) must fail. It is
// reported by the same routine as a cut document.
TEST(ReportBlocks, ANegativeDocumentLengthIsDamage) {
    RepRichTextBlock rich;
    QByteArray data = test::blockBytes(rich);
    data[4] = data[5] = data[6] = data[7] = char(0xFF);
    const ReadResult r = readInto(rich, data);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].endsWith(QLatin1String("/4008)."))) << r.messages[0].toStdString();
}

// initNew gives a label and a DB text the object name as caption, and a memo a one-line list
// holding the name. An expression gets SUM(), which is never written, so a loaded block has an
// empty expression.
TEST(ReportBlocks, NewObjectsStartWithTheirNameOrExpression) {
    RepLabelBlock label;
    label.initNew(QStringLiteral("RepLabel1"));
    EXPECT_EQ(label.Caption, QStringLiteral("RepLabel1"));

    RepDBTextBlock text;
    text.initNew(QStringLiteral("RepDBText2"));
    EXPECT_EQ(text.Caption, QStringLiteral("RepDBText2"));

    RepMemoBlock memo;
    memo.initNew(QStringLiteral("RepMemo1"));
    EXPECT_EQ(memo.Lines, QStringList{QStringLiteral("RepMemo1")});

    // The expression is never stored: a new expression object writes what a default one does.
    RepExprBlock expr;
    const QByteArray before = test::blockBytes(expr);
    expr.initNew(QStringLiteral("RepSUM1"));
    EXPECT_EQ(expr.Expression, QStringLiteral("SUM()"));
    // Equal bytes before and after initNew show the expression is not part of the stored block.
    EXPECT_EQ(test::blockBytes(expr), before);
    RepExprBlock loaded;
    ASSERT_TRUE(readInto(loaded, before).ok);
    EXPECT_TRUE(loaded.Expression.isEmpty());

    // Kinds without a caption keep their defaults.
    for (TObjectType kind : {otReport, otRepBand, otRepSysData, otRepImage, otRepContainer, otRepShape}) {
        auto block = makeReportBlock(kind);
        const QByteArray defaults = test::blockBytes(*block);
        block->initNew(QStringLiteral("X1"));
        EXPECT_EQ(test::blockBytes(*block), defaults) << kindInfo(kind).enumName;
    }
}

// The image and container kinds share one read routine, yet their bytes differ. Both start with
// the four-byte version, and a default image writes nothing but zero bytes.
TEST(ReportBlocks, ImageAndContainerShareRoutinesButNotLayout) {
    EXPECT_EQ(kindInfo(otRepImage).readRoutine, kindInfo(otRepContainer).readRoutine);
    RepImageBlock image;
    RepContainerBlock container;
    container.ContainedObject = QStringLiteral("Chart1");
    // A picture block opens with its class name; the container's block with the object name.
    const QByteArray expectedContainer =
        test::bytes({0, 0, 0, 0, 6, 0, 0, 0, 'C', 0, 'h', 0, 'a', 0, 'r', 0, 't', 0, '1', 0, 0, 0, 0});
    EXPECT_EQ(test::hex(test::blockBytes(container)), test::hex(expectedContainer));
    EXPECT_EQ(test::hex(test::blockBytes(image)), test::hex(test::bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
}
