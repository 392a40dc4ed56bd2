// A thread's own message sink takes that thread's boxes only: quiet work in
// one thread (unpacking hints while importing) must not swallow a box that
// another thread shows at the same time.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>

using namespace dovetrel;

namespace {

class CollectingSink final : public MessageSink {
  public:
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon, MessageButtons,
                       MessageAnswer defaultAnswer) override {
        messages << caption + QStringLiteral(": ") + text;
        return defaultAnswer;
    }
    QStringList messages;
};

TEST(MessageSink, AThreadsOwnSinkTakesOnlyThatThreadsBoxes) {
    test::RecordingSink installed;
    CollectingSink workerSink;
    std::latch scoped(1), mainShown(1);
    std::thread worker([&] {
        {
            ThreadMessageSink scope(workerSink);
            scoped.count_down();
            mainShown.wait();
            showMessage(QStringLiteral("Worker"), QStringLiteral("inside"), MessageIcon::Information);
        }
        showMessage(QStringLiteral("Worker"), QStringLiteral("after"), MessageIcon::Information);
    });
    scoped.wait();
    showMessage(QStringLiteral("Main"), QStringLiteral("while the worker is quiet"),
                MessageIcon::Information);
    mainShown.count_down();
    worker.join();

    EXPECT_EQ(workerSink.messages, QStringList{QStringLiteral("Worker: inside")});
    EXPECT_EQ(installed.messages, (QStringList{QStringLiteral("Main: while the worker is quiet"),
                                               QStringLiteral("Worker: after")}));
}

} // namespace
