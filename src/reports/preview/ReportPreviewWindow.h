// The report preview window ("Report Preview"): a tool bar with the zoom
// buttons, page navigation, the hidden printer buttons, the page and
// progress texts and "Close", and below it the current page. Pages arrive
// one by one while the report is laid out; the window keeps them and needs
// neither the report nor its datasets afterwards.
#pragma once

#include "reports/engine/ReportJob.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QScrollArea;

namespace dovetrel {

class ReportPageView;

class ReportPreviewWindow final : public QWidget {
  public:
    enum class Zoom { Fit, Width, Percent };

    explicit ReportPreviewWindow(QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    // Shows the window, zoomed to fit, and lays the job's pages into it,
    // keeping the window painted as they come. Closing the window stops the
    // layout. The window frees itself when closed.
    static ReportPreviewWindow* preview(ReportJob& job, QWidget* parent = nullptr);

    void addPage(ReportPage&& page);
    void setProgress(int percent);
    // What the hidden "Printer setup" and "Print" buttons do.
    void setPrinterActions(std::function<void()> setup,
                           std::function<void(const std::vector<ReportPage>&)> print);

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    const std::vector<ReportPage>& pages() const { return m_pages; }
    void showPage(int number);
    void setZoom(Zoom mode, int percent = 100);
    // The page shown in report pixels scaled by this.
    double scale() const;
    QString pageText() const;
    QString progressText() const;
    QAbstractButton* button(const QString& text) const;
    ReportPageView* pageView() const { return m_view; }
    bool closed() const { return m_closed; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateTexts();
    void updateView();

    std::vector<ReportPage> m_pages;
    int m_current = 0;
    Zoom m_zoom = Zoom::Fit;
    int m_percent = 100;
    bool m_closed = false;
    QLabel* m_pageLabel;
    QLabel* m_progressLabel;
    QProgressBar* m_progress;
    QScrollArea* m_scroll;
    ReportPageView* m_view;
    std::function<void()> m_setup;
    std::function<void(const std::vector<ReportPage>&)> m_print;
};

// The page shown in the preview at the window's scale.
class ReportPageView final : public QWidget {
  public:
    explicit ReportPageView(QWidget* parent = nullptr) : QWidget(parent) {}
    void setPage(const ReportPage* page, double scale);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ReportPage* m_page = nullptr;
    double m_scale = 1;
};

} // namespace dovetrel
