// Reports on paper: the printer kept for each report, its set-up dialog,
// and printing laid-out pages at the printer's resolution.
#pragma once

#include "reports/engine/ReportJob.h"

#include <QPrinter>
#include <map>
#include <memory>

class QWidget;

namespace dovetrel {

// One printer for each report (by object name), made with the report's
// paper the first time and then keeping what its set-up dialog chose.
class ReportPrinters {
  public:
    QPrinter& printerFor(const ReportJob& job);

  private:
    std::map<QString, std::unique_ptr<QPrinter>> m_printers;
};

// Paints the pages on the printer, each on a sheet of its own; false when
// the printer could not start or there is nothing to print.
bool PrintReportPages(QPrinter& printer, const std::vector<ReportPage>& pages);
// Lays the report out straight onto the printer, page by page.
bool PrintReportJob(QPrinter& printer, ReportJob& job);

// The printer set-up dialog; true when accepted.
bool ShowPrinterSetup(QPrinter& printer, QWidget* parent);

} // namespace dovetrel
