/*
 * Maps each ReportOutput to its save-dialog filter, default extension and writer through one
 * table, and runs an export so that the target is replaced only after a writer has filled a
 * temporary file beside it. ExportReport creates and closes the temporary file, passes its name to
 * the format's writer, removes the old target and renames the temporary over it. BandLines and
 * BandTexts collect the text items of one band on a page, group them into lines by their tops and
 * order each line from left to right for the text-based writers.
 */
#include "reports/export/ReportExport.h"

#include "reports/export/ReportWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace dovetrel {

namespace {

// One row of the output table: the format, its filter and extension as Latin-1 literals, and the
// writer that ExportReport calls with a path to fill.
struct OutputEntry {
    ReportOutput output;
    const char* filter;
    const char* extension;
    bool (*write)(ReportJob&, const QString&, QString&);
};

constexpr OutputEntry kOutputs[] = {
    {ReportOutput::PDF, "PDF Files (*.pdf)", "pdf", WritePdf},
    {ReportOutput::RichText, "RichText Files (*.rtf)", "rtf", WriteRtf},
    {ReportOutput::Spreadsheet, "Excel Files (*.xlsx)", "xlsx", WriteXlsx},
    {ReportOutput::Text, "Text Files (*.txt)", "txt", WriteText},
    {ReportOutput::Metafile, "SVG Files (*.svg)", "svg", WriteSvg},
    {ReportOutput::CSV, "CSV Files (*.csv)", "csv", WriteCsv},
};

// A linear search; each of the six ReportOutput enumerators has one row in kOutputs, so the search
// finds a row for every enumerator.
const OutputEntry& entryOf(ReportOutput output) {
    return *std::find_if(std::begin(kOutputs), std::end(kOutputs),
                         [output](const OutputEntry& e) { return e.output == output; });
}

} // namespace

QString ReportOutputFilter(ReportOutput output) {
    return QLatin1String(entryOf(output).filter);
}

QString ReportOutputExtension(ReportOutput output) {
    return QLatin1String(entryOf(output).extension);
}

QString ReportOutputFileName(ReportOutput output, const QString& file) {
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    if (output == ReportOutput::Spreadsheet) {
        if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return file;
        // "report.xls" becomes "report.xlsx" by appending one character, and "report.XLS" becomes
        // "report.XLSx"; any other suffix is kept and extended, so "data.csv" becomes
        // "data.csv.xlsx".
        if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) return file + QLatin1Char('x');
        return file + QLatin1String(".xlsx");
    }
    // Other formats keep whatever suffix is typed, even another format's: "data.csv" stays as is
    // for a PDF.
    if (!suffix.isEmpty()) return file;
    return file + QLatin1Char('.') + ReportOutputExtension(output);
}

bool ExportReport(ReportJob& job, ReportOutput output, const QString& file, QString& error) {
    const QFileInfo target(file);
    // The writer fills a temporary file beside the target, which then takes its place.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open()) {
        error = QStringLiteral("Cannot create the file %1: %2").arg(file, temp.errorString());
        return false;
    }
    // Closed before the writer runs, because each writer opens the path itself through QFile,
    // QPdfWriter, QSvgGenerator or libxlsxwriter.
    temp.close();
    // On failure the temporary file is still auto-removed when it goes out of scope, and the
    // existing target is left as it was.
    if (!entryOf(output).write(job, temp.fileName(), error)) return false;
    // QFile::rename does not overwrite an existing file, so the old target has to go first.
    QFile::remove(file);
    if (!temp.rename(file)) {
        error = QStringLiteral("Cannot write the file %1: %2").arg(file, temp.errorString());
        return false;
    }
    // After the rename the object names the target, so without this its destructor would delete
    // the exported file.
    temp.setAutoRemove(false);
    // QTemporaryFile creates files readable only by the owner; this widens the result to read for
    // group and others.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

std::vector<std::vector<const PageItem*>> BandLines(const ReportPage& page, int band) {
    std::vector<const PageItem*> items;
    for (const PageItem& item : page.items)
        if (item.band == band && (item.kind == PageItemKind::Text || item.kind == PageItemKind::RichText))
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
    // Items whose tops lie within a few pixels of a line's first item share that line.
    std::vector<std::vector<const PageItem*>> lines;
    // The line's first top, not the previous item's; for example tops 100, 102 and 104 give lines
    // {100, 102} and {104}, because 104 is more than 3 away from 100.
    double top = 0;
    for (const PageItem* item : items) {
        if (lines.empty() || item->rect.top() - top > 3) {
            lines.emplace_back();
            top = item->rect.top();
        }
        lines.back().push_back(item);
    }
    // The stable sort keeps items with equal left edges in top order.
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
    return lines;
}

// Flattens BandLines, so lines come from top to bottom and items within a line from left to right.
std::vector<const PageItem*> BandTexts(const ReportPage& page, int band) {
    std::vector<const PageItem*> out;
    for (const auto& line : BandLines(page, band))
        out.insert(out.end(), line.begin(), line.end());
    return out;
}

} // namespace dovetrel
