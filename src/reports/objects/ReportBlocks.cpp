/*
 * Creates the block for each report object kind and registers the report kinds in the model's kind
 * table. makeReportBlock is the factory named by every registered row. It maps a kind to a freshly
 * allocated block of the matching struct, so one function serves all fourteen rows.
 * registerReportKinds adds one row per kind, carrying its names, group, numbers, factory, a flag
 * and the name lists the kind takes part in.
 */
#include "reports/objects/ReportBlocks.h"

#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportGraphicBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

namespace dovetrel {

// Each kind in registerReportKinds has a case here, so the factory only returns nullptr (the
// default branch) for kinds outside the report family. Callers must check for nullptr before
// dereferencing.
std::unique_ptr<ObjectBlock> makeReportBlock(TObjectType kind) {
    switch (kind) {
    case otReport:
        return std::make_unique<ReportBlock>();
    case otRepBand:
        return std::make_unique<RepBandBlock>();
    case otRepSubDetailBand:
        return std::make_unique<RepSubDetailBandBlock>();
    case otRepLabel:
        return std::make_unique<RepLabelBlock>();
    case otRepDBText:
        return std::make_unique<RepDBTextBlock>();
    case otRepDBRichText:
        return std::make_unique<RepDBRichTextBlock>();
    case otRepDBImage:
        return std::make_unique<RepDBImageBlock>();
    case otRepExpr:
        return std::make_unique<RepExprBlock>();
    case otRepSysData:
        return std::make_unique<RepSysDataBlock>();
    case otRepMemo:
        return std::make_unique<RepMemoBlock>();
    case otRepRichText:
        return std::make_unique<RepRichTextBlock>();
    case otRepImage:
        return std::make_unique<RepImageBlock>();
    case otRepShape:
        return std::make_unique<RepShapeBlock>();
    case otRepContainer:
        return std::make_unique<RepContainerBlock>();
    default:
        return nullptr;
    }
}

// The using-enum declarations let the rows name NameList and KindGroup members bare. Only otReport
// is in the Front group; the rest are Windowed. otRepExpr is listed under the name RepSUM, the
// same name its palette button uses.
void registerReportKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otReport, "otReport", "Report", Front, 4029, 4030, 1, 0, 0, makeReportBlock, true, {Report, SaveObject}},
        {otRepBand, "otRepBand", "RepBand", Windowed, 4027, 4028, 0, 0, 0, makeReportBlock, true, {}},
        {otRepSubDetailBand, "otRepSubDetailBand", "RepSubDetail", Windowed, 4025, 4026, 0, 0, 0, makeReportBlock, true, {}},
        {otRepLabel, "otRepLabel", "RepLabel", Windowed, 4023, 4024, 0, 97, 17, makeReportBlock, false, {SetValue}},
        {otRepDBText, "otRepDBText", "RepDBText", Windowed, 4021, 4022, 0, 97, 17, makeReportBlock, false, {}},
        {otRepDBRichText, "otRepDBRichText", "RepDBRichText", Windowed, 4009, 4010, 0, 97, 17, makeReportBlock, false, {}},
        {otRepDBImage, "otRepDBImage", "RepDBImage", Windowed, 4005, 4006, 0, 97, 17, makeReportBlock, false, {}},
        {otRepExpr, "otRepExpr", "RepSUM", Windowed, 4013, 4014, 0, 97, 17, makeReportBlock, false, {}},
        {otRepSysData, "otRepSysData", "RepSysData", Windowed, 4019, 4020, 0, 97, 17, makeReportBlock, false, {}},
        {otRepMemo, "otRepMemo", "RepMemo", Windowed, 4011, 4012, 0, 97, 17, makeReportBlock, false, {LoadObject, SaveObject, SetValue}},
        {otRepRichText, "otRepRichText", "RepRichText", Windowed, 4007, 4008, 0, 97, 17, makeReportBlock, false, {LoadObject, SaveObject, SetValue}},
        {otRepImage, "otRepImage", "RepImage", Windowed, 4003, 4004, 0, 97, 17, makeReportBlock, false, {}},
        {otRepShape, "otRepShape", "RepShape", Windowed, 4017, 4018, 0, 97, 17, makeReportBlock, false, {}},
        {otRepContainer, "otRepContainer", "RepContainer", Windowed, 4003, 4004, 0, 97, 17, makeReportBlock, false, {}},
    });
    // clang-format on
}

} // namespace dovetrel
