/*
 * Registers the palette buttons for the dataset holders and the data-bound controls, all under one
 * purple-grey colour, in a single call of PaletteTable::add.
 */
#include "data/objects/DataPalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerDataPalette(PaletteTable& table) {
    // Each entry gives an object kind, a number, a description, a flag and a short label. Of the
    // fifteen entries only DBRichText sets the flag, and the numbers run from 28 to 42 in list
    // order.
    table.add(QColor(0x8e7cc3),
              {
                  {otDBQuery, 28, "Add DBQuery (Database DataSet)", false, "Q"},
                  {otDBTable, 29, "Add DBTable (Database DataSet)", false, "T"},
                  {otDBNavigator, 30, "Add DBNavigator (Database Navigator)", false, "Nv"},
                  {otDBGrid, 31, "Add DBGrid (Database Data)", false, "G"},
                  {otDBText, 32, "Add DBText (Database Data)", false, "Tx"},
                  {otDBEdit, 33, "Add DBEdit (Database Data)", false, "Ed"},
                  {otDBMemo, 34, "Add DBMemo (Database Data)", false, "Mm"},
                  {otDBListBox, 35, "Add DBListBox (Database Data)", false, "Lb"},
                  {otDBComboBox, 36, "Add DBComboBox (Database Data)", false, "Co"},
                  {otDBRadioGroup, 37, "Add DBRadioGroup (Database Data)", false, "Rg"},
                  {otDBCheckBox, 38, "Add DBCheckBox (Database Data)", false, "Cb"},
                  {otDBLookupListBox, 39, "Add DBLookupListBox (Database Data)", false, "LL"},
                  {otDBLookupComboBox, 40, "Add DBLookupComboBox (Database Data)", false, "LC"},
                  {otDBRichText, 41, "Add DBRichText (Database Data)", true, "Rt"},
                  {otDBImage, 42, "Add DBImage (Database Data)", false, "Im"},
              });
}

} // namespace dovetrel
