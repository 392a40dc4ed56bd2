// The palette buttons of the chart kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerChartPalette(PaletteTable& table);

} // namespace dovetrel
