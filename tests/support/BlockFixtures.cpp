/*
 * Helpers that fill blocks with non-default values and check that they encode and decode to the
 * same bytes. Filler is a FieldVisitor handed to a block's fields(), and each of its methods
 * overwrites one field. Values come from one running counter that starts at seed*7+3, so different
 * seeds give different values. blockBytes and subBlockBytes write a block with a StreamWriter.
 * roundTripsExactly reads those bytes into a fresh block of the same kind and writes that block
 * again. readBlockFailure expects a read to fail with exactly one message.
 */
#include "support/BlockFixtures.h"

#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dovetrel::test {

namespace {

class Filler final : public FieldVisitor {
  public:
    // For seed 1 the counter starts at 10, so the first value is 11.
    explicit Filler(int seed) : m_n(seed * 7 + 3) {}
    int version() const override { return 99; }
    void i32(const char*, int32_t& v) override { v = next(); }
    void u32(const char*, uint32_t& v) override { v = uint32_t(next()); }
    void i16(const char*, int16_t& v) override { v = int16_t(next()); }
    void u8(const char*, uint8_t& v, const EnumNames* names) override {
        const int n = names ? int(names->names.size()) : 250;
        // With n enum names the value lies in 1..n-1, so it is never 0. For example, n=4 and a
        // counter value of 11 give 1 + 11 % 3 = 3. Without names the range is 1..249. max(1, n-1)
        // keeps n of 0 or 1 from dividing by zero and then gives 1.
        v = uint8_t(1 + next() % std::max(1, n - 1));
    }
    // The flag is flipped, not set, so it differs from its default whatever that default is.
    void boolean(const char*, bool& v) override { v = !v; }
    void color(const char*, TColor& v) override { v = 0x00102030 + next(); }
    void f64(const char*, double& v) override { v = next() + 0.25; }
    void dateTime(const char*, double& v) override { v = 45000.5 + next(); }
    // The string holds a non-ASCII character, so the string encoding is tested beyond ASCII.
    void string(const char*, QString& v) override { v = QStringLiteral("s%1 \u00e9").arg(next()); }
    void lines(const char*, QStringList& v) override {
        // The empty middle line checks that empty lines survive.
        v = {QStringLiteral("line%1").arg(next()), QString(), QStringLiteral("z")};
    }
    void font(const char*, TFontData& v) override {
        v.Name = QStringLiteral("Face%1").arg(next());
        v.Color = next();
        // The size runs from 9 to 28.
        v.Size = 9 + next() % 20;
        v.Charset = 0;
        v.Style = 5;
    }
    void picture(const char*, TPicture& v) override {
        v.ClassName = QStringLiteral("TPngImage");
        v.Data = QByteArray("\x89PNG\r\n", 6) + QByteArray::number(next());
    }
    void actions(const char*, TAuActions& v) override {
        TAuAction a;
        a.Command = ctMessage;
        a.Param1 = QStringLiteral("p%1").arg(next());
        a.OptionInt = next();
        // One nested default action, so nested action lists are written too.
        a.Actions1.push_back(TAuAction{});
        v = {a};
    }
    void bytes(const char*, QByteArray& v) override {
        v = QByteArray("{\\rtf1 x}") + QByteArray::number(next());
    }
    // Sub-blocks are filled by the same visitor and keep drawing from its counter.
    void sub(const char*, SubBlock& v) override { v.fields(*this); }
    void listItem(const char*, TListViewItem& v) override {
        v.Name = QStringLiteral("Item%1").arg(next());
        v.Caption = QStringLiteral("Caption");
        v.Selected = true;
        v.SubItems = QStringLiteral("a\r\nb");
        actions(nullptr, v.ObjectItemActions);
        // The item gets one child, and that child gets none. At depth 0 the test passes and the
        // depth becomes 1. In the child, 1 < 1 fails but the depth still rises to 2. Each call
        // then steps it back down, so it returns to 0.
        if (m_depth++ < 1) {
            v.ListViewItems.resize(1);
            listItem(nullptr, v.ListViewItems[0]);
        }
        --m_depth;
    }
    void menuItem(const char*, TMenuItemData& v) override {
        v.Caption = QStringLiteral("Menu%1").arg(next());
        v.Checked = true;
    }
    void list(const char*, int32_t& count, qint64, const std::function<void(int)>& resize,
              const std::function<void(FieldVisitor&, int)>& element) override {
        // Lists inside list elements (a tree's child nodes) end after a few levels.
        count = m_listDepth < 3 ? 2 : 0;
        // Levels 0, 1 and 2 get two elements each; level 3 gets none.
        resize(count);
        ++m_listDepth;
        for (int i = 0; i < count; ++i)
            element(*this, i);
        --m_listDepth;
    }

  private:
    int next() { return ++m_n; }
    int m_n;
    int m_depth = 0;
    int m_listDepth = 0;
};

} // namespace

void fillNonDefault(ObjectBlock& block, int seed) {
    Filler f(seed);
    block.fields(f);
}

void fillNonDefault(SubBlock& block, int seed) {
    Filler f(seed);
    block.fields(f);
}

// Write errors go to stderr, and an empty array signals failure.
QByteArray blockBytes(ObjectBlock& block) {
    StderrMessageSink err;
    StreamWriter w(err);
    return WriteObjectBlock(w, block) ? w.takeData() : QByteArray();
}

QByteArray subBlockBytes(SubBlock& block) {
    StderrMessageSink err;
    StreamWriter w(err);
    return WriteSubBlock(w, block) ? w.takeData() : QByteArray();
}

// Returns false if the first form is empty, no block exists for the kind, the read fails or bytes
// are left unread. first and second are set only once both writes are done.
bool roundTripsExactly(ObjectBlock& block, QByteArray* first, QByteArray* second) {
    const QByteArray a = blockBytes(block);
    auto copy = CreateObjectBlock(block.kind());
    StderrMessageSink err;
    StreamReader r(a, err);
    if (a.isEmpty() || !copy || !ReadObjectBlock(r, *copy) || !r.atEnd()) return false;
    const QByteArray b = blockBytes(*copy);
    if (first) *first = a;
    if (second) *second = b;
    return a == b;
}

void expectNonDefaultRoundTrip(TObjectType kind, int seed) {
    SCOPED_TRACE(kindInfo(kind).enumName);
    auto block = CreateObjectBlock(kind);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->kind(), kind);
    // Encoded before filling, so the final check shows the filler changed what is written.
    const QByteArray defaults = blockBytes(*block);
    fillNonDefault(*block, seed);
    QByteArray written;
    EXPECT_TRUE(roundTripsExactly(*block, &written)); // and the reader stopped at the end
    EXPECT_NE(hex(written), hex(defaults));
}

// value(0) gives an empty string if no message was recorded.
QString readBlockFailure(TObjectType kind, const QByteArray& data) {
    RecordingSink sink;
    auto block = CreateObjectBlock(kind);
    StreamReader r(data, sink);
    EXPECT_FALSE(ReadObjectBlock(r, *block));
    EXPECT_EQ(sink.messages.size(), 1);
    return sink.messages.value(0);
}

} // namespace dovetrel::test
