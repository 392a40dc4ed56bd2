/*
 * Builds the server's small fixed window: a label, a shut-down button and a tray icon whose menu
 * holds the same command. Both the button and the menu command end in close, and closing quits the
 * application.
 */
#include "web/ServerWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace dovetrel::web {

ServerWindow::ServerWindow(const QString& title, uint16_t port, const QIcon& icon)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_balloon(QStringLiteral("The application server started, listening on port: %1").arg(port)) {
    setWindowTitle(title);
    setWindowIcon(icon);
    setFixedSize(354, 73);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_balloon, this));
    auto* button = new QPushButton(QStringLiteral("Shut Down..."), this);
    layout->addWidget(button, 0, Qt::AlignRight);
    connect(button, &QPushButton::clicked, this, &QWidget::close);

    auto* menu = new QMenu(this);
    m_shutDown = menu->addAction(QStringLiteral("Shut Down..."));
    connect(m_shutDown, &QAction::triggered, this, &QWidget::close);
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setContextMenu(menu);
    m_tray->setToolTip(title);
    // The window is centred on the primary screen when there is one; otherwise it keeps its
    // default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ServerWindow::~ServerWindow() = default;

// The icon and its balloon come with the window; 100 ms later the window
// goes, and only the icon tells that the server runs.
void ServerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts the tray icon and the hide. The flag is set before the tray
    // check, so without a notification area the window stays visible on later shows too.
    if (m_hideScheduled) return;
    m_hideScheduled = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_tray->show();
    m_tray->showMessage(windowTitle(), m_balloon, QSystemTrayIcon::Information);
    // The window is the timer's context, so the hide is dropped if the window is destroyed first.
    QTimer::singleShot(100, this, [this] { hide(); });
}

void ServerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The icon is hidden before quitting so it does not linger in the notification area.
    m_tray->hide();
    QCoreApplication::quit();
}

} // namespace dovetrel::web
