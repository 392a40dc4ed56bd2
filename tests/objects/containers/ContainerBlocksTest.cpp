/*
 * Checks the blocks of the six container kinds against their stored byte layout. Golden byte
 * strings are assembled with test::bytes from the shared pieces defaultFont and notebookTail, then
 * compared as hex text so that a mismatch shows the differing bytes. Reading is checked in several
 * ways: a version 0 notebook loads and is written back as version 1, other versions are refused
 * with the data error message, and a truncated block reports an error whose suffix differs with
 * the routine that ran out of data. Factory coverage and the captions set by initNew are checked
 * as well.
 */
#include "objects/containers/ContainerBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "objects/containers/BoxBlocks.h"
#include "objects/containers/PanelBlock.h"
#include "objects/containers/TabNotebookBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// The kinds makeContainerBlock must build; any other kind gives no block.
const TObjectType kContainerKinds[] = {otPanel,    otTabNotebook, otTabSheet,
                                       otGroupBox, otScrollBox,   otSplitter};

// The default font: "Tahoma", window text colour, 8 points, charset 1, no style.
QByteArray defaultFont() {
    // 26 bytes: a 4-byte character count (6), two bytes per character, then 4 bytes of colour, 4
    // of size, 1 of charset and 1 of style.
    return test::bytes({6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, // name
                        8, 0, 0, 0x80,                                                 // colour clWindowText
                        8, 0, 0, 0,                                                    // size
                        1,                                                             // charset
                        0});                                                           // style
}

// What a notebook of version 1 stores after its tab fields.
QByteArray notebookTail() {
    // 43 bytes: the 26-byte font followed by the colour, icon width, icon height, active page and
    // tab stop.
    QByteArray b = defaultFont();
    b += test::bytes({
        15, 0, 0, 0x80, // colour clBtnFace
        24, 0, 0, 0,    // icon width
        16, 0, 0, 0,    // icon height
        2, 0, 0, 0,     // default active page
        1,              // tab stop
    });
    return b;
}

// A notebook whose fields match the golden bytes: tab position left, 80 by 20 tabs, and icon width
// 24 and active page 2 as in notebookTail.
TabNotebookBlock sampleNotebook() {
    TabNotebookBlock book;
    book.TabPosition = TabNotebookBlock::tpLeft;
    book.TabWidth = 80;
    book.TabHeight = 20;
    book.IconWidth = 24;
    book.DefaultActivePageIndex = 2;
    return book;
}

} // namespace

TEST(ContainerBlocks, FactoryMakesEveryContainerKindAndNothingElse) {
    for (TObjectType kind : kContainerKinds) {
        auto block = makeContainerBlock(kind);
        ASSERT_TRUE(block) << kindInfo(kind).enumName;
        EXPECT_EQ(block->kind(), kind);
    }
    EXPECT_FALSE(makeContainerBlock(otStandardButton));
    EXPECT_FALSE(makeContainerBlock(otReport));
}

TEST(ContainerBlocks, NonDefaultValuesRoundTripAndReadExactlyWhatWasWritten) {
    // Bytes placed after each block; a reader that consumed any of them would end past
    // first.size().
    const QByteArray trailer = test::bytes({0x5A, 0xA5, 0x5A});
    for (TObjectType kind : kContainerKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto fresh = CreateObjectBlock(kind);
        auto block = CreateObjectBlock(kind);
        test::fillNonDefault(*block, 5);
        QByteArray first;
        EXPECT_TRUE(test::roundTripsExactly(*block, &first));
        // The filled block must store something other than a fresh block's defaults.
        EXPECT_NE(first, test::blockBytes(*fresh));

        // A reader stops at the block's end even when more data follows.
        auto back = CreateObjectBlock(kind);
        StderrMessageSink err;
        StreamReader r(first + trailer, err);
        ASSERT_TRUE(ReadObjectBlock(r, *back));
        EXPECT_EQ(r.pos(), first.size());
    }
}

TEST(ContainerBlocks, GoldenBytesOfANotebookOfVersionOne) {
    TabNotebookBlock book = sampleNotebook();
    QByteArray expected = test::bytes({
        1, 0, 0, 0,  // block version 1
        2,           // tab position left
        80, 0, 0, 0, // tab width
        20, 0, 0, 0, // tab height
    });
    // 13 bytes of version and tab fields, then the 43-byte tail, for 56 bytes in all.
    expected += notebookTail();
    EXPECT_EQ(test::hex(test::blockBytes(book)), test::hex(expected));
}

TEST(ContainerBlocks, GoldenBytesOfATabSheetWithAnIcon) {
    TabSheetBlock sheet;
    sheet.Caption = QStringLiteral("S");
    sheet.Icon = TPicture{QStringLiteral("TBitmap"), QByteArray("BM")};
    // Tab sheets are version 0. The caption is a one-character string: 4 bytes of count and 2 of
    // text.
    QByteArray expected = test::bytes({0, 0, 0, 0, 1, 0, 0, 0, 'S', 0});             // version, caption
    // The class name is a 7-character string. The explicit length keeps the embedded zero bytes,
    // where a plain literal would stop at the first one.
    expected += test::bytes({7, 0, 0, 0}) + QByteArray("T\0B\0i\0t\0m\0a\0p\0", 14); // icon class name
    // Icon data is a 4-byte byte count followed by the raw bytes, one byte each rather than two.
    expected += test::bytes({2, 0, 0, 0, 'B', 'M'});                                 // icon data
    EXPECT_EQ(test::hex(test::blockBytes(sheet)), test::hex(expected));
}

TEST(ContainerBlocks, GoldenBytesOfTheBoxesAndTheSplitter) {
    GroupBoxBlock group;
    group.Caption = QStringLiteral("G");
    // Group box layout: version, caption, font, then the colour.
    QByteArray expected = test::bytes({0, 0, 0, 0, 1, 0, 0, 0, 'G', 0}); // version, caption
    expected += defaultFont();
    expected += test::bytes({15, 0, 0, 0x80}); // clBtnFace
    EXPECT_EQ(test::hex(test::blockBytes(group)), test::hex(expected));

    ScrollBoxBlock box;
    box.BorderStyle = ScrollBoxBlock::bsNone;
    // The scroll box stores its colour and border style before the font, unlike the group box.
    expected = test::bytes({0, 0, 0, 0, 15, 0, 0, 0x80, 0}); // version, colour, border none
    expected += defaultFont();
    EXPECT_EQ(test::hex(test::blockBytes(box)), test::hex(expected));

    SplitterBlock splitter;
    EXPECT_EQ(test::hex(test::blockBytes(splitter)), test::hex(test::bytes({
                                                         0, 0, 0, 0,     // version
                                                         1,              // auto snap
                                                         0,              // not bevelled
                                                         15, 0, 0, 0x80, // clBtnFace
                                                         1, 0, 0, 0,     // minimum size 1
                                                         2,              // resize style update
                                                     })));
}

TEST(ContainerBlocks, VersionZeroNotebookLoadsWithoutTabPlacement) {
    // Version 0 lacks the 9 bytes of tab position, width and height, so the tail follows the
    // version directly: 47 bytes.
    const QByteArray data = test::bytes({0, 0, 0, 0}) + notebookTail();
    TabNotebookBlock book;
    StderrMessageSink err;
    StreamReader r(data, err);
    ASSERT_TRUE(ReadObjectBlock(r, book));
    // The reader must consume exactly these 47 bytes and leave the tab fields at their defaults.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(book.TabPosition, TabNotebookBlock::tpTop);
    EXPECT_EQ(book.TabWidth, 0);
    EXPECT_EQ(book.TabHeight, 0);
    EXPECT_EQ(book.IconWidth, 24);
    EXPECT_EQ(book.IconHeight, 16);
    EXPECT_EQ(book.DefaultActivePageIndex, 2);
    EXPECT_TRUE(book.TabStop);

    // Written again, the notebook is a version-1 block with the defaults.
    TabNotebookBlock expected = sampleNotebook();
    expected.TabPosition = TabNotebookBlock::tpTop;
    expected.TabWidth = 0;
    expected.TabHeight = 0;
    EXPECT_EQ(test::blockBytes(book), test::blockBytes(expected));
}

TEST(ContainerBlocks, NotebookVersionsOutsideZeroAndOneAreRefused) {
    for (int version : {2, -1}) {
        // The version is written low byte first, so -1 becomes FF FF FF FF. Nine zero bytes follow
        // where version 1 keeps its tab fields.
        QByteArray data = test::bytes({version & 0xFF, (version >> 8) & 0xFF, (version >> 16) & 0xFF,
                                       (version >> 24) & 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        data += notebookTail();
        EXPECT_EQ(test::readBlockFailure(otTabNotebook, data),
                  QStringLiteral("Data Error: Invalid data, maybe software version problem."))
            << version;
    }
    // The other containers know version 0 only.
    EXPECT_EQ(
        test::readBlockFailure(otSplitter, test::bytes({1, 0, 0, 0, 1, 0, 15, 0, 0, 0x80, 1, 0, 0, 0, 2})),
        QStringLiteral("Data Error: Invalid data, maybe software version problem."));
}

TEST(ContainerBlocks, CutBlocksAreReportedByTheInnermostRoutine) {
    TabNotebookBlock book = sampleNotebook();
    const QByteArray notebook = test::blockBytes(book);
    TabSheetBlock sheet;
    sheet.Caption = QStringLiteral("S");
    sheet.Icon = TPicture{QStringLiteral("TBitmap"), QByteArray("BM")};
    const QByteArray tabSheet = test::blockBytes(sheet);
    GroupBoxBlock group;
    ScrollBoxBlock box;
    SplitterBlock splitter;
    // Each cut lands inside a known field. notebook.left(7) keeps the version and tab position (5
    // bytes) plus two bytes of the tab width, and left(20) stops 7 bytes into the font, which
    // starts at 13. A cut in the font expects a different suffix than a cut in the notebook's own
    // fields.
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* routine;
    } cases[] = {
        {otTabNotebook, notebook.left(2), "/4086)."},                   // inside the version
        {otTabNotebook, notebook.left(7), "/4086)."},                   // inside the tab width
        {otTabNotebook, notebook.left(20), "/5208)."},                  // inside the font
        {otTabNotebook, notebook.left(notebook.size() - 1), "/4086)."}, // without the tab stop
        {otTabSheet, tabSheet.left(9), "/5210)."},                      // inside the caption
        {otTabSheet, tabSheet.left(tabSheet.size() - 1), "/5206)."},    // inside the icon
        {otGroupBox, test::blockBytes(group).chopped(2), "/4082)."},    // inside the colour
        {otScrollBox, test::blockBytes(box).left(6), "/4068)."},        // inside the colour
        {otSplitter, test::blockBytes(splitter).chopped(1), "/4080)."}, // without the resize style
    };
    for (const auto& c : cases) {
        const QString message = test::readBlockFailure(c.kind, c.data);
        // Every message for a cut block starts with "Error: ", unlike the data error text given
        // for a bad version.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1String(c.routine))) << message.toStdString();
    }
}

// initNew(name) captions tab sheets, group boxes and panels with the name. For the other
// containers it must leave the bytes unchanged.
TEST(ContainerBlocks, NewSheetsAndGroupBoxesAreCaptionedWithTheirName) {
    for (TObjectType kind : kContainerKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto block = CreateObjectBlock(kind);
        const QByteArray before = test::blockBytes(*block);
        block->initNew(QStringLiteral("Name1"));
        if (auto* sheet = dynamic_cast<TabSheetBlock*>(block.get()))
            EXPECT_EQ(sheet->Caption, QStringLiteral("Name1"));
        else if (auto* group = dynamic_cast<GroupBoxBlock*>(block.get()))
            EXPECT_EQ(group->Caption, QStringLiteral("Name1"));
        else if (auto* panel = dynamic_cast<PanelBlock*>(block.get()))
            EXPECT_EQ(panel->PanelBack.Caption, QStringLiteral("Name1"));
        else
            EXPECT_EQ(test::blockBytes(*block), before);
    }
}
