/*
 * Registers the palette entries for seventeen input object kinds under a single group colour. Each
 * entry ties a kind to a number, a caption of the form Add plus the kind, a flag and a two-letter
 * short label. The entries appear in the listed order, which does not follow the kinds' numbers
 * from the first entry onward.
 */
#include "objects/inputs/InputPalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerInputPalette(PaletteTable& table) {
    // The colour passed first applies to the whole group. Each short label is two letters and
    // differs from every other one in the list.
    table.add(QColor(0x6aa84f), {
                                    {otStandardButton, 6, "Add Button", false, "Bt"},
                                    {otEdit, 12, "Add Edit", false, "Ed"},
                                    {otCheckBox, 13, "Add CheckBox", false, "Cb"},
                                    {otRadioButton, 14, "Add RadioButton", true, "Rb"},
                                    {otMaskEdit, 15, "Add MaskEdit", true, "Me"},
                                    {otSpinEdit, 16, "Add SpinEdit", true, "Se"},
                                    {otDateTimePicker, 17, "Add DateTimePicker", true, "Dt"},
                                    {otListBox, 18, "Add ListBox", false, "Lb"},
                                    {otComboBox, 19, "Add ComboBox", false, "Co"},
                                    {otMemo, 20, "Add Memo", false, "Mm"},
                                    {otRichText, 21, "Add RichText", true, "Rt"},
                                    {otScrollBar, 22, "Add ScrollBar", true, "Sc"},
                                    {otTrackBar, 23, "Add TrackBar", true, "Tk"},
                                    {otProgressBar, 24, "Add ProgressBar", true, "Pb"},
                                    {otMonthCalendar, 25, "Add MonthCalendar", true, "Mc"},
                                    {otColorBox, 26, "Add ColorBox", true, "Cl"},
                                    {otTimer, 27, "Add Timer", true, "Ti"},
                                });
}

} // namespace dovetrel
