/*
 * Shows a location in an embedded web view when built with web engine support. Otherwise a centred
 * blue notice fills the control, and a left click on it asks the action host to open the location.
 * Either child is created on the first navigation and then resized with the control.
 */
#include "objects/media/WebBrowserWidget.h"

#include "actions/ActionHost.h"

#include <QLabel>
#include <QMouseEvent>

#ifdef DOVETREL_HAVE_WEBENGINE
#include <QWebEngineView>
#endif

namespace dovetrel {

TAuWebBrowser::TAuWebBrowser(ActionHost* host, QWidget* parent) : QWidget(parent), m_host(host) {
    resize(289, 193);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void TAuWebBrowser::navigate(const QUrl& location) {
    m_location = location;
#ifdef DOVETREL_HAVE_WEBENGINE
    // Created once; later navigations load into the same view.
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setGeometry(rect());
        m_view->show();
    }
    static_cast<QWebEngineView*>(m_view)->load(location);
#else
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        m_notice->setCursor(Qt::PointingHandCursor);
        QPalette blue = m_notice->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        m_notice->setPalette(blue);
        m_notice->setGeometry(rect());
        m_notice->installEventFilter(this);
        m_notice->show();
    }
    // The text is rewritten on each navigation to name the latest location.
    m_notice->setText(QStringLiteral("This program shows no web pages itself.\nPlease click here to open %1.")
                          .arg(location.toDisplayString()));
#endif
}

void TAuWebBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_view) m_view->setGeometry(rect());
    if (m_notice) m_notice->setGeometry(rect());
}

bool TAuWebBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Nothing opens without a host or a valid location. Returning false leaves the event to the
    // label as well.
    if (watched == m_notice && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_host && m_location.isValid())
        m_host->openUrl(m_location, ShellVerb::Open);
    return false;
}

} // namespace dovetrel
