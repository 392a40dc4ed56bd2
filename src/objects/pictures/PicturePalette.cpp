/*
 * Adds the five picture and text kinds to the designer palette under one group colour. Each entry
 * gives the kind, an order number, a hint text, a flag and a short button label.
 */
#include "objects/pictures/PicturePalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerPicturePalette(PaletteTable& table) {
    table.add(QColor(0xe69138),
              {
                  {otImageButton, 7, "Add ImageButton", true, "IB"},
                  {otSimpleText, 8, "Add Label (Variables and Custom Actions)", false, "La"},
                  {otMultilineText, 9, "Add Text", true, "Tx"},
                  {otImage, 10, "Add Image", false, "Im"},
                  {otBevel, 11, "Add Bevel", false, "Bv"},
              });
}

} // namespace dovetrel
