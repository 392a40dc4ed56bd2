// The palette buttons of the report kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerReportPalette(PaletteTable& table);

} // namespace dovetrel
