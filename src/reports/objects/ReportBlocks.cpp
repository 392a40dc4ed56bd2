#include "reports/objects/ReportBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeReportBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
