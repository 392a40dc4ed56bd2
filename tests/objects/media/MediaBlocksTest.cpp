/*
 * Checks the binary blocks of the five media kinds: which kinds the factory makes, round trips of
 * non-default values, the exact golden bytes of each layout, and the messages that a wrong version
 * or cut data produce. As the golden arrays show, integers are four bytes little-endian, flags are
 * one byte, and strings are a four-byte character count followed by UTF-16 code units. Failures
 * are read back through test::readBlockFailure and compared by message text.
 */
#include "objects/media/MediaBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "objects/media/PlayerBlocks.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/WebBrowserBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// The five kinds that every loop in this file runs over; makeMediaBlock must accept exactly these.
const TObjectType kMediaKinds[] = {otSlideShow, otWebBrowser, otMediaPlayer, otFlashPlayer, otPDFReader};

// The fade parameter record of a new object: version 0, then NormalAlpha 100,
// no mouse opacities, MouseOverAlpha 100, Fade on, steps 10 and 10,
// MouseDownAlpha 50 and the fade-out step again.
QByteArray defaultFadeParam() {
    // This record closes a slide show block, so its size locates the start of the fade version in
    // ASlideShowWithANewerFadeRecordFails.
    return test::bytes({
        0,   0, 0, 0, // version
        100, 0, 0, 0, // NormalAlpha
        0,            // MouseAlphaEnabled
        100, 0, 0, 0, // MouseOverAlpha
        1,            // Fade
        10,  0, 0, 0, // FadeInStep
        10,  0, 0, 0, // FadeOutStep
        50,  0, 0, 0, // MouseDownAlpha
        10,  0, 0, 0, // FadeOutStep again
    });
}

} // namespace

TEST(MediaBlocks, FactoryMakesEveryMediaKindAndNothingElse) {
    for (TObjectType kind : kMediaKinds) {
        auto block = makeMediaBlock(kind);
        ASSERT_TRUE(block) << kindInfo(kind).enumName;
        EXPECT_EQ(block->kind(), kind);
    }
    // A kind outside the media group yields an empty pointer.
    EXPECT_FALSE(makeMediaBlock(otPanel));
    EXPECT_FALSE(makeMediaBlock(otShape));
}

TEST(MediaBlocks, NonDefaultValuesRoundTripExactly) {
    for (TObjectType kind : kMediaKinds) {
        test::expectNonDefaultRoundTrip(kind, 3);
    }
}

TEST(MediaBlocks, GoldenBytesOfAMediaPlayer) {
    MediaPlayerBlock player;
    player.ControlBarVisible = false;
    player.IsRepeat = false;
    player.FMediaFile = QStringLiteral("\\a");
    // "\\a" is two characters, so the count is 2, followed by four bytes: '\\' and 'a', each with
    // a zero high byte.
    const QByteArray expected = test::bytes({
        0, 0, 0, 0,                 // version
        1,                          // Active
        0,                          // control bar visible
        1,                          // FBorder
        0,                          // IsRepeat
        2, 0, 0, 0, '\\', 0, 'a', 0 // FMediaFile
    });
    EXPECT_EQ(test::hex(test::blockBytes(player)), test::hex(expected));

    MediaPlayerBlock back;
    StderrMessageSink err;
    StreamReader r(expected, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    // atEnd confirms the reader consumed exactly the bytes the writer produced.
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(back.Active);
    EXPECT_FALSE(back.ControlBarVisible);
    EXPECT_TRUE(back.FBorder);
    EXPECT_FALSE(back.IsRepeat);
    EXPECT_EQ(back.FMediaFile, QStringLiteral("\\a"));
}

TEST(MediaBlocks, GoldenBytesOfTheFlashPlayerAndPdfReader) {
    // Colour and border style lead both blocks; the flash player's two flags
    // come before its movie file.
    const QByteArray flash = test::bytes({
        0, 0, 0, 0,          // version
        0x11, 0x22, 0x33, 0, // Color
        0,                   // border style none
        0,                   // FLoop
        1,                   // FContextMenu
        1, 0, 0, 0, 'm', 0   // FMovieFile
    });
    FlashPlayerBlock player;
    StderrMessageSink err;
    StreamReader r(flash, err);
    ASSERT_TRUE(ReadObjectBlock(r, player));
    EXPECT_TRUE(r.atEnd());
    // The colour bytes 0x11, 0x22, 0x33 read little-endian give 0x332211.
    EXPECT_EQ(player.Color, 0x332211);
    EXPECT_EQ(player.BorderStyle, PlayerBorder::bsNone);
    EXPECT_FALSE(player.FLoop);
    EXPECT_TRUE(player.FContextMenu);
    EXPECT_EQ(player.FMovieFile, QStringLiteral("m"));
    // Writing the block that was read back must reproduce the input byte for byte.
    EXPECT_EQ(test::hex(test::blockBytes(player)), test::hex(flash));

    // Only the file name is set, so the bytes show the reader's defaults: white and a single
    // border.
    PDFReaderBlock reader;
    reader.FFileName = QStringLiteral("d");
    const QByteArray pdf = test::bytes({
        0, 0, 0, 0,          // version
        0xFF, 0xFF, 0xFF, 0, // Color white
        1,                   // border style single
        1, 0, 0, 0, 'd', 0,  // FFileName
    });
    EXPECT_EQ(test::hex(test::blockBytes(reader)), test::hex(pdf));
}

TEST(MediaBlocks, GoldenBytesOfASlideShowEndWithTheFadeParameters) {
    SlideShowBlock show;
    show.Folder = QStringLiteral("p");
    // 0xD0 0x07 read little-endian is 0x07D0, which is 2000.
    QByteArray expected = test::bytes({
        0, 0, 0, 0,         // version
        1, 0, 0, 0, 'p', 0, // Folder
        0xD0, 0x07, 0, 0,   // Interval 2000
        1,                  // Play
        1,                  // Loop
    });
    expected += defaultFadeParam();
    EXPECT_EQ(test::hex(test::blockBytes(show)), test::hex(expected));
}

TEST(MediaBlocks, GoldenBytesOfAWebBrowser) {
    WebBrowserBlock browser;
    browser.BrowserType = btFolder;
    browser.Location = QStringLiteral("\\w");
    const QByteArray expected = test::bytes({
        0, 0, 0, 0,                  // version
        2, 0, 0, 0,                  // BrowserType Folder
        2, 0, 0, 0, '\\', 0, 'w', 0, // location
    });
    EXPECT_EQ(test::hex(test::blockBytes(browser)), test::hex(expected));
}

TEST(MediaBlocks, OnlyVersionZeroIsAccepted) {
    for (TObjectType kind : kMediaKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto block = CreateObjectBlock(kind);
        QByteArray data = test::blockBytes(*block);
        // Byte 0 is the low byte of the little-endian version, so this turns the version into 1.
        data[0] = 1;
        EXPECT_EQ(test::readBlockFailure(kind, data),
                  QStringLiteral("Data Error: Invalid data, maybe software version problem."));
    }
}

TEST(MediaBlocks, ASlideShowWithANewerFadeRecordFails) {
    SlideShowBlock show;
    QByteArray data = test::blockBytes(show);
    // The fade record is the last part of the block, so fadeAt points at the first byte of the
    // fade version. Setting it to 1 leaves the outer version at 0, so only the fade check can
    // fail.
    const qsizetype fadeAt = data.size() - defaultFadeParam().size();
    data[fadeAt] = 1;
    EXPECT_EQ(test::readBlockFailure(otSlideShow, data),
              QStringLiteral("Data Error: Invalid data, maybe software version problem."));
}

TEST(MediaBlocks, CutDataNamesTheRoutineWhereItBroke) {
    // The media kinds have routine number 0; their strings and the fade record
    // report their own numbers.
    SlideShowBlock show;
    show.Folder = QStringLiteral("pics");
    const QByteArray showBytes = test::blockBytes(show);
    MediaPlayerBlock player;
    const QByteArray playerBytes = test::blockBytes(player);
    WebBrowserBlock browser;
    const QByteArray browserBytes = test::blockBytes(browser);
    // In showBytes, bytes 0-3 are the version, 4-7 the folder count, 8-15 "pics" and 16-19 the
    // interval. So 2 bytes cut inside the version, 10 inside the folder text, 18 inside the
    // interval, and one byte short cuts the fade record. For the player, 6 bytes end after Active
    // and the control-bar flag. For the browser, 6 bytes end halfway through the four-byte type.
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* tail;
    } cases[] = {
        {otSlideShow, showBytes.left(2), " (Error Code: 61/0)."},                       // inside the version
        {otSlideShow, showBytes.left(10), " (Error Code: 61/5210)."},                   // inside the folder
        {otSlideShow, showBytes.left(18), " (Error Code: 61/0)."},                      // inside the interval
        {otSlideShow, showBytes.left(showBytes.size() - 1), " (Error Code: 61/5202)."}, // fade record
        {otMediaPlayer, playerBytes.left(6), " (Error Code: 61/0)."},                   // inside the flags
        {otWebBrowser, browserBytes.left(6), " (Error Code: 61/0)."},                   // inside the type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        const QString message = test::readBlockFailure(c.kind, c.data);
        // Cut data yields a message starting "Error: ", unlike the "Data Error:" message for a
        // wrong version.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1String(c.tail))) << message.toStdString();
    }
}
