#include "reports/charts/ChartBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeChartBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
