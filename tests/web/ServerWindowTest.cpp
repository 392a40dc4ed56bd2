// The server's window: its title, size and balloon text, and its
// "Shut Down..." command, which quits the application's event loop.
#include "web/ServerWindow.h"

#include "support/GuiApp.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dovetrel;

TEST(ServerWindowTest, ShowsThePortAndShutsDownFromItsMenu) {
    test::guiApp();
    web::ServerWindow window(QStringLiteral("Orders"), 8080, QIcon());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Orders"));
    EXPECT_EQ(window.size(), QSize(354, 73));
    EXPECT_EQ(window.balloonText(),
              QStringLiteral("The application server started, listening on port: 8080"));
    EXPECT_EQ(window.findChild<QLabel*>()->text(), window.balloonText());
    ASSERT_NE(window.trayIcon()->contextMenu(), nullptr);
    EXPECT_EQ(window.trayIcon()->contextMenu()->actions().value(0), window.shutDownAction());
    EXPECT_EQ(window.shutDownAction()->text(), QStringLiteral("Shut Down..."));
    window.show();

    // "Shut Down..." closes the window and quits the loop the server waits in.
    bool quit = false;
    QTimer::singleShot(0, &window, [&] { window.shutDownAction()->trigger(); });
    QTimer::singleShot(5000, [&] { QCoreApplication::exit(1); });
    quit = QCoreApplication::exec() == 0;
    EXPECT_TRUE(quit);
    EXPECT_FALSE(window.isVisible());
}
