// The palette buttons of the picture kinds.
#pragma once

namespace dovetrel {

class PaletteTable;

void registerPicturePalette(PaletteTable& table);

} // namespace dovetrel
