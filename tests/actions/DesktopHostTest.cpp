/*
 * Checks the desktop host against a recording message sink and real top-level widgets. Message
 * boxes and errors arrive at the sink as "caption: text" lines, and an error takes the application
 * title from the role state as its caption. Window handles are found by title, are nonzero and
 * stable, and lead nowhere once their widget is gone. Programs can be started with or without
 * waiting for their exit code. An executable file counts as its own associated program. Each test
 * gets a fresh sink and host, with the GUI application from WithGuiApp.
 */
#include "platform/DesktopHost.h"
#include "model/RoleState.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

class DesktopHostTest : public ::testing::Test, public WithGuiApp {
  protected:
    RecordingSink sink;
    // Constructed from sink, so it must stay declared after it: members are initialized in
    // declaration order.
    DesktopHost host{sink};
};

TEST_F(DesktopHostTest, BoxesAndErrorsGoThroughTheProgramsMessageSink) {
    const QString savedTitle = roleState().ApplicationTitle;
    roleState().ApplicationTitle = QStringLiteral("Demo");
    // The call must give back the answer passed as its last argument, No here.
    EXPECT_EQ(host.messageBox(QStringLiteral("Caption"), QStringLiteral("Text"), MessageIcon::Question,
                              MessageButtons::YesNo, MessageAnswer::No),
              MessageAnswer::No);
    host.showError(QStringLiteral("Division by zero"));
    // The box keeps its own caption, and the error takes the application title set above.
    EXPECT_EQ(sink.messages,
              QStringList({QStringLiteral("Caption: Text"), QStringLiteral("Demo: Division by zero")}));
    // The title lives in global role state, so it is put back for the tests that follow.
    roleState().ApplicationTitle = savedTitle;
}

TEST_F(DesktopHostTest, WindowsAreFoundByTitleAndKeepTheirHandle) {
    auto first = std::make_unique<QWidget>();
    first->setWindowTitle(QStringLiteral("Probe One"));
    QWidget second;
    second.setWindowTitle(QStringLiteral("Probe Two"));
    // Handles are positive, distinct for distinct windows, and the same title yields the same
    // handle again.
    const int32_t one = host.findWindow(QStringLiteral("Probe One"));
    const int32_t two = host.findWindow(QStringLiteral("Probe Two"));
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
    EXPECT_NE(one, two);
    EXPECT_EQ(host.findWindow(QStringLiteral("Probe One")), one);
    EXPECT_EQ(host.findWindow(QStringLiteral("No Such Window")), 0);

    // Raising shows a hidden widget, and minimizing or restoring the application acts on that
    // shown window.
    host.raiseWindow(two);
    EXPECT_TRUE(second.isVisible());
    host.minimizeApplication();
    EXPECT_TRUE(second.isMinimized());
    host.restoreApplication();
    EXPECT_FALSE(second.isMinimized());

    // A closed window's handle leads nowhere.
    first.reset();
    host.raiseWindow(one);
    EXPECT_EQ(host.findWindow(QStringLiteral("Probe One")), 0);
}

TEST_F(DesktopHostTest, ProgramsRunWithTheirArgumentsAndAreWaitedFor) {
    // Waiting gives the shell's exit code, here 3 from "exit 3".
    const ProgramRun waited = host.runProgram(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, QString(), true);
    EXPECT_TRUE(waited.started);
    EXPECT_EQ(waited.exitCode, 3);
    EXPECT_TRUE(host.runProgram(QStringLiteral("/bin/true"), {}, QString(), false).started);
    // A missing program reports it never started, whether or not the call waits.
    EXPECT_FALSE(host.runProgram(QStringLiteral("/nonexistent/program"), {}, QString(), true).started);
    EXPECT_FALSE(host.runProgram(QStringLiteral("/nonexistent/program"), {}, QString(), false).started);
}

TEST_F(DesktopHostTest, AnExecutableIsItsOwnProgram) {
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("tool"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The owner's execute bit is what makes the file its own program; a missing file has no
    // program and gives an empty string.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(host.associatedProgram(tool), tool);
    EXPECT_EQ(host.associatedProgram(dir.filePath(QStringLiteral("absent.txt"))), QString());
    EXPECT_EQ(host.arguments(), QCoreApplication::arguments());
}

} // namespace
