#include "reports/objects/ReportEngine.h"

#include "actions/ControlViews.h"

#include <utility>

namespace dovetrel {

namespace {

// The report's exports; the report writes the file itself.
bool reportExport(const FileTransfer& t) {
    static const std::pair<const char*, ReportExport> kExports[] = {
        {"[ExportPDF]", ReportExport::PDF},
        {"[ExportRichText]", ReportExport::RichText},
        {"[ExportExcel]", ReportExport::Excel},
        {"[ExportText]", ReportExport::Text},
    };
    if (!t.save) return false;
    for (const auto& [name, kind] : kExports)
        if (t.property == QLatin1String(name))
            if (ReportView* report = viewOf<ReportView>(t.object)) report->exportTo(kind, t.file);
    return false;
}

} // namespace

void registerReportEngine(EngineKindTable& table) {
    table.add(otReport).withoutBounds().files(reportExport);
    table.add(otRepLabel)
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color");
    table.add(otRepMemo)
        .stored("[Text]", "Lines")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .file("[Text]", "Lines");
    table.add(otRepRichText)
        .stored("[RichText]", "Document")
        .readAs(vidRepRichText)
        .file("[RichText]", "Document");
}

} // namespace dovetrel
