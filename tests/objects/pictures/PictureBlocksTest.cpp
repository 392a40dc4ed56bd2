/*
 * Tests the byte layout of the picture-group object blocks. Every kind is round-tripped with
 * non-default values. An image, a variable label and a default image button are compared byte for
 * byte with golden data. The tests also check which stored block versions load, how version 0 data
 * loads without its later fields, and which reading routine reports data that is cut short. Byte
 * comparisons go through test::hex, so a mismatch prints as readable hex.
 */
#include "objects/pictures/PictureBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "objects/pictures/BevelBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/ImageButtonBlock.h"
#include "objects/pictures/SimpleTextBlocks.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// These are the five kinds makePictureBlock is expected to build; kinds from other groups must
// give no block.
const TObjectType kPictureKinds[] = {otImageButton, otSimpleText, otImage, otBevel, otMultilineText};

// The default font as a block stores it: "Tahoma", window text, 8 points,
// charset 1, no style.
QByteArray defaultFontBytes() {
    return test::bytes({6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, //
                        8, 0, 0, 0x80, 8,   0, 0,   0, 1,   0});
}

// Overwrites the leading four-byte version with the int's bytes in the machine's own order. On a
// little-endian host, version 2 becomes 02 00 00 00, matching the layout of the golden bytes.
QByteArray withVersion(QByteArray block, int32_t version) {
    block.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&version), 4));
    return block;
}

} // namespace

// Each block is built from the kind, filled with non-default values, written and read back. The
// panel and fade button kinds belong elsewhere, so the factory gives nothing for them.
TEST(PictureBlocks, EveryKindRoundTripsWithNonDefaultValues) {
    for (TObjectType kind : kPictureKinds) {
        EXPECT_TRUE(makePictureBlock(kind)) << kindInfo(kind).enumName;
        test::expectNonDefaultRoundTrip(kind);
    }
    EXPECT_FALSE(makePictureBlock(otPanel));
    EXPECT_FALSE(makePictureBlock(otFadeButton));
}

// An image block starts with version 1, and Proportional is the only flag written before the
// picture. Here Proportional, Center and Transparent are set, while AutoSize and Stretch keep
// their default of 0.
TEST(PictureBlocks, GoldenBytesOfAnImage) {
    ImageBlock image;
    image.Proportional = true;
    image.Center = true;
    image.Transparent = true;
    const QByteArray expected = test::bytes({
        1, 0, 0, 0, // block version 1
        1,          // proportional, stored first
        0, 0, 0, 0, // no picture
        0, 1, 0, 1, // auto-size, centre, stretch, transparent
    });
    EXPECT_EQ(test::hex(test::blockBytes(image)), test::hex(expected));
}

// Unlike the image, this block starts with version 0. Like the caption below, its text is a
// four-byte character count followed by two bytes per character.
TEST(PictureBlocks, GoldenBytesOfAVariableLabel) {
    SimpleTextBlock label;
    label.Caption = QStringLiteral("A");
    label.Alignment = taCenter;
    label.Layout = tlBottom;
    label.StringValue = QStringLiteral("x");
    label.IntegerValue = 258;
    label.FloatValue = 1.5;
    label.DateTimeValue = 2.0; // 1 January 1900
    label.BooleanValue = true;
    const QByteArray expected =
        test::bytes({0, 0, 0, 0, 1, 0, 0, 0, 'A', 0}) + defaultFontBytes() +
        test::bytes({
            2,  2,                   // centre, bottom
            15, 0,    0,    0x80, 1, // button face, transparent
            1,  0,    0,    0,    'x',  0, 2, 1,    0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, // 1.5
            0,  0,    0,    0,    0,    0, 0, 0x40,                                     // 2.0
            1,  0xFF, 0xFF, 0xFF, 0x1F,                                                 // true, no colour
        });
    EXPECT_EQ(test::hex(test::blockBytes(label)), test::hex(expected));
}

TEST(PictureBlocks, GoldenBytesOfADefaultImageButton) {
    ImageButtonBlock button;
    // 15 characters give a count of 15 and 30 bytes of text. The explicit length is needed because
    // the literal holds zero bytes, which would otherwise end the copy after the first character.
    const QByteArray caption =
        test::bytes({15, 0, 0, 0}) + QByteArray("N\0e\0w\0 \0I\0m\0a\0g\0e\0B\0u\0t\0t\0o\0n\0", 30);
    QByteArray blueFont = defaultFontBytes();
    // Offset 16 lies just past the four-byte length and the 12 bytes of the six-character name, so
    // these four bytes are the colour that follows the name. The mouse-over font differs from the
    // normal font only there.
    blueFont.replace(16, 4, test::bytes({0, 0, 0xFF, 0}));
    const QByteArray expected = test::bytes({0, 0, 0, 0}) + caption + defaultFontBytes() + blueFont +
                                test::bytes({
                                    0, 0,  0, 0, 0, 0, 0, 0, // no pictures
                                    0, 0,  0, 0, 0, 0,       // no hint, default cursor
                                    2, 10, 0, 0, 0,          // themes, margin
                                    0, 5,  0, 0, 0, 1,       // left, space, slide
                                });
    EXPECT_EQ(test::hex(test::blockBytes(button)), test::hex(expected));
}

// Image data written as version 1 loads, but the same bytes marked as version 2 or −1 do not. A
// bevel's own bytes relabelled as version 1 fail as well. Each failure must leave exactly the one
// data-error message.
TEST(PictureBlocks, BlockVersions) {
    ImageBlock image;
    image.Proportional = true;
    image.Stretch = true;
    const QByteArray image1 = test::blockBytes(image);
    BevelBlock bevel;
    const struct {
        TObjectType kind;
        QByteArray data;
        bool loads;
    } cases[] = {
        {otImage, image1, true},
        {otImage, withVersion(image1, 2), false},
        {otImage, withVersion(image1, -1), false},
        {otBevel, withVersion(test::blockBytes(bevel), 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::hex(c.data).toStdString());
        test::RecordingSink sink;
        auto block = makePictureBlock(c.kind);
        StreamReader r(c.data, sink);
        // ReadObjectBlock reports failure through its return value and the message sink together,
        // so both are checked for every row.
        EXPECT_EQ(ReadObjectBlock(r, *block), c.loads);
        if (c.loads)
            EXPECT_TRUE(sink.messages.isEmpty());
        else
            EXPECT_EQ(sink.messages,
                      QStringList{"Data Error: Invalid data, maybe software version problem."});
    }
}

// The data is version 0, then an empty picture, then four flag bytes read as AutoSize = 1, Center
// = 0, Stretch = 1 and Transparent = 0. Proportional is not read at all. atEnd shows that no byte
// is left over or read past.
TEST(PictureBlocks, VersionZeroImageLoadsWithoutProportional) {
    const QByteArray stored = test::bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0});
    test::RecordingSink sink;
    ImageBlock image;
    StreamReader r(stored, sink);
    ASSERT_TRUE(ReadObjectBlock(r, image));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(image.Proportional);
    EXPECT_TRUE(image.AutoSize);
    EXPECT_FALSE(image.Center);
    EXPECT_TRUE(image.Stretch);
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST(PictureBlocks, VersionZeroMultilineTextLoadsWithoutAnimation) {
    MultilineTextBlock text;
    text.Text = QStringLiteral("Hello");
    text.Alignment = taRightJustify;
    text.Transparent = false;
    const QByteArray v1 = test::blockBytes(text);
    // In a version 1 block, the animation fields sit right after the four-byte version and take 1
    // + 16 + 1 + 4 = 22 bytes. Dropping the first 26 bytes and putting back a version of 0 gives
    // the version 0 layout.
    const int animBytes = 1 + 4 * 4 + 1 + 4;
    const QByteArray v0 = test::bytes({0, 0, 0, 0}) + v1.mid(4 + animBytes);

    MultilineTextBlock read;
    read.AnimActive = true; // whatever the object held stays: nothing is read over it
    read.AnimDelay = 77;
    StderrMessageSink err;
    StreamReader r(v0, err);
    ASSERT_TRUE(ReadObjectBlock(r, read));
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(read.AnimActive);
    EXPECT_EQ(read.AnimDelay, 77);
    EXPECT_EQ(read.Text, QStringLiteral("Hello"));
    EXPECT_EQ(read.Alignment, taRightJustify);
    EXPECT_FALSE(read.Transparent);
}

// Each row cuts a valid block short. The error message must end with the code of the innermost
// reading routine that ran out, not the outer block reader. The button's 7-byte cut falls in the
// caption because its four-byte version comes first.
TEST(PictureBlocks, CutDataIsReportedByTheInnermostRoutine) {
    ImageButtonBlock button;
    button.Caption = QStringLiteral("C");
    const QByteArray buttonBytes = test::blockBytes(button);
    MultilineTextBlock text;
    ImageBlock image;
    BevelBlock bevel;
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* routine;
    } cases[] = {
        {otImageButton, buttonBytes.left(7), "/5210)."},                      // inside the caption
        {otImageButton, buttonBytes.left(50), "/5208)."},                     // inside the mouse-over font
        {otImageButton, buttonBytes.left(64), "/5206)."},                     // inside the normal picture
        {otImageButton, buttonBytes.left(75), "/4002)."},                     // inside the cursor
        {otImageButton, buttonBytes.left(buttonBytes.size() - 1), "/4002)."}, // the slide flag missing
        {otMultilineText, test::blockBytes(text).left(10), "/4074)."},        // inside the animation
        {otImage, test::blockBytes(image).left(7), "/5206)."},                // inside the picture
        {otImage, test::blockBytes(image).left(12), "/4076)."},               // transparent missing
        {otBevel, test::blockBytes(bevel).left(8), "/4066)."},                // inside the highlight colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        // The message is expected to begin with "Error: " and to end with the routine code, so
        // only the two ends are compared.
        const QString message = test::readBlockFailure(c.kind, c.data);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.routine)) << message.toStdString();
    }
}

// initNew copies the object name into the text each kind shows: the Caption for buttons and
// labels, and the Text for multiline text.
TEST(PictureBlocks, NewObjectsShowTheirName) {
    ImageButtonBlock button;
    button.initNew(QStringLiteral("ImageButton1"));
    EXPECT_EQ(button.Caption, QStringLiteral("ImageButton1"));

    MultilineTextBlock text;
    text.initNew(QStringLiteral("Text1"));
    EXPECT_EQ(text.Text, QStringLiteral("Text1"));

    SimpleTextBlock label;
    label.initNew(QStringLiteral("Label1"));
    EXPECT_EQ(label.Caption, QStringLiteral("Label1"));
    // A new variable label holds the time it was made, in days since 30 December 1899.
    const QDateTime now = QDateTime::currentDateTime();
    // The stored value is a count of days. Multiplying by 86400000 gives milliseconds, and adding
    // 0.5 before the cast rounds to the nearest one; 1.5 days, for example, gives 129600000 ms. A
    // minute of slack covers the time between initNew and this check.
    const QDateTime held =
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(label.DateTimeValue * 86400000.0 + 0.5));
    EXPECT_LE(std::abs(held.msecsTo(now)), 60000);
}
