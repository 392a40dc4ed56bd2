/*
 * Adds the container kinds' palette buttons as one group under a shared colour. Each button
 * carries its kind, a position number, a hint, a flag and a two-letter label. Tab sheets have no
 * button in this group.
 */
#include "objects/containers/ContainerPalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerContainerPalette(PaletteTable& table) {
    table.add(QColor(0x4a7ebb), {
                                    {otPanel, 1, "Add Panel (Container)", true, "Pn"},
                                    {otTabNotebook, 2, "Add TabNotebook (Container)", true, "Tb"},
                                    {otGroupBox, 3, "Add GroupBox (Container)", true, "Gb"},
                                    {otScrollBox, 4, "Add ScrollBox (Container)", true, "Sb"},
                                    {otSplitter, 5, "Add Splitter", true, "Sp"},
                                });
}

} // namespace dovetrel
