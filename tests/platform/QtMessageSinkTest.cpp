/*
 * Tests the sinks that show modal message boxes, and the stderr mode of GuiMessageSink. show()
 * blocks in the box's own event loop, so showAndAct starts a 10 ms timer before calling it. The
 * timer's handler waits for a QMessageBox to become the active modal widget, stops polling, and
 * hands the box to the test, which inspects it and closes it. show() then returns the answer for
 * the button that was used. When DOVETREL_MESSAGES is "stderr", GuiMessageSink writes "caption:
 * text" lines and returns the default answer without showing a box.
 */
#include "platform/QtMessageSink.h"

#include "support/GuiApp.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

using namespace dovetrel;
using dovetrel::test::guiApp;

namespace {

// Shows a box through the sink and lets `act` handle it once it is open.
MessageAnswer showAndAct(MessageSink& sink, MessageButtons buttons, MessageAnswer defaultAnswer,
                         const std::function<void(QMessageBox&)>& act) {
    guiApp();
    QTimer poll;
    // The handler only runs inside the event loop that show() starts; stopping the timer before
    // act keeps a later tick from handling the same box twice.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            act(*box);
        }
    });
    poll.start(10);
    return sink.show(QStringLiteral("Confirm"), QStringLiteral("Delete the form?"), MessageIcon::Question,
                     buttons, defaultAnswer);
}

TEST(QtMessageSink, ShowsCaptionTextIconAndDefaultButton) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QtMessageSink sink;
    const MessageAnswer answer =
        showAndAct(sink, MessageButtons::YesNoCancel, MessageAnswer::No, [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            EXPECT_EQ(box.buttons().size(), 3);
            // The default button follows defaultAnswer, so clicking it must return No here.
            box.defaultButton()->click();
        });
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Confirm"));
    EXPECT_EQ(text, QStringLiteral("Delete the form?"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(QtMessageSink, ClosingTheBoxAnswersWithTheNoActionButton) {
    // Closing the box by reject answers with the button that takes no action: Ok when it is the
    // only button, Cancel where there is one, and No for Yes/No. The Yes default passed below
    // plays no part.
    const std::pair<MessageButtons, MessageAnswer> cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
    };
    QtMessageSink sink;
    for (const auto& [buttons, expected] : cases) {
        EXPECT_EQ(showAndAct(sink, buttons, MessageAnswer::Yes, [](QMessageBox& box) { box.reject(); }),
                  expected);
    }
}

TEST(QtMessageSink, StderrMessagesReplaceTheBoxes) {
    // The variable's earlier value is kept so it can be put back at the end of the test.
    const QByteArray saved = qgetenv("DOVETREL_MESSAGES");
    qputenv("DOVETREL_MESSAGES", "stderr");
    GuiMessageSink lines;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lines.show(QStringLiteral("Confirm"), QStringLiteral("Delete the form?"), MessageIcon::Question,
                         MessageButtons::YesNo, MessageAnswer::No),
              MessageAnswer::No);
    // In stderr mode show() returns the default answer with no box, after writing caption and text
    // on one line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Confirm: Delete the form?\n");
    qunsetenv("DOVETREL_MESSAGES");
    // With the variable unset, a new GuiMessageSink shows a real box, which the handler must see
    // before the default Yes comes back.
    GuiMessageSink boxes;
    bool shown = false;
    EXPECT_EQ(showAndAct(boxes, MessageButtons::YesNo, MessageAnswer::Yes,
                         [&](QMessageBox& box) {
                             shown = true;
                             box.defaultButton()->click();
                         }),
              MessageAnswer::Yes);
    EXPECT_TRUE(shown);
    // The old value is restored only when it was non-empty; otherwise the variable stays unset.
    if (!saved.isEmpty()) qputenv("DOVETREL_MESSAGES", saved);
}

} // namespace
