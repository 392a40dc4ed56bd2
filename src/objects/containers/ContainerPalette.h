// The palette buttons of the container kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerContainerPalette(PaletteTable& table);

} // namespace dovetrel
