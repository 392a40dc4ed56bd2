// The writers behind ExportReport, one per format. Each writes into the
// given path (a temporary file that ExportReport renames over the target)
// and returns false with the reason in `error`.
#pragma once

#include "reports/engine/ReportJob.h"

#include <QString>

namespace dovetrel {

bool WritePdf(ReportJob& job, const QString& path, QString& error);
bool WriteSvg(ReportJob& job, const QString& path, QString& error);
bool WriteText(ReportJob& job, const QString& path, QString& error);
bool WriteCsv(ReportJob& job, const QString& path, QString& error);
bool WriteRtf(ReportJob& job, const QString& path, QString& error);
bool WriteXlsx(ReportJob& job, const QString& path, QString& error);

// The text items of a band, in reading order (top to bottom, left to right).
std::vector<const PageItem*> BandTexts(const ReportPage& page, int band);
// The text items of one band grouped into lines by their tops.
std::vector<std::vector<const PageItem*>> BandLines(const ReportPage& page, int band);

} // namespace dovetrel
