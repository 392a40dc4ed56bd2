#include "reports/objects/ReportBlocks.h"

#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportGraphicBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

namespace dovetrel {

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

} // namespace dovetrel
