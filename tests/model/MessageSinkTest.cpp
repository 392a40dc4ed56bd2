// Error boxes of storage and runtime code show where their sink shows them:
// a web application's sink passes its other boxes on and leaves the error
// boxes out.
#include "model/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

void showEveryKind(MessageSink& sink) {
    ShowErrorBox(sink, QStringLiteral("Disk full"));
    ShowDataError(sink);
    ShowUnknownKindError(sink);
    ShowStreamError(sink, kErrorNoData, 1234);
    showMessage(sink, QStringLiteral("Information"), QStringLiteral("Saved"), MessageIcon::Information);
}

TEST(MessageSink, AWebApplicationsSinkLeavesTheErrorBoxesOut) {
    test::RecordingSink desktop;
    showEveryKind(desktop);
    ASSERT_EQ(desktop.messages.size(), 5);
    EXPECT_EQ(desktop.messages[0], QStringLiteral("Error: Disk full"));
    EXPECT_EQ(desktop.messages[1],
              QStringLiteral("Data Error: Invalid data, maybe software version problem."));
    EXPECT_EQ(desktop.messages[2],
              QStringLiteral("Error: Unknown object type, maybe file version has problem."));
    EXPECT_TRUE(desktop.messages[3].endsWith(QStringLiteral("(Error Code: 61/1234).")))
        << desktop.messages[3].toStdString();

    test::RecordingSink browser;
    WebMessageSink web(browser);
    showEveryKind(web);
    EXPECT_EQ(browser.messages, QStringList{QStringLiteral("Information: Saved")});
}

} // namespace
