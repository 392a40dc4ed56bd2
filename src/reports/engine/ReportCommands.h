// The report commands: PreviewReport, PrintReport (printer or one of the
// file exports, chosen by OptionInt) and PrinterSetup on an otReport object
// named by Param1. The windows and the printer belong to the host; the
// exports ask the host for a file name and write the file themselves.
#pragma once

#include "actions/Dispatcher.h"
#include "reports/export/ReportExport.h"

#include <optional>

namespace dovetrel {

void registerReportCommands(CommandTable& table);

// PrintReport's OptionInt as an export: 0 PDF, 2 rich text, 3 spreadsheet,
// 4 text, 5 metafile (SVG), 6 CSV; nothing for the printer (1) and others.
std::optional<ReportOutput> PrintReportOutput(int32_t option);

// Shows the save dialog for the output with an empty file name and exports
// the report into the chosen file; a cancelled dialog writes nothing. A
// failing export raises ActionError.
void ExportReportToChosenFile(ActionForm& form, TAuObject& report, ReportOutput output);

} // namespace dovetrel
