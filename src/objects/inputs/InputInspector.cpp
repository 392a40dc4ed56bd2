#include "objects/inputs/InputInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerInputInspector(InspectorTable& table) {
    table.add(otStandardButton, {{"Caption", "Caption"},
                                 {"Default", "Default"},
                                 {"Cancel", "Cancel"},
                                 {"TabStop", "TabStop"},
                                 {"WordWrap", "WordWrap"}});
    table.add(otEdit, {{"Text", "Text"},
                       {"AutoHeight", "AutoSize"},
                       {"CharCase", "CharCase"},
                       {"MaxLength", "MaxLength"},
                       {"TabStop", "TabStop"},
                       {"BackColor", "Color"}});
    table.add(otMaskEdit, {{"Text", "Text"},
                           {"AutoHeight", "AutoSize"},
                           {"MaxLength", "MaxLength"},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"}});
    table.add(otSpinEdit, {{"Value", "Value"},
                           {"AutoHeight", "AutoSize"},
                           {"MaxLength", "MaxLength"},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"}});
    for (TObjectType kind : {otCheckBox, otRadioButton})
        table.add(kind, {{"Caption", "Caption"},
                         {"Alignment", "Alignment", {"Left", "Right"}},
                         {"Checked", "Checked"},
                         {"WordWrap", "WordWrap"},
                         {"TabStop", "TabStop"},
                         {"BackColor", "Color"},
                         {"ValueChecked", "CheckedValue"},
                         {"ValueUnchecked", "UncheckedValue"}});
    table.add(otListBox, {{"SelectedIndex", "ItemIndex"}, {"TabStop", "TabStop"}, {"BackColor", "Color"}});
    table.add(otComboBox, {{"SelectedIndex", "ItemIndex"},
                           {"DropDownCount", "DropDownCount"},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"}});
    table.add(otMemo, {{"Alignment", "Alignment", {"Left", "Right", "Center"}},
                       {"WordWrap", "WordWrap"},
                       {"ReadOnly", "ReadOnly"},
                       {"TabStop", "TabStop"},
                       {"ScrollBars", "ScrollBars"},
                       {"BackColor", "Color"}});
    table.add(otTimer, {{"Enabled", "Enabled"}, {"Interval", "Interval"}});
}

} // namespace dovetrel
