#include "platform/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include "support/GuiApp.h"

#include <gtest/gtest.h>

using namespace dovetrel;
using dovetrel::test::guiApp;

namespace {


// Shows a box through the sink and lets `act` handle it once it is open.
MessageAnswer showAndAct(MessageButtons buttons, MessageAnswer defaultAnswer,
                         const std::function<void(QMessageBox&)>& act) {
    guiApp();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            act(*box);
        }
    });
    poll.start(10);
    QtMessageSink sink;
    return sink.show(QStringLiteral("Confirm"), QStringLiteral("Delete the form?"), MessageIcon::Question,
                     buttons, defaultAnswer);
}

TEST(QtMessageSink, ShowsCaptionTextIconAndDefaultButton) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const MessageAnswer answer =
        showAndAct(MessageButtons::YesNoCancel, MessageAnswer::No, [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            EXPECT_EQ(box.buttons().size(), 3);
            box.defaultButton()->click();
        });
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Confirm"));
    EXPECT_EQ(text, QStringLiteral("Delete the form?"));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(QtMessageSink, ClosingTheBoxAnswersWithTheNoActionButton) {
    const std::pair<MessageButtons, MessageAnswer> cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
    };
    for (const auto& [buttons, expected] : cases) {
        EXPECT_EQ(showAndAct(buttons, MessageAnswer::Yes, [](QMessageBox& box) { box.reject(); }), expected);
    }
}

TEST(QtMessageSink, StderrMessagesReplaceTheBoxes) {
    const QByteArray saved = qgetenv("DOVETREL_MESSAGES");
    qputenv("DOVETREL_MESSAGES", "stderr");
    installGuiMessageSink();
    EXPECT_NE(dynamic_cast<StderrMessageSink*>(&messageSink()), nullptr);
    qunsetenv("DOVETREL_MESSAGES");
    installGuiMessageSink();
    EXPECT_NE(dynamic_cast<QtMessageSink*>(&messageSink()), nullptr);
    setMessageSink(nullptr);
    if (!saved.isEmpty()) qputenv("DOVETREL_MESSAGES", saved);
}

} // namespace
