/*
 * Checks the binary stream primitives byte by byte: length-prefixed strings, line splitting and
 * joining, action records and nested action lists, pictures, and actions packed into a hint
 * string. Writes go through a StreamWriter whose bytes are taken afterwards, and reads go through
 * a StreamReader over those bytes. A RecordingSink catches error messages so tests can count them
 * and check their endings. Malformed-input cases expect a false result with exactly one message.
 */
#include "model/StreamPrimitives.h"
#include "model/BlockCodec.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;
using dovetrel::test::bytes;
using dovetrel::test::RecordingSink;

namespace {

// Runs a write callback against a fresh writer and returns the bytes it produced. A false return
// fails the enclosing test, but the bytes are still returned.
QByteArray written(const std::function<bool(StreamWriter&)>& write) {
    StderrMessageSink err;
    StreamWriter w(err);
    EXPECT_TRUE(write(w));
    return w.takeData();
}

} // namespace

TEST(StreamString, EncodesCountThenUtf16Units) {
    // Expected layout is a 32-bit little-endian count of UTF-16 code units, then each unit low
    // byte first. "Ab" is the count 2 followed by 0x41 0x00 0x62 0x00, 8 bytes in all, and an
    // empty string is just a zero count.
    EXPECT_EQ(written([](StreamWriter& w) { return WriteStreamString(w, QString()); }), bytes({0, 0, 0, 0}));
    EXPECT_EQ(written([](StreamWriter& w) { return WriteStreamString(w, QStringLiteral("Ab")); }),
              bytes({2, 0, 0, 0, 0x41, 0, 0x62, 0}));
    QString back;
    StderrMessageSink err;
    StreamReader r(bytes({2, 0, 0, 0, 0x41, 0, 0x62, 0}), err);
    ASSERT_TRUE(ReadStreamString(r, back));
    EXPECT_EQ(back, QStringLiteral("Ab"));
}

TEST(StreamString, RefusesCountsTheDataCannotHold) {
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"negative", bytes({0xff, 0xff, 0xff, 0xff})},
        {"past the end", bytes({3, 0, 0, 0, 0x41, 0, 0x62, 0})},
        {"huge", bytes({0xff, 0xff, 0xff, 0x7f, 0x41, 0})},
        {"no count", bytes({1, 0})},
    };
    // The count 0xffffffff reads as negative. A count of 3 needs 6 bytes where only 4 follow. A
    // count of 0x7fffffff units far exceeds the 2 bytes present. Two bytes cannot even hold the
    // count.
    for (const auto& c : cases) {
        RecordingSink sink;
        StreamReader r(c.data, sink);
        QString out;
        EXPECT_FALSE(ReadStreamString(r, out)) << c.what;
        ASSERT_EQ(sink.messages.size(), 1) << c.what;
        EXPECT_TRUE(sink.messages[0].endsWith(QStringLiteral("/5210)."))) << sink.messages[0].toStdString();
    }
}

TEST(StreamStrings, SplitsAtAnyLineBreakAndDropsTheFinalOne) {
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {QStringLiteral("a\rb\nc"), {"a", "b", "c"}},
        {QStringLiteral("\r\n"), {""}},
        {QStringLiteral("a\n\nb"), {"a", "", "b"}},
    };
    // A CRLF pair, a lone CR or a lone LF each end a line. A final break adds no empty line, yet a
    // break alone still yields one empty line.
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
    // joinLines puts CRLF after every line, the last one included.
    EXPECT_EQ(joinLines({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
}

TEST(StreamAction, EmptyActionTakes34Bytes) {
    const QByteArray b = written([](StreamWriter& w) {
        TAuAction empty;
        return WriteRecord(w, empty);
    });
    // 34 bytes follow from the layout the deep-nesting test writes: a 4-byte version, a command
    // byte, four empty strings of 4 bytes each, a flag byte, a 4-byte int and two empty list
    // counts of 4 bytes each.
    EXPECT_EQ(b.size(), 34);
}

TEST(StreamAction, NestedListsRoundTrip) {
    TAuAction a;
    a.Command = ctIfThenElse;
    a.Param1 = QStringLiteral("Edit1");
    a.OptionBool = true;
    a.OptionInt = -7;
    a.Actions1.push_back(TAuAction{ctMessage, "hi", "", "", "", false, 2, {}, {}});
    a.Actions2.push_back(TAuAction{ctExit, "", "", "", "", false, 0, {}, {}});
    TAuActions list{a};
    const QByteArray b = written([&](StreamWriter& w) { return WriteActionList(w, list); });
    TAuActions back;
    StderrMessageSink err;
    StreamReader r(b, err);
    ASSERT_TRUE(ReadActionList(r, back));
    // atEnd shows the reader consumed exactly the bytes written, no more and no fewer.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back, list);
}

TEST(StreamAction, WrongVersionIsADataError) {
    RecordingSink sink;
    QByteArray b = written([](StreamWriter& w) { return WriteActionList(w, {TAuAction{}}); });
    // Byte 4 follows the list's 4-byte count, so it is the first byte of the action's version
    // word. Changing it must give the generic data error.
    b[4] = 1; // the action's version word
    TAuActions back;
    StreamReader r(b, sink);
    EXPECT_FALSE(ReadActionList(r, back));
    EXPECT_EQ(sink.messages, QStringList{"Data Error: Invalid data, maybe software version problem."});
}

TEST(StreamAction, DeepNestingFailsCleanly) {
    // Each level is a list of one action whose first nested list holds the next.
    StderrMessageSink err;
    StreamWriter w(err);
    // Each level writes a list count of 1, then an action whose fields are all zero or empty, and
    // continues with the next level as that action's first nested list. Nothing ever closes the
    // 100000 levels, and the reader must answer with false and a single message.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        w.writeI32(1);
        w.writeI32(0);
        w.writeU8(0);
        for (int k = 0; k < 4; ++k)
            w.writeI32(0);
        w.writeU8(0);
        w.writeI32(0);
    }
    RecordingSink sink;
    TAuActions back;
    StreamReader r(w.data(), sink);
    EXPECT_FALSE(ReadActionList(r, back));
    EXPECT_EQ(sink.messages.size(), 1);
}

TEST(StreamPicture, KeepsClassNameAndBytesAndRefusesUnknownClasses) {
    // The picture keeps its class name and raw bytes as given, 15 bytes here, and both must come
    // back unchanged.
    TPicture p{QStringLiteral("tpngimage"), QByteArray("\x89PNG-not-really", 15)};
    const QByteArray b = written([&](StreamWriter& w) { return WriteStreamPicture(w, p); });
    TPicture back;
    StderrMessageSink err;
    StreamReader r(b, err);
    ASSERT_TRUE(ReadStreamPicture(r, back));
    EXPECT_EQ(back, p);

    // A TBitmap with no bytes writes only a zero word.
    EXPECT_EQ(written([](StreamWriter& w) {
                  return WriteStreamPicture(w, TPicture{"TBitmap", {}});
              }),
              bytes({0, 0, 0, 0}));

    RecordingSink sink;
    // The class TFoo writes without complaint, but reading it back is refused with one message.
    const QByteArray foreign = written([](StreamWriter& w) { return WriteStreamPicture(w, {"TFoo", "x"}); });
    StreamReader r2(foreign, sink);
    EXPECT_FALSE(ReadStreamPicture(r2, back));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].endsWith(QStringLiteral("/5206).")));
}

TEST(PackedActions, EmptyListPacksToFourCodeUnits) {
    RecordingSink sink;
    QString hint;
    ASSERT_TRUE(PackActions(QStringLiteral("Item1"), {}, hint, sink));
    // A packed hint is the name, a code unit 1 as separator, then the packed actions. An empty
    // list packs to four zero code units.
    EXPECT_EQ(hint, QStringLiteral("Item1") + QChar(1) + QString(4, QChar(0)));
    EXPECT_EQ(GetPackedName(hint), QStringLiteral("Item1"));
    // The list is pre-filled, so the empty result shows UnpackActions replaces the list rather
    // than appending to it.
    TAuActions list{TAuAction{}};
    ASSERT_TRUE(UnpackActions(hint, list, sink));
    EXPECT_TRUE(list.empty());
}

TEST(PackedActions, RoundTripAndForeignHints) {
    TAuActions list{TAuAction{ctShowForm, "Form2", "", "", "", true, 1, {}, {}}};
    RecordingSink sink;
    QString hint;
    ASSERT_TRUE(PackActions(QStringLiteral("Open"), list, hint, sink));
    TAuActions back;
    ASSERT_TRUE(UnpackActions(hint, back, sink));
    EXPECT_EQ(back, list);
    // A plain hint has no name and no actions.
    EXPECT_EQ(GetPackedName(QStringLiteral("just a tip")), QString());
    ASSERT_TRUE(UnpackActions(QStringLiteral("just a tip"), back, sink));
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(sink.messages.isEmpty());
    // A cut packed part fails without reading past it, and says so.
    EXPECT_FALSE(UnpackActions(hint.left(hint.size() - 20), back, sink));
    EXPECT_EQ(sink.messages.size(), 1);
}
