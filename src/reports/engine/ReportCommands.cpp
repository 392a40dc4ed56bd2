/*
 * Implements the three report actions and the export helpers. Each action resolves Param1 to a
 * report object through the form and returns false when none is found; otherwise it builds a
 * ReportJob and hands it to the host, or, for a file output, exports it here.
 * registerReportCommands binds the handlers to their command types in the command table.
 */
#include "reports/engine/ReportCommands.h"

#include "actions/ActionHost.h"

namespace dovetrel {

namespace {

TAuObject* namedReport(ActionForm* form, const QString& path) {
    // Both the object type and its block's kind must be otReport; a null form, an unknown path or
    // a block of another kind gives nullptr, and the callers then dereference the form only after
    // a report was found.
    TAuObject* object = form ? form->findObject(path) : nullptr;
    return object && object->ObjectType == otReport && object->Block && object->Block->kind() == otReport
               ? object
               : nullptr;
}

bool previewReport(ActionForm* form, const TAuAction& a) {
    TAuObject* report = namedReport(form, a.Param1);
    if (!report) return false;
    ReportJob job(*form, *report);
    form->host().previewReport(job);
    return true;
}

bool printReport(ActionForm* form, const TAuAction& a) {
    TAuObject* report = namedReport(form, a.Param1);
    if (!report) return false;
    // OptionInt 1 sends the job to the host's printer; any value PrintReportOutput does not know
    // does nothing but still counts as handled.
    if (a.OptionInt == 1) {
        ReportJob job(*form, *report);
        form->host().printReport(job);
    } else if (const std::optional<ReportOutput> output = PrintReportOutput(a.OptionInt)) {
        ExportReportToChosenFile(*form, *report, *output);
    }
    return true;
}

bool printerSetup(ActionForm* form, const TAuAction& a) {
    TAuObject* report = namedReport(form, a.Param1);
    if (!report) return false;
    ReportJob job(*form, *report);
    form->host().printerSetup(job);
    return true;
}

} // namespace

std::optional<ReportOutput> PrintReportOutput(int32_t option) {
    switch (option) {
    case 0:
        return ReportOutput::PDF;
    case 2:
        return ReportOutput::RichText;
    case 3:
        return ReportOutput::Spreadsheet;
    case 4:
        return ReportOutput::Text;
    case 5:
        return ReportOutput::Metafile;
    case 6:
        return ReportOutput::CSV;
    default:
        return std::nullopt;
    }
}

void ExportReportToChosenFile(ActionForm& form, TAuObject& report, ReportOutput output) {
    const std::optional<QString> chosen =
        form.host().fileDialog(FileDialogKind::Save, ReportOutputFilter(output), QString(), QString());
    // A cancelled dialog or an empty name stops before any job is built. The name passes through
    // ReportOutputFileName for the output, and a failed export throws ActionError with the
    // exporter's message.
    if (!chosen || chosen->isEmpty()) return;
    ReportJob job(form, report);
    QString error;
    if (!ExportReport(job, output, ReportOutputFileName(output, *chosen), error)) throw ActionError{error};
}

void registerReportCommands(CommandTable& table) {
    table.set(ctPreviewPreport, previewReport);
    table.set(ctPrintReport, printReport);
    table.set(ctPrinterSetup, printerSetup);
}

} // namespace dovetrel
