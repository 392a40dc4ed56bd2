/*
 * A preview window that receives report pages while a job lays them out and shows one page at a
 * time. preview creates and shows the window, then runs the job: each finished page goes through
 * addPage and each progress value through setProgress. Non-input events are pumped so the window
 * repaints, and the job is told to stop once the window is closed or deleted. ReportPageView
 * paints the current page inside a grey border, at the scale chosen by the zoom mode. The page
 * list, the 1-based current page number (0 while empty) and the zoom state are shared by the
 * buttons, resize handling and updateView.
 */
#include "reports/preview/ReportPreviewWindow.h"

#include "reports/engine/ReportPainter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

constexpr int kPageGap = 8; // grey border around the page

// The button's text doubles as its tooltip, and the button is added to the bar.
QToolButton* toolButton(QWidget* parent, QHBoxLayout* bar, const QString& text, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(checkable);
    bar->addWidget(button);
    return button;
}

} // namespace

// The view is sized to the scaled page plus the gap on each side, rounded up; with no page it is
// just the border. Example: a 595×842 page at scale 0.5 gives 298 + 16 by 421 + 16, that is
// 314×437.
void ReportPageView::setPage(const ReportPage* page, double scale) {
    m_page = page;
    m_scale = scale;
    const QSizeF size = page ? page->size * scale : QSizeF(0, 0);
    setFixedSize(qCeil(size.width()) + 2 * kPageGap, qCeil(size.height()) + 2 * kPageGap);
    update();
}

// Grey fills the whole view, then white fills the paper rect at the gap offset. The painter is
// translated and scaled, so PaintReportPage draws in unscaled page coordinates.
void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!m_page) return;
    const QRectF paper(kPageGap, kPageGap, m_page->size.width() * m_scale, m_page->size.height() * m_scale);
    p.fillRect(paper, Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(paper.topLeft());
    p.scale(m_scale, m_scale);
    PaintReportPage(p, *m_page);
}

// WA_DeleteOnClose makes closing delete the window, which is why preview holds it through a
// QPointer.
ReportPreviewWindow::ReportPreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* barWidget = new QWidget(this);
    auto* bar = new QHBoxLayout(barWidget);
    bar->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(barWidget);

    // The button group makes the three zoom buttons exclusive, and Fit starts checked.
    auto* zoomGroup = new QButtonGroup(this);
    QToolButton* fit = toolButton(this, bar, QStringLiteral("Zoom to fit"), true);
    QToolButton* full = toolButton(this, bar, QStringLiteral("100%"), true);
    QToolButton* width = toolButton(this, bar, QStringLiteral("Zoom to width"), true);
    for (QToolButton* b : {fit, full, width})
        zoomGroup->addButton(b);
    fit->setChecked(true);
    connect(fit, &QToolButton::clicked, this, [this] { setZoom(Zoom::Fit); });
    connect(full, &QToolButton::clicked, this, [this] { setZoom(Zoom::Percent, 100); });
    connect(width, &QToolButton::clicked, this, [this] { setZoom(Zoom::Width); });
    bar->addSpacing(8);
    // Navigation passes out-of-range numbers to showPage, which clamps them, so Previous on page 1
    // stays on page 1.
    connect(toolButton(this, bar, QStringLiteral("First page"), false), &QToolButton::clicked, this,
            [this] { showPage(1); });
    connect(toolButton(this, bar, QStringLiteral("Previous page"), false), &QToolButton::clicked, this,
            [this] { showPage(m_current - 1); });
    connect(toolButton(this, bar, QStringLiteral("Next page"), false), &QToolButton::clicked, this,
            [this] { showPage(m_current + 1); });
    connect(toolButton(this, bar, QStringLiteral("Last page"), false), &QToolButton::clicked, this,
            [this] { showPage(pageCount()); });
    // The printer buttons start hidden. They do nothing until setPrinterActions supplies
    // callbacks.
    QToolButton* setup = toolButton(this, bar, QStringLiteral("Printer setup"), false);
    QToolButton* print = toolButton(this, bar, QStringLiteral("Print"), false);
    setup->hide();
    print->hide();
    connect(setup, &QToolButton::clicked, this, [this] {
        if (m_setup) m_setup();
    });
    connect(print, &QToolButton::clicked, this, [this] {
        // The print callback receives every page received so far.
        if (m_print) m_print(m_pages);
    });
    bar->addSpacing(8);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setFrameShape(QFrame::Panel);
    m_pageLabel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(m_pageLabel);
    m_progressLabel = new QLabel(this);
    m_progressLabel->setMinimumWidth(110);
    m_progressLabel->setFrameShape(QFrame::Panel);
    m_progressLabel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(m_progressLabel);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(100);
    bar->addWidget(m_progress);
    bar->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view has no parent until setWidget makes the scroll area its owner.
    m_view = new ReportPageView;
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // The starting size leaves 377 for the page area below the tool bar.
    resize(589, 377 + barWidget->sizeHint().height());
    updateTexts();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

// Returns the window, or nullptr if it was deleted while the job ran.
ReportPreviewWindow* ReportPreviewWindow::preview(ReportJob& job, QWidget* parent) {
    auto* window = new ReportPreviewWindow(parent);
    window->show();
    QPointer<ReportPreviewWindow> alive(window);
    // The window stays painted while pages come, without taking input
    // that could change the report under the layout.
    auto pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // The page callback returns false to stop the job. It checks before adding, when the window is
    // gone or closed, and again after pumping, in case it closed meanwhile.
    job.run(
        [&](ReportPage&& page) {
            if (!alive || alive->closed()) return false;
            alive->addPage(std::move(page));
            pump();
            return bool(alive) && !alive->closed();
        },
        [&](int percent) {
            // Progress is dropped once the window has been deleted.
            if (alive) alive->setProgress(percent);
        });
    return alive.data();
}

// The first page added becomes the current page; later pages leave the current page unchanged.
void ReportPreviewWindow::addPage(ReportPage&& page) {
    m_pages.push_back(std::move(page));
    if (m_current == 0) m_current = 1;
    updateTexts();
    // The pages may have moved in memory: the view takes its page again.
    updateView();
}

void ReportPreviewWindow::setProgress(int percent) {
    // Out-of-range percentages are clamped to 0..100.
    m_progress->setValue(std::clamp(percent, 0, 100));
    updateTexts();
}

void ReportPreviewWindow::setPrinterActions(std::function<void()> setup,
                                            std::function<void(const std::vector<ReportPage>&)> print) {
    m_setup = std::move(setup);
    m_print = std::move(print);
}

// Ignored while there are no pages; otherwise the number is clamped to 1..pageCount.
void ReportPreviewWindow::showPage(int number) {
    if (m_pages.empty()) return;
    m_current = std::clamp(number, 1, pageCount());
    updateTexts();
    updateView();
}

// Percent is clamped to 10..1000 even for Fit and Width, where scale ignores it.
void ReportPreviewWindow::setZoom(Zoom mode, int percent) {
    m_zoom = mode;
    m_percent = std::clamp(percent, 10, 1000);
    updateView();
}

// Scales are computed from the first page's size. Before any page exists, Fit and Width give 1,
// while Percent still applies. Example for Fit: room 560×400 with a 595×842 page gives min(0.94,
// 0.475) = 0.475. Width also leaves room for the vertical scroll bar. Both modes never go below
// 0.05.
double ReportPreviewWindow::scale() const {
    if (m_pages.empty() && m_zoom != Zoom::Percent) return 1;
    const QSizeF page = m_pages.empty() ? QSizeF(1, 1) : m_pages.front().size;
    const QSize room = m_scroll->maximumViewportSize() - QSize(2 * kPageGap, 2 * kPageGap);
    switch (m_zoom) {
    case Zoom::Fit:
        return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
    case Zoom::Width: {
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        return std::max(0.05, (room.width() - bar) / page.width());
    }
    default:
        return m_percent / 100.0;
    }
}

// Reads "Page 0 of 0" before any page arrives.
QString ReportPreviewWindow::pageText() const {
    return QStringLiteral("Page %1 of %2").arg(m_current).arg(pageCount());
}

QString ReportPreviewWindow::progressText() const {
    const int n = m_progress->value();
    // Switches to the loaded text only at exactly 100.
    return n < 100 ? QStringLiteral("Loading... (%1%)").arg(n) : QStringLiteral("Loaded (100%)");
}

// Returns the first child button whose text matches exactly, or nullptr.
QAbstractButton* ReportPreviewWindow::button(const QString& text) const {
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void ReportPreviewWindow::closeEvent(QCloseEvent* event) {
    // m_closed lets the running job stop even while the closed window still exists.
    m_closed = true;
    QWidget::closeEvent(event);
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fit and Width depend on the viewport size, so a resize recomputes the scale.
    updateView();
}

void ReportPreviewWindow::updateTexts() {
    m_pageLabel->setText(pageText());
    m_progressLabel->setText(progressText());
}

void ReportPreviewWindow::updateView() {
    // m_current is 1-based; 0 means no page, which gives an empty view.
    const ReportPage* page = m_current > 0 ? &m_pages[size_t(m_current - 1)] : nullptr;
    m_view->setPage(page, scale());
}

} // namespace dovetrel
