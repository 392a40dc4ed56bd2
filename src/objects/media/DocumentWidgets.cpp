/*
 * DocumentBox is a coloured frame, bordered only for bsSingle, holding a hidden bold blue notice
 * label. showNotice stores an address that a left click on the label hands to the ActionHost to
 * open. Subclasses return their content widget from component(), which resizeEvent keeps over the
 * client area. TAuFlashPlayer only shows its notice; TAuPDFReader creates a fresh document and
 * view on each Run.
 */
#include "objects/media/DocumentWidgets.h"

#include "actions/ActionHost.h"
#include "objects/QtMapping.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>

namespace dovetrel {

namespace {

const QString kFlashNotice = QStringLiteral("Flash player is not installed.\r\nPlease click here to get it.");
const QString kFlashPage = QStringLiteral("https://www.adobe.com/products/flashplayer/end-of-life.html");

} // namespace

DocumentBox::DocumentBox(TColor color, uint8_t borderStyle, ActionHost* host, QWidget* parent)
    : QFrame(parent), m_host(host), m_notice(new QLabel(this)) {
    // The same default size the kind table registers for the windowed media kinds.
    resize(289, 193);
    setAutoFillBackground(true);
    setColor(color);
    setBorderStyle(borderStyle);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setCursor(Qt::PointingHandCursor);
    QFont bold = m_notice->font();
    bold.setBold(true);
    m_notice->setFont(bold);
    QPalette blue = m_notice->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_notice->setPalette(blue);
    m_notice->hide();
    // Lets eventFilter see clicks on the label.
    m_notice->installEventFilter(this);
}

void DocumentBox::setColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
}

void DocumentBox::setBorderStyle(uint8_t borderStyle) {
    setFrameStyle(borderStyle == PlayerBorder::bsSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

// The text keeps its stored line break; a label breaks at the line feed.
void DocumentBox::showNotice(const QString& text, const QString& address) {
    m_address = address;
    m_notice->setText(QString(text).remove(u'\r'));
    // Sized when shown, because the label may not have been laid out since the last resize.
    m_notice->setGeometry(contentsRect());
    m_notice->show();
}

void DocumentBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_notice->setGeometry(contentsRect());
    // component() is null until a reader has run.
    if (QWidget* w = component()) w->setGeometry(contentsRect());
}

bool DocumentBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_notice && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_host)
        m_host->openUrl(QUrl(m_address), ShellVerb::Open);
    // Always false, so the label still receives every event it is sent.
    return false;
}

void TAuFlashPlayer::Run() {
    showNotice(kFlashNotice, kFlashPage);
}

TAuPDFReader::~TAuPDFReader() {
    delete m_view;
    delete m_document;
}

// Each run discards the previous view and document; the view goes first because it was handed the
// document.
void TAuPDFReader::Run(const QString& file) {
    delete m_view;
    delete m_document;
    m_document = new QPdfDocument;
    m_view = new QPdfView(this);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    m_view->setGeometry(contentsRect());
    m_view->show();
    // An empty or missing path leaves the new view showing an empty document.
    if (!file.isEmpty() && QFileInfo(file).isFile()) m_document->load(file);
}

QWidget* TAuPDFReader::component() const {
    return m_view;
}

} // namespace dovetrel
