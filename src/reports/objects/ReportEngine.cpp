/*
 * Registers how the engine treats the report kinds. It maps bracketed property names to stored
 * block fields and declares which properties travel through files. For a report, saving one of its
 * export properties writes the report out in the matching format.
 */
#include "reports/objects/ReportEngine.h"

#include "actions/Dispatcher.h"
#include "actions/FileTransfer.h"
#include "reports/export/ReportExport.h"

#include <utility>

namespace dovetrel {

namespace {

// The report's exports straight into the named file; loading does nothing.
bool reportExport(const FileTransfer& t) {
    // Each property name is paired with an output format. The file name is derived from the target
    // file by ReportOutputFileName, and an export failure is thrown as ActionError carrying the
    // export's message.
    static const std::pair<const char*, ReportOutput> kExports[] = {
        {"[ExportPDF]", ReportOutput::PDF},
        {"[ExportRichText]", ReportOutput::RichText},
        {"[ExportExcel]", ReportOutput::Spreadsheet},
        {"[ExportText]", ReportOutput::Text},
    };
    // Only saves on a report object of a form are handled; every load and every other object
    // returns false at once.
    if (!t.save || !t.form || !t.object.Block || t.object.Block->kind() != otReport) return false;
    for (const auto& [name, output] : kExports)
        if (t.property == QLatin1String(name)) {
            ReportJob job(*t.form, t.object);
            QString error;
            if (!ExportReport(job, output, ReportOutputFileName(output, t.file), error))
                throw ActionError{error};
        }
    // The result is false on every path; a failed export is signalled only by the throw.
    return false;
}

} // namespace

void registerReportEngine(EngineKindTable& table) {
    table.add(otReport).withoutBounds().files(reportExport);
    table.add(otRepLabel)
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color");
    // The memo's [Text] maps to Lines both as a stored field and for file transfer.
    table.add(otRepMemo)
        .stored("[Text]", "Lines")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .file("[Text]", "Lines");
    // Rich text maps [RichText] to the Document bytes, is also read as vidRepRichText, and
    // transfers the same field through files.
    table.add(otRepRichText)
        .stored("[RichText]", "Document")
        .readAs(vidRepRichText)
        .file("[RichText]", "Document");
}

} // namespace dovetrel
