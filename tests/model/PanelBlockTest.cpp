#include "objects/containers/PanelBlock.h"
#include "model/BlockCodec.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

TEST(PanelBlock, GoldenBytesOfADefaultPanel) {
    PanelBlock panel;
    panel.PanelBack.Caption = QStringLiteral("P");
    QByteArray expected = test::bytes({
        0,  0,   0, 0,                        // panel block version
        0,  0,   0, 0,                        // background version
        0,  0,   0, 0,                        // picture: no class
        1,  0,   0, 0,    'P', 0,             // caption
        2,  1,   2, 0,                        // alignment, layout, picture style, gradient
        0,  0,   0, 0,                        // gradient colour
        1,  2,                                // border box, raised
        20, 0,   0, 0x80, 16,  0, 0,    0x80, // highlight, shadow (system colours)
        15, 0,   0, 0x80,                     // panel colour button face
        0,                                    // border style
        6,  0,   0, 0,    'T', 0, 'a',  0,    'h', 0, 'o', 0, 'm',
        0,  'a', 0, 8,    0,   0, 0x80, 8,    0,   0, 0,   1, 0, // font colour, size, charset, style
    });
    EXPECT_EQ(test::hex(test::blockBytes(panel)), test::hex(expected));
}

TEST(PanelBlock, RoundTrips) {
    PanelBlock panel;
    test::fillNonDefault(panel);
    EXPECT_TRUE(test::roundTripsExactly(panel));
}

TEST(PanelBlock, CutDataIsReportedByTheInnermostRoutine) {
    PanelBlock panel;
    panel.PanelBack.Caption = QStringLiteral("P");
    const QByteArray bytes = test::blockBytes(panel);
    const struct {
        int keep;
        const char* routine;
    } cases[] = {
        {14, "/5210)."},                    // inside the caption
        {20, "/4088)."},                    // inside the background's own fields
        {38, "/4090)."},                    // inside the panel colour
        {int(bytes.size()) - 1, "/5208)."}, // inside the font
    };
    for (const auto& c : cases) {
        test::RecordingSink sink;
        PanelBlock back;
        StreamReader r(bytes.left(c.keep), sink);
        EXPECT_FALSE(ReadObjectBlock(r, back));
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages[0].endsWith(c.routine)) << sink.messages[0].toStdString();
    }
}
