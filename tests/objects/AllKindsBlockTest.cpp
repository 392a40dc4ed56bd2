// Every one of the 72 kinds: a block exists, carries the kind's defaults,
// survives a round trip with a non-default value in every field, and a cut
// block fails its object and its form with exactly one message.
#include "model/BlockCodec.h"
#include "model/FormStream.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/Routine.h"
#include "model/json/ProjectJson.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

// For every kind, the factory must give a block of that kind whose default bytes are non-empty and
// round-trip exactly. After fillNonDefault the bytes must differ from the defaults and still
// round-trip.
TEST(AllKinds, EveryKindRoundTripsWithNonDefaultValues) {
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const KindInfo& info = kindInfo(TObjectType(k));
        SCOPED_TRACE(info.enumName);
        auto block = CreateObjectBlock(TObjectType(k));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->kind(), k);
        const QByteArray defaults = test::blockBytes(*block);
        ASSERT_FALSE(defaults.isEmpty());
        EXPECT_TRUE(test::roundTripsExactly(*block)) << "defaults";

        test::fillNonDefault(*block, k);
        QByteArray first;
        EXPECT_TRUE(test::roundTripsExactly(*block, &first));
        EXPECT_NE(first, defaults);
        // The block starts with the kind's current version as four bytes, low byte first: version
        // 1 gives 01 00 00 00.
        EXPECT_EQ(first.left(4), test::bytes({info.currentVersion, 0, 0, 0}));
    }
}

// Kind 72 is one past the last of the 72 kinds (0 to 71), so no info exists for it and its display
// name is the fallback string.
TEST(AllKinds, UnknownBytesNameNoKind) {
    EXPECT_EQ(findKindInfo(72), nullptr);
    EXPECT_EQ(KindDisplayName(72), QStringLiteral("Unknow"));
    EXPECT_EQ(KindDisplayName(otRepExpr), QStringLiteral("RepSUM"));
    EXPECT_EQ(kindFromEnumName(QStringLiteral("otMultilineText")), int(otMultilineText));
    EXPECT_EQ(kindFromEnumName(QStringLiteral("otNothing")), -1);
}

TEST(AllKinds, ACutBlockFailsItsObjectAndFormWithOneMessage) {
    for (int k = 0; k < kObjectTypeCount; ++k) {
        SCOPED_TRACE(kindInfo(TObjectType(k)).enumName);
        TFormModel form = InitForm(QStringLiteral("F"), false);
        auto child = NewAuObject();
        child->ObjectName = QStringLiteral("X");
        child->ObjectType = TObjectType(k);
        child->Block = CreateObjectBlock(TObjectType(k));
        test::fillNonDefault(*child->Block, k);
        form.Root->appendChild(std::move(child));
        StderrMessageSink err;
        StreamWriter w(err);
        ASSERT_TRUE(SaveFormStream(w, form));
        // Drop the last byte of the child's block: the stream ends with the
        // block followed by the child's own child count.
        QByteArray data = w.takeData();
        data.remove(data.size() - 5, 1);

        test::RecordingSink sink;
        TFormModel back;
        StreamReader r(data, sink);
        EXPECT_FALSE(LoadFormStream(r, back));
        // Exactly one message is allowed: failing the block must not add further messages from the
        // object and the form that contain it.
        EXPECT_EQ(sink.messages.size(), 1) << sink.messages.join(" | ").toStdString();
    }
}

TEST(AllKinds, EveryKindSurvivesItsJsonForm) {
    for (int k = 0; k < kObjectTypeCount; ++k) {
        SCOPED_TRACE(kindInfo(TObjectType(k)).enumName);
        auto block = CreateObjectBlock(TObjectType(k));
        // Seeded with k + 100 so the values differ from those used in the byte round trip.
        test::fillNonDefault(*block, k + 100);
        const QJsonObject json = ObjectBlockToJson(*block);
        auto back = CreateObjectBlock(TObjectType(k));
        QString error;
        ASSERT_TRUE(ObjectBlockFromJson(json, *back, error)) << error.toStdString();
        // Reading the JSON back must restore the same bytes and produce the same JSON again.
        EXPECT_EQ(test::blockBytes(*back), test::blockBytes(*block));
        EXPECT_EQ(ObjectBlockToJson(*back), json);
    }
}
