/*
 * Prints laid-out report pages through a QPainter on a QPrinter, and keeps one printer per report.
 * PrinterPages opens the painter on the first page and asks for a new sheet before each later
 * page, painting every page scaled from report pixels to the printer's resolution. Both printing
 * paths feed pages to it and then call finish, which ends the painter. printerFor builds a printer
 * from the job's page setup only on the first request, so choices made later in the set-up dialog
 * are kept.
 */
#include "reports/preview/ReportPrinting.h"

#include "reports/engine/ReportPainter.h"

#include <QPainter>
#include <QPrintDialog>

namespace dovetrel {

namespace {

class PrinterPages {
  public:
    explicit PrinterPages(QPrinter& printer) : m_printer(printer) {}
    bool add(const ReportPage& page) {
        // The first page opens the painter and each later page first moves to a new sheet, so no
        // blank sheet leads or trails the pages.
        if (m_pages++ == 0) {
            if (!m_painter.begin(&m_printer)) return false;
        } else if (!m_printer.newPage()) {
            return false;
        }
        // Saving and restoring around the scale keeps it from compounding from page to page.
        m_painter.save();
        const double scale = ReportScale(m_printer);
        m_painter.scale(scale, scale);
        PaintReportPage(m_painter, page);
        m_painter.restore();
        return true;
    }
    // False when no page was added or the painter never started; otherwise the result of end(),
    // which finishes the print job.
    bool finish() { return m_pages > 0 && m_painter.isActive() && m_painter.end(); }

  private:
    QPrinter& m_printer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace

QPrinter& ReportPrinters::printerFor(const ReportJob& job) {
    std::unique_ptr<QPrinter>& printer = m_printers[job.report().ObjectName];
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Pages are laid out on the whole sheet; the report's margins are in them.
        printer->setFullPage(true);
        const ReportPageSetup& setup = job.pageSetup();
        printer->setPageLayout(QPageLayout(setup.pageSize(),
                                           setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
        printer->setDocName(static_cast<const ReportBlock&>(*job.report().Block).ReportTitle);
    }
    return *printer;
}

bool PrintReportPages(QPrinter& printer, const std::vector<ReportPage>& pages) {
    PrinterPages out(printer);
    for (const ReportPage& page : pages)
        if (!out.add(page)) break;
    return out.finish();
}

bool PrintReportJob(QPrinter& printer, ReportJob& job) {
    PrinterPages out(printer);
    // The callback hands add's result back to run, so run sees it when a page could not be
    // printed.
    job.run([&](ReportPage&& page) { return out.add(page); });
    return out.finish();
}

bool ShowPrinterSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace dovetrel
