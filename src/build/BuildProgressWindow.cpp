/*
 * Shows a small build progress dialog under a wait cursor while a build runs on the GUI thread.
 * beginProgress sets the cursor, builds and centres the dialog, and lets it paint. setProgress
 * moves the bar and pumps events again. closeProgress drops the window and restoreCursor undoes
 * the cursor; the destructor calls both, so a build that ends early still cleans up.
 */
#include "build/BuildProgressWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace dovetrel {

ProgressWindowBuildHost::ProgressWindowBuildHost() = default;

ProgressWindowBuildHost::~ProgressWindowBuildHost() {
    closeProgress();
    restoreCursor();
}

void ProgressWindowBuildHost::beginProgress() {
    // m_cursorSet keeps a second beginProgress from stacking another override cursor, since each
    // one needs its own restore.
    if (!m_cursorSet) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
    // Replacing the pointer destroys any earlier dialog together with its bar.
    m_window = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowTitleHint);
    m_window->setWindowTitle(QStringLiteral("Build"));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(new QLabel(QStringLiteral("Progress:"), m_window.get()));
    m_bar = new QProgressBar(m_window.get());
    m_bar->setRange(0, kBuildProgressMaximum);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
    m_window->adjustSize();
    // Placed before it shows, and again once the frame around it is known.
    centreOnScreen();
    m_window->show();
    centreOnScreen();
    // The build runs on this thread: let the window paint before it starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindowBuildHost::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

void ProgressWindowBuildHost::setProgress(int step) {
    if (!m_bar) return;
    m_bar->setValue(step);
    // User input is left out so that clicks are not acted on while the build runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindowBuildHost::closeProgress() {
    // The bar is a child of the window and dies with it; clearing m_bar makes later setProgress
    // calls do nothing.
    m_bar = nullptr;
    m_window.reset();
}

void ProgressWindowBuildHost::restoreCursor() {
    if (m_cursorSet) QApplication::restoreOverrideCursor();
    m_cursorSet = false;
}

} // namespace dovetrel
