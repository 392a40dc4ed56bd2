/*
 * Registers the otDBChart kind in the kind table, with a factory that builds a DBChartBlock for
 * that kind and returns nullptr for any other kind.
 */
#include "reports/charts/ChartBlocks.h"

#include "reports/charts/DBChartBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeChartBlock(TObjectType kind) {
    return kind == otDBChart ? std::make_unique<DBChartBlock>() : nullptr;
}

void registerChartKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otDBChart, "otDBChart", "DBChart", Windowed, 4031, 4032, 0, 361, 201, makeChartBlock, false, {Chart, RepContainer, SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
