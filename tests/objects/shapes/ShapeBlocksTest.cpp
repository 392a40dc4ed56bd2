/*
 * Tests the binary block layout of shape, balloon and note objects. Expected bytes are assembled
 * from shared fixtures in the order the blocks are written: the version word, the font, the
 * fields, the fade record and, for shapes only, the picture. The tests compare hex dumps of
 * written blocks, read bytes back through StreamReader and ReadObjectBlock, and check the messages
 * produced by refused versions and cut data. Multi-byte numbers and colours are little-endian, so
 * a colour's first byte is its red channel.
 */
#include "objects/shapes/ShapeBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "objects/shapes/BalloonNoteBlocks.h"
#include "objects/shapes/ShapeBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// The three kinds that the factory, round-trip, version and truncation tests loop over.
const TObjectType kShapeKinds[] = {otShape, otBalloon, otNote};

// The name is stored as a 32-bit character count followed by UTF-16 code units, so a count of 6 is
// followed by 12 bytes. The whole record is 26 bytes, which fixes fontEnd below.
const QByteArray kDefaultFont = test::bytes({
    6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, // name
    8, 0, 0, 0x80,                                                 // colour clWindowText
    8, 0, 0, 0,                                                    // size
    1,                                                             // charset
    0,                                                             // style
});

// The fade record is 30 bytes long and opens with its own version word. The fade test sets that
// word's first byte to 1, and the truncation cases count 30 bytes back from the end of a block to
// reach it.
const QByteArray kDefaultFadeParam = test::bytes({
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

// A new shape with the caption "S", cut into the version word, the fields
// that only version 1 has, and the rest.
const QByteArray kShapeAnimation = test::bytes({
    0,                // AnimActive
    1,    0,    0, 0, // AnimInStyle MoveFromLeft
    1,    0,    0, 0, // AnimInStep
    25,   0,    0, 0, // AnimInInterval
    0xD0, 0x07, 0, 0, // AnimInDelay 2000
    0,                // AnimInFromMargin
    1,    0,    0, 0, // AnimOutStyle MoveToLeft
    1,    0,    0, 0, // AnimOutStep
    25,   0,    0, 0, // AnimOutInterval
    0xD0, 0x07, 0, 0, // AnimOutDelay 2000
    0,                // AnimOutToMargin
    0,    0,    0, 0, // LeftMargin
    0,    0,    0, 0, // RightMargin
    0,    0,    0, 0, // TopMargin
    0,    0,    0, 0, // BottomMargin
    0,    0,    0, 0, // AnimRepeatCount
});

// Holds everything after the animation fields, which versions 0 and 1 share. Color, FGradient,
// FGradientColor and FRound take four bytes each, so FShape starts at offset 16; the version-zero
// test patches that byte. The final four zero bytes are an empty picture class name.
QByteArray shapeBody() {
    return test::bytes({
               0xFF, 0xFF, 0x00, 0,         // Color yellow (red and green)
               2,    0,    0,    0,         // FGradient
               0xFF, 0xFF, 0xFF, 0,         // FGradientColor white
               30,   0,    0,    0,         // FRound
               0,    0,    0,    0,         // FShape Rectangle
               2,    0,    0,    0,         // FBorderWidth
               0xFD, 0xC5, 0x02, 0,         // FBorderColor
               1,    0,    0,    0, 'S', 0, // Caption
           }) +
           kDefaultFont +
           test::bytes({
               2,          // FAlignment centre
               1,          // FLayout centre
               10, 0, 0, 0 // FMargin
           }) +
           kDefaultFadeParam + test::bytes({0, 0, 0, 0}); // FPicture: no class
}

// The same text is expected whether the block's own version word or the fade record's version word
// is too new.
const QString kVersionMessage = QStringLiteral("Data Error: Invalid data, maybe software version problem.");

} // namespace

// Any kind outside the three shape kinds must give a null block; the kind's enum name labels a
// failing iteration.
TEST(ShapeBlocks, FactoryMakesEveryShapeKindAndNothingElse) {
    for (TObjectType kind : kShapeKinds) {
        auto block = makeShapeBlock(kind);
        ASSERT_TRUE(block) << kindInfo(kind).enumName;
        EXPECT_EQ(block->kind(), kind);
    }
    EXPECT_FALSE(makeShapeBlock(otSlideShow));
    EXPECT_FALSE(makeShapeBlock(otLabel));
}

TEST(ShapeBlocks, NonDefaultValuesRoundTripExactly) {
    for (TObjectType kind : kShapeKinds) {
        test::expectNonDefaultRoundTrip(kind, 5);
    }
}

// Only the caption is set, so every other byte of the expected data is a default value of a new
// ShapeBlock. The version word is 1 because shapes are written with the animation fields.
TEST(ShapeBlocks, GoldenBytesOfANewShape) {
    ShapeBlock shape;
    shape.Caption = QStringLiteral("S");
    const QByteArray expected = test::bytes({1, 0, 0, 0}) + kShapeAnimation + shapeBody();
    EXPECT_EQ(test::hex(test::blockBytes(shape)), test::hex(expected));
}

TEST(ShapeBlocks, GoldenBytesOfANote) {
    NoteBlock note;
    note.Text = QStringLiteral("N");
    note.Alignment = taCenter;
    note.FGraphic = NoteGraphic::ArrowLeftTopCorner;
    note.FFlat = true;
    note.FShadow = false;
    // Notes and balloons write version 0 and carry no animation fields. Alignment takes one byte,
    // the 32-bit fields four, and the fade record ends the block with no picture after it.
    const QByteArray expected = test::bytes({0, 0, 0, 0}) + kDefaultFont +
                                test::bytes({
                                    1,    0,    0,    0, 'N', 0, // Text
                                    2,                           // Alignment centre
                                    20,   0,    0,    0,         // FMargin
                                    3,    0,    0,    0,         // FGraphic ArrowLeftTopCorner
                                    3,    0,    0,    0,         // FRound
                                    0x00, 0x3E, 0xFF, 0,         // FBackColor
                                    1,                           // FFlat
                                    0,                           // FShadow
                                }) +
                                kDefaultFadeParam;
    EXPECT_EQ(test::hex(test::blockBytes(note)), test::hex(expected));
}

// A balloon places its caption straight after the font, and its body Color comes last, after the
// border colour.
TEST(ShapeBlocks, ABalloonReadsCaptionAfterFontAndBodyColourLast) {
    const QByteArray data = test::bytes({0, 0, 0, 0}) + kDefaultFont +
                            test::bytes({
                                2,    0,    0,    0, 'h', 0, 'i', 0, // Caption
                                0,                                   // FAlignment left
                                2,                                   // FLayout bottom
                                4,    0,    0,    0,                 // FMargin
                                3,    0,    0,    0,                 // FArrow TopLeft
                                0x01, 0x02, 0x03, 0,                 // FBorderColor
                                0x0A, 0x0B, 0x0C, 0,                 // Color
                            }) +
                            kDefaultFadeParam;
    BalloonBlock balloon;
    StderrMessageSink err;
    StreamReader r(data, err);
    ASSERT_TRUE(ReadObjectBlock(r, balloon));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(balloon.Caption, QStringLiteral("hi"));
    EXPECT_EQ(balloon.FAlignment, taLeftJustify);
    EXPECT_EQ(balloon.FLayout, tlBottom);
    EXPECT_EQ(balloon.FMargin, 4);
    EXPECT_EQ(balloon.FArrow, BalloonArrow::TopLeft);
    // The bytes 01 02 03 read little-endian give 0x030201, and the same applies to Color at the
    // next check.
    EXPECT_EQ(balloon.FBorderColor, 0x030201);
    EXPECT_EQ(balloon.Color, 0x0C0B0A);
    // Writing the block again must reproduce the input byte for byte.
    EXPECT_EQ(test::hex(test::blockBytes(balloon)), test::hex(data));
}

// A version-0 shape holds no animation fields, so the body follows the version word directly.
// Those fields keep their constructor defaults.
TEST(ShapeBlocks, AVersionZeroShapeLoadsWithoutTheAnimationFields) {
    QByteArray body = shapeBody();
    // The value 19 is written into the low byte of the four-byte FShape word.
    body[16] = 19; // FShape FivePointStar, after Color, FGradient, FGradientColor and FRound
    const QByteArray data = test::bytes({0, 0, 0, 0}) + body;
    ShapeBlock shape;
    StderrMessageSink err;
    StreamReader r(data, err);
    ASSERT_TRUE(ReadObjectBlock(r, shape));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(shape.FShape, ShapeFigure::FivePointStar);
    EXPECT_EQ(shape.Caption, QStringLiteral("S"));
    EXPECT_EQ(shape.FMargin, 10);
    const ShapeBlock fresh;
    EXPECT_EQ(shape.AnimActive, fresh.AnimActive);
    EXPECT_EQ(shape.AnimInDelay, fresh.AnimInDelay);
    EXPECT_EQ(shape.LeftMargin, fresh.LeftMargin);
    EXPECT_EQ(shape.AnimRepeatCount, fresh.AnimRepeatCount);
    // Written again it takes the current version, animation fields included.
    EXPECT_EQ(test::blockBytes(shape), test::bytes({1, 0, 0, 0}) + kShapeAnimation + body);
}

TEST(ShapeBlocks, VersionsBeyondTheCurrentOneAreRefused) {
    const struct {
        TObjectType kind;
        int version;
    } cases[] = {{otShape, 2}, {otShape, -1}, {otBalloon, 1}, {otNote, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kindInfo(c.kind).enumName);
        auto block = CreateObjectBlock(c.kind);
        QByteArray data = test::blockBytes(*block);
        data[0] = char(c.version);
        // Filling the three upper bytes with 0xFF turns the little-endian word into -1. A version
        // of 2 needs only its low byte.
        if (c.version < 0) data[1] = data[2] = data[3] = char(0xFF);
        EXPECT_EQ(test::readBlockFailure(c.kind, data), kVersionMessage);
    }
}

TEST(ShapeBlocks, ANewerFadeRecordFailsTheWholeBlock) {
    // The fade record ends the balloon and note blocks and comes just before
    // the shape's picture.
    const struct {
        TObjectType kind;
        // For a shape, the four-byte picture class name follows the fade record, which adds 4 to
        // the distance from the end.
        qsizetype fromEnd;
    } cases[] = {{otShape, kDefaultFadeParam.size() + 4},
                 {otBalloon, kDefaultFadeParam.size()},
                 {otNote, kDefaultFadeParam.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kindInfo(c.kind).enumName);
        auto block = CreateObjectBlock(c.kind);
        QByteArray data = test::blockBytes(*block);
        // This is the first byte of the fade record's version word, which is zero in a default
        // block.
        data[data.size() - c.fromEnd] = 1;
        EXPECT_EQ(test::readBlockFailure(c.kind, data), kVersionMessage);
    }
}

TEST(ShapeBlocks, CutDataNamesTheRoutineWhereItBroke) {
    ShapeBlock shape;
    const QByteArray shapeBytes = test::blockBytes(shape);
    BalloonBlock balloon;
    const QByteArray balloonBytes = test::blockBytes(balloon);
    NoteBlock note;
    const QByteArray noteBytes = test::blockBytes(note);
    // The 4-byte version word plus the 26-byte font gives 30, the offset of the first field after
    // the font in balloons and notes.
    const qsizetype fontEnd = 4 + kDefaultFont.size();
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* tail;
    } cases[] = {
        {otShape, shapeBytes.left(10), " (Error Code: 61/5412)."},                    // animation fields
        {otShape, shapeBytes.left(shapeBytes.size() - 5), " (Error Code: 61/5202)."}, // fade record
        {otShape, shapeBytes.left(shapeBytes.size() - 1), " (Error Code: 61/5206)."}, // picture
        {otBalloon, balloonBytes.left(6), " (Error Code: 61/5208)."},                 // font
        {otBalloon, balloonBytes.left(fontEnd + 6), " (Error Code: 61/5210)."},       // caption
        {otBalloon, balloonBytes.left(balloonBytes.size() - 39), " (Error Code: 61/5410)."}, // colour
        {otNote, noteBytes.left(fontEnd + 6), " (Error Code: 61/5408)."},                    // FMargin
        {otNote, noteBytes.left(noteBytes.size() - 30), " (Error Code: 61/5202)."},          // fade record
    };
    // Each tail is the routine's error code. The message must begin with "Error: " and end with
    // that code, and the text in between is not checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        const QString message = test::readBlockFailure(c.kind, c.data);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1String(c.tail))) << message.toStdString();
    }
}

// initNew gives balloons and notes the object name as their visible text, while a shape's caption
// stays empty.
TEST(ShapeBlocks, NewBalloonsAndNotesShowTheirName) {
    auto balloon = CreateObjectBlock(otBalloon);
    balloon->initNew(QStringLiteral("Balloon1"));
    // The static_cast depends on CreateObjectBlock returning the block class that matches the
    // kind.
    EXPECT_EQ(static_cast<BalloonBlock&>(*balloon).Caption, QStringLiteral("Balloon1"));

    auto note = CreateObjectBlock(otNote);
    note->initNew(QStringLiteral("Note1"));
    EXPECT_EQ(static_cast<NoteBlock&>(*note).Text, QStringLiteral("Note1"));

    auto shape = CreateObjectBlock(otShape);
    shape->initNew(QStringLiteral("Shape1"));
    EXPECT_TRUE(static_cast<ShapeBlock&>(*shape).Caption.isEmpty());
}
