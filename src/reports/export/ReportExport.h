// A report written into a file: PDF with selectable text, rich text, a
// spreadsheet (.xlsx), plain text, a vector page picture (SVG, where the
// platform had metafiles) or comma-separated values. Every writer lays the
// report out once and writes as pages come, so memory stays flat over long
// reports (the SVG picture excepted: it needs the page count first).
#pragma once

#include "reports/engine/ReportJob.h"

#include <QString>

namespace dovetrel {

enum class ReportOutput { PDF, RichText, Spreadsheet, Text, Metafile, CSV };

// The save dialog's filter in Qt's form and the extension a name without
// one receives ("pdf").
QString ReportOutputFilter(ReportOutput output);
QString ReportOutputExtension(ReportOutput output);
// The name a chosen file is written under: a spreadsheet is always .xlsx,
// so a typed .xls name (or a name without extension) gets that extension;
// the others add theirs only to a name that has none.
QString ReportOutputFileName(ReportOutput output, const QString& file);

// Writes the report into the file, replacing it only when the whole export
// succeeded. False with the reason in `error`.
bool ExportReport(ReportJob& job, ReportOutput output, const QString& file, QString& error);

} // namespace dovetrel
