#include "reports/charts/ChartBlocks.h"

#include "reports/charts/DBChartBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeChartBlock(TObjectType kind) {
    return kind == otDBChart ? std::make_unique<DBChartBlock>() : nullptr;
}

} // namespace dovetrel
