/*
 * Declares the inspector rows for each data-bound control kind, and which of those rows are
 * disabled on the web. Each InspectorRow pairs a shown name with the block field it edits; some
 * rows also carry a choice list, a number, a use or a shown property. Rows common to many kinds
 * are built once at the top and copied into each kind's list.
 */
#include "data/objects/DataInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerDataInspector(InspectorTable& table) {
    // The shown name comes first and the block field second: DataSet edits DataSetName.
    const InspectorRow dataSet{"DataSet", "DataSetName"};
    const InspectorRow dataField{"DataField", "DataField"};
    const InspectorRow font{"Font", "Font"};
    // FontColor edits the same Font field as the font row and is told apart by RowUse::FontColour.
    const InspectorRow fontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);
    // Border offers BorderStyle through the two choices False and True.
    const InspectorRow border{"Border", "BorderStyle", {"False", "True"}};
    // This row offers three choices, Left, Right and Center. The check box has its own two-choice
    // row under the same shown name.
    const InspectorRow alignment{"Alignment", "Alignment", {"Left", "Right", "Center"}};
    const InspectorRow readOnly{"ReadOnly", "ReadOnly"};
    const InspectorRow tabStop{"TabStop", "TabStop"};
    const InspectorRow backColor{"BackColor", "Color"};
    // ButtonHints edits Hints and is tied to [Text] through shows, as the Items rows are tied to
    // [Items].
    table.add(otDBNavigator, {dataSet,
                              InspectorRow{"ButtonHints", "Hints"}.shows("[Text]"),
                              {"ConfirmDelete", "ConfirmDelete"},
                              tabStop});
    table.add(otDBText, {dataSet,
                         dataField,
                         font,
                         fontColor,
                         alignment,
                         {"WordWrap", "WordWrap"},
                         backColor,
                         {"Transparent", "Transparent"}});
    // AutoHeight is the shown name of the AutoSize field.
    table.add(otDBEdit, {dataSet,
                         dataField,
                         font,
                         fontColor,
                         {"AutoHeight", "AutoSize"},
                         {"CharCase", "CharCase"},
                         readOnly,
                         tabStop,
                         backColor,
                         border});
    table.add(otDBMemo,
              {dataSet, dataField, font, fontColor, alignment, readOnly, tabStop, backColor, border});
    table.add(otDBListBox, {dataSet, dataField, InspectorRow{"Items", "Items"}.shows("[Items]"), font,
                            fontColor, readOnly, tabStop, backColor, border});
    table.add(otDBComboBox, {dataSet,
                             dataField,
                             InspectorRow{"Items", "Items"}.shows("[Items]"),
                             {"Style", "Style"},
                             font,
                             fontColor,
                             {"DropDownCount", "DropDownCount", {}, 1},
                             readOnly,
                             tabStop,
                             backColor});
    // Values, like Items, is tied to [Items] through shows.
    table.add(otDBRadioGroup, {dataSet,
                               dataField,
                               {"Caption", "Caption"},
                               InspectorRow{"Items", "Items"}.shows("[Items]"),
                               InspectorRow{"Values", "Values"}.shows("[Items]"),
                               font,
                               fontColor,
                               readOnly,
                               tabStop,
                               backColor});
    // Unlike the shared alignment row, this one offers only Left and Right.
    table.add(otDBCheckBox, {dataSet,
                             dataField,
                             {"Caption", "Caption"},
                             font,
                             fontColor,
                             {"Alignment", "Alignment", {"Left", "Right"}},
                             readOnly,
                             {"WordWrap", "WordWrap"},
                             tabStop,
                             backColor,
                             {"ValueChecked", "ValueChecked"},
                             {"ValueUnchecked", "ValueUnchecked"}});
    // The two lookup kinds share their first six rows. ListDataSet edits ListDataSetName, the
    // dataset object that supplies the list.
    table.add(otDBLookupListBox, {dataSet,
                                  dataField,
                                  {"ListDataSet", "ListDataSetName"},
                                  {"KeyField", "KeyField"},
                                  {"ListField", "ListField"},
                                  {"ListFieldIndex", "ListFieldIndex", {}, 0},
                                  font,
                                  fontColor,
                                  readOnly,
                                  tabStop,
                                  backColor,
                                  border});
    // Beyond the lookup list box's rows, the combo adds DropDownRows and DropDownWidth and has no
    // border row.
    table.add(otDBLookupComboBox, {dataSet,
                                   dataField,
                                   {"ListDataSet", "ListDataSetName"},
                                   {"KeyField", "KeyField"},
                                   {"ListField", "ListField"},
                                   {"ListFieldIndex", "ListFieldIndex", {}, 0},
                                   font,
                                   fontColor,
                                   {"DropDownRows", "DropDownRows", {}, 1},
                                   {"DropDownWidth", "DropDownWidth", {}, 0},
                                   readOnly,
                                   tabStop,
                                   backColor});
    // Rich text gets no font rows and no disable list below.
    table.add(otDBRichText, {dataSet,
                             dataField,
                             readOnly,
                             {"WordWrap", "WordWrap"},
                             {"ScrollBars", "ScrollBars"},
                             tabStop,
                             backColor,
                             border});
    // The image has font rows here, which disableOnWeb turns off below.
    table.add(otDBImage, {dataSet, dataField, font, fontColor, readOnly, tabStop, backColor, border});

    // What a web page cannot show.
    table.disableOnWeb(otDBNavigator, {"ButtonHints", "ConfirmDelete", "TabStop", "PopupMenu"});
    table.disableOnWeb(otDBText, {"PopupMenu"});
    // The names here are shown names, e.g. AutoHeight for the AutoSize field.
    table.disableOnWeb(otDBEdit, {"AutoHeight", "CharCase", "TabStop", "Border", "PopupMenu"});
    table.disableOnWeb(otDBMemo, {"Alignment", "ReadOnly", "TabStop", "PopupMenu"});
    table.disableOnWeb(otDBListBox, {"ReadOnly", "TabStop", "Border", "PopupMenu"});
    table.disableOnWeb(otDBComboBox, {"Style", "DropDownCount", "ReadOnly", "TabStop", "PopupMenu"});
    // On the web the radio group loses its Caption but keeps Items and Values.
    table.disableOnWeb(otDBRadioGroup, {"Caption", "ReadOnly", "TabStop", "BackColor", "PopupMenu"});
    table.disableOnWeb(otDBCheckBox,
                       {"Alignment", "ReadOnly", "WordWrap", "TabStop", "BackColor", "PopupMenu"});
    // ListFieldIndex is turned off on the web for both lookup kinds.
    table.disableOnWeb(otDBLookupListBox, {"ListFieldIndex", "ReadOnly", "TabStop", "Border", "PopupMenu"});
    table.disableOnWeb(otDBLookupComboBox, {"ListFieldIndex", "DropDownRows", "DropDownWidth", "ReadOnly",
                                            "TabStop", "PopupMenu"});
    // On the web the image keeps only the DataSet, DataField and Border rows.
    table.disableOnWeb(otDBImage, {"Font", "FontColor", "ReadOnly", "TabStop", "BackColor", "PopupMenu"});
}

} // namespace dovetrel
