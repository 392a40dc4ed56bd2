// The palette buttons of the data-bound and dataset kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerDataPalette(PaletteTable& table);

} // namespace dovetrel
