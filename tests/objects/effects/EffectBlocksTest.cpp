/*
 * Checks the byte codec of the effect object blocks: round trips of non-default values, exact byte
 * layouts, rejection of unknown block and fade parameter versions, reading version-0 texts that
 * lack animation fields, and the error each truncated stream reports. Expected streams are built
 * by hand from little-endian integers and length-prefixed UTF-16 strings. They are compared as hex
 * text, so a failure shows where the layouts part. Test support helpers serialize blocks, build
 * readers and collect the messages a failed read emits.
 */
#include "objects/effects/EffectBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "objects/effects/FadeBlocks.h"
#include "objects/effects/FadeButtonBlock.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/effects/ScrollTextBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// The kinds that makeEffectBlock must create and that must round-trip; otShape and otImage are
// checked as kinds it refuses.
const TObjectType kEffectKinds[] = {otScrollText, otFadeButton, otLabel, otText};

// Shared by both golden tests: a 32-bit character count of 6, six UTF-16 units, then ten more
// bytes the font record writes for a default font.
QByteArray defaultFontBytes() {
    return test::bytes({6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, //
                        8, 0, 0, 0x80, 8,   0, 0,   0, 1,   0});
}

// Copies the four in-memory bytes of v, so it matches the stream's little-endian words on a
// little-endian host; used to splice version words and expected values into byte arrays.
QByteArray le32(int32_t v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// The animation fields that version 1 adds after the block version.
constexpr int kAnimBytes = 1 + 11 * 4;
// The fade parameter sub-block closes these blocks: version word and 26 bytes.
constexpr int kFadeParamBytes = 4 + 26;

} // namespace

// makeEffectBlock must return a block for every listed kind, checked before the round trip, and
// nothing for other kinds.
TEST(EffectBlocks, EveryKindRoundTripsWithNonDefaultValues) {
    for (TObjectType kind : kEffectKinds) {
        EXPECT_TRUE(makeEffectBlock(kind)) << kindInfo(kind).enumName;
        test::expectNonDefaultRoundTrip(kind);
    }
    EXPECT_FALSE(makeEffectBlock(otShape));
    EXPECT_FALSE(makeEffectBlock(otImage));
}

TEST(EffectBlocks, GoldenBytesOfADefaultFadeButton) {
    FadeButtonBlock button;
    button.Caption = QStringLiteral("B");
    // Block version 0, then the caption as a 32-bit count of 1 followed by one UTF-16 unit.
    const QByteArray expected = test::bytes({0, 0, 0, 0, 1, 0, 0, 0, 'B', 0}) + defaultFontBytes() +
                                test::bytes({
                                    0,    0,    0,    0,              // no picture
                                    5,    0,    0,    0, 0,           // margin, picture left
                                    5,    0,    0,    0,              // space
                                    0x80, 0xC0, 0xFF, 0,              // back colour
                                    0xDD, 0xEE, 0xFF, 0,              // border colour
                                    0,    0,    0,    0,              // fade parameters: version
                                    20,   0,    0,    0, 1,           // normal 20 %, mouse opacities on
                                    50,   0,    0,    0, 1,           // mouse over 50 %, fade on
                                    10,   0,    0,    0, 10, 0, 0, 0, // fade in and out steps
                                    30,   0,    0,    0,              // mouse down 30 %
                                    10,   0,    0,    0,              // the fade-out step again
                                });
    // Comparing hex strings makes gtest print both layouts, so a shifted field is visible.
    EXPECT_EQ(test::hex(test::blockBytes(button)), test::hex(expected));
}

// Angle 300 is 0x012C and is written low byte first as 0x2C, 0x01. RowPitch -2 becomes the 16-bit
// pair 0xFE, 0xFF. The one-line text is stored as 3 UTF-16 units: 'S' followed by 13 and 10.
TEST(EffectBlocks, GoldenBytesOfAScrollText) {
    ScrollTextBlock scroll;
    scroll.Text = {QStringLiteral("S")};
    scroll.TextEffect.Angle = 300;
    scroll.LabelEffect = leUntilNextLabel;
    scroll.Quality = aqLow;
    scroll.RowPitch = -2;
    const QByteArray expected =
        test::bytes({
            0,    0,    0,    0,       // block version
            0,    0,                   // not active, left
            0xFF, 0xFF, 0xFF, 0,       // white background
            0,    0,    0,    0, 0, 1, // no picture, tiled, fade
            10,   0,    0,    0,       // fade height
        }) +
        defaultFontBytes() +
        test::bytes({
            // the text effect, no version of its own
            100,  0,    0,    0, 0x2C, 1,    0,  0,    0,  0, 0, 0, // alpha, angle, blur
            0,    0,    0,    0, 0,    0,                           // mirror, noise, outline
            0,    0,    0,    0, 0,    0,                           // spray, mirror, gradient off
            0xFF, 0xFF, 0xFF, 0, 8,    0,    0,  0x80, 0,           // white to window text, left to right
            70,   0,    0,    0, 1,    0,    0,  0,                 // shadow alpha, blur
            0x44, 0x44, 0x44, 0, 1,                                 // shadow colour, on
            2,    0,    0,    0, 2,    0,    0,  0,                 // shadow offsets
            1,    0,    0,    0, 0,    0,                           // texture on, tiled, no picture
            0,    0,    0,    0, 1,                                 // head space, label effect
            3,    0,    0,    0, 'S',  0,    13, 0,    10, 0,       // text
            2,    0xFE, 0xFF,                                       // quality low, row pitch -2
            0,    0,    0,    0,                                    // tail space
            1,    0,    0,    0,                                    // word wrap in four bytes
            0,    0,    0,    0, 0xD0, 0x07, 0,  0,                 // repeats, repeat delay
            60,   0,    0,    0, 1,    0,    0,  0,                 // scroll delay, step
        });
    EXPECT_EQ(test::hex(test::blockBytes(scroll)), test::hex(expected));
}

// The fade parameter record holds the fade-out step twice. The reader must end up with the second
// value.
TEST(EffectBlocks, TheSecondFadeOutStepIsTheOneKept) {
    // Offsets: version 0–3, normal alpha 4–7, enabled flag 8, mouse-over alpha 9–12, fade flag 13,
    // fade-in 14–17, first fade-out 18–21 (7), mouse-down 22–25, second fade-out 26–29 (9).
    const QByteArray stored = test::bytes({0, 0, 0, 0, 40, 0, 0, 0, 1, 60, 0, 0, 0, 0, 5, 0, 0, 0, //
                                           7, 0, 0, 0, 25, 0, 0, 0, 9, 0,  0, 0});
    FadeParamBlock fade;
    StderrMessageSink err;
    StreamReader r(stored, err);
    ASSERT_TRUE(ReadSubBlock(r, fade));
    // Shows that all 30 bytes were consumed, so the second copy was read and not skipped.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(fade.NormalAlpha, 40);
    EXPECT_TRUE(fade.MouseAlphaEnabled);
    EXPECT_EQ(fade.MouseOverAlpha, 60);
    EXPECT_FALSE(fade.Fade);
    EXPECT_EQ(fade.FadeInStep, 5);
    EXPECT_EQ(fade.MouseDownAlpha, 25);
    EXPECT_EQ(fade.FadeOutStep, 9);
    // Written back, both copies carry the kept value.
    QByteArray expected = stored;
    // Writing puts the kept 9 in both places, so the first copy at offset 18 changes from 7 to 9.
    expected.replace(18, 4, le32(9));
    EXPECT_EQ(test::hex(test::subBlockBytes(fade)), test::hex(expected));
}

TEST(EffectBlocks, BlockVersions) {
    LabelBlock label;
    TextBlock text;
    FadeButtonBlock button;
    ScrollTextBlock scroll;
    const QByteArray labelBytes = test::blockBytes(label);
    const QByteArray textBytes = test::blockBytes(text);
    // Both lambdas take the bytes by value, so each case edits its own copy and labelBytes and
    // textBytes stay unchanged for later cases.
    auto withVersion = [](QByteArray b, int32_t version) { return b.replace(0, 4, le32(version)); };
    auto withFadeVersion = [](QByteArray b, int32_t version) {
        // The fade parameter record is the last 30 bytes of each block, so its version word starts
        // at size − kFadeParamBytes.
        return b.replace(b.size() - kFadeParamBytes, 4, le32(version));
    };
    const struct {
        TObjectType kind;
        QByteArray data;
        bool loads;
    } cases[] = {
        {otLabel, labelBytes, true},
        {otLabel, withVersion(labelBytes, 2), false},
        {otText, textBytes, true},
        {otText, withVersion(textBytes, 2), false},
        {otFadeButton, withVersion(test::blockBytes(button), 1), false},
        {otScrollText, withVersion(test::blockBytes(scroll), 1), false},
        // A fade parameter record of a newer version fails the whole block.
        {otFadeButton, withFadeVersion(test::blockBytes(button), 1), false},
        {otLabel, withFadeVersion(labelBytes, 1), false},
        {otText, withFadeVersion(textBytes, -1), false},
    };
    // Each case gets a fresh block and sink. A failed read must leave exactly one data-error
    // message, and a good read must leave none.
    for (const auto& c : cases) {
        // Puts the case's hex bytes into any failure output, since the cases differ only in data.
        SCOPED_TRACE(test::hex(c.data).toStdString());
        test::RecordingSink sink;
        auto block = makeEffectBlock(c.kind);
        StreamReader r(c.data, sink);
        EXPECT_EQ(ReadObjectBlock(r, *block), c.loads);
        if (c.loads)
            EXPECT_TRUE(sink.messages.isEmpty());
        else
            EXPECT_EQ(sink.messages,
                      QStringList{"Data Error: Invalid data, maybe software version problem."});
    }
}

// Takes the version-1 bytes the writer produces, drops the version word and the 45 animation bytes
// (mid(49)), and prefixes version 0. The reader must skip the animation fields, leave Anim at its
// defaults and still read every later field.
TEST(EffectBlocks, VersionZeroTextsLoadWithoutAnimation) {
    LabelBlock label;
    label.Anim.AnimActive = true;
    label.Anim.AnimInStyle = tavBlur;
    label.Caption = QStringLiteral("L");
    label.Border = 3;
    label.FadeParam.NormalAlpha = 45;
    const QByteArray label1 = test::blockBytes(label);
    LabelBlock label0;
    StderrMessageSink err;
    // A caption, a border and a fade alpha that differ from the defaults show that the fields
    // after the missing animation are still in place.
    StreamReader r(le32(0) + label1.mid(4 + kAnimBytes), err);
    ASSERT_TRUE(ReadObjectBlock(r, label0));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(label0.Anim, TextAnimationBlock{});
    EXPECT_EQ(label0.Caption, QStringLiteral("L"));
    EXPECT_EQ(label0.Border, 3);
    EXPECT_EQ(label0.FadeParam.NormalAlpha, 45);

    TextBlock text;
    text.Anim.AnimRepeatCount = 4;
    text.Text = {QStringLiteral("one"), QStringLiteral("two")};
    text.RowPitch = 6;
    const QByteArray text1 = test::blockBytes(text);
    TextBlock text0;
    // The same check for a two-line text with a non-default row pitch, which sits after the text
    // lines.
    StreamReader r0(le32(0) + text1.mid(4 + kAnimBytes), err);
    ASSERT_TRUE(ReadObjectBlock(r0, text0));
    EXPECT_TRUE(r0.atEnd());
    EXPECT_EQ(text0.Anim, TextAnimationBlock{});
    EXPECT_EQ(text0.Text, text.Text);
    EXPECT_EQ(text0.RowPitch, 6);
}

// Each cut stream must produce an "Error: " message whose suffix names the routine that ran out of
// data, not the block reader that called it.
TEST(EffectBlocks, CutDataIsReportedByTheInnermostRoutine) {
    FadeButtonBlock button;
    button.Caption = QStringLiteral("B");
    const QByteArray buttonBytes = test::blockBytes(button);
    LabelBlock label;
    const QByteArray labelBytes = test::blockBytes(label);
    TextBlock text;
    const QByteArray textBytes = test::blockBytes(text); // "New Text" takes 24 bytes
    ScrollTextBlock scroll;
    const QByteArray scrollBytes = test::blockBytes(scroll);
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* routine;
    } cases[] = {
        {otFadeButton, buttonBytes.left(9), "/5210)."},                      // inside the caption
        {otFadeButton, buttonBytes.left(20), "/5208)."},                     // inside the font
        {otFadeButton, buttonBytes.left(42), "/5482)."},                     // inside the margin
        {otFadeButton, buttonBytes.left(buttonBytes.size() - 2), "/5202)."}, // inside the fade parameters
        {otLabel, labelBytes.left(10), "/5416)."},                           // inside the animation
        {otLabel, labelBytes.left(labelBytes.size() - 27), "/5202)."},       // fade parameters cut short
        {otText, textBytes.left(4 + kAnimBytes + 6), "/5210)."},             // inside the text
        {otText, textBytes.left(4 + kAnimBytes + 24), "/5414)."}, // inside the reserved byte's neighbours
        {otScrollText, scrollBytes.left(scrollBytes.size() - 18), "/5422)."}, // inside the word wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        const QString message = test::readBlockFailure(c.kind, c.data);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.routine)) << message.toStdString();
    }
}

// initNew puts the given name into the caption, or into a one-line text list for the text kinds.
TEST(EffectBlocks, NewObjectsShowTheirName) {
    FadeButtonBlock button;
    button.initNew(QStringLiteral("FadeButton1"));
    EXPECT_EQ(button.Caption, QStringLiteral("FadeButton1"));
    LabelBlock label;
    label.initNew(QStringLiteral("FadeLabel1"));
    EXPECT_EQ(label.Caption, QStringLiteral("FadeLabel1"));
    TextBlock text;
    text.initNew(QStringLiteral("FadeText1"));
    EXPECT_EQ(text.Text, QStringList{QStringLiteral("FadeText1")});
    ScrollTextBlock scroll;
    scroll.initNew(QStringLiteral("ScrollText1"));
    EXPECT_EQ(scroll.Text, QStringList{QStringLiteral("ScrollText1")});
}
