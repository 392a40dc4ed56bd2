// The palette buttons of the input kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerInputPalette(PaletteTable& table);

} // namespace dovetrel
