/*
 * Registers, for each input object kind, the ordered list of inspector rows the designer offers
 * for it, then names the rows a web page cannot use. Most rows are plain entries: a label, the
 * property it reads, an optional list of choice names and, for some, a further number. A few
 * shared rows are built once at namespace level and copied into every kind that has them. Two
 * rows, the list view's report columns and the mask edit's mask, carry their own show and edit
 * callbacks: these read the object's block directly, run a dialog through the given runner and
 * write the result back only when the dialog yields one.
 */
#include "objects/inputs/InputInspector.h"

#include "designer/InspectorTable.h"
#include "designer/editors/MaskEditorDialog.h"
#include "designer/editors/PanelListDialog.h"
#include "model/Records.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListViewBlock.h"

namespace dovetrel {

namespace {

// A border byte shown as a flag: none or single.
const InspectorRow kBorder{"Border", "BorderStyle", {"False", "True"}};
// kFont and kFontColor both name the Font property; the second is marked as RowUse::FontColour, so
// one property backs two rows, one for the font and one for its colour.
const InspectorRow kFont{"Font", "Font"};
const InspectorRow kFontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);

// The report columns of a list view, edited in the column editor.
InspectorRow reportColumns() {
    // The null property name means no plain property backs this row: its text and its editing come
    // only from the show and edit callbacks set below.
    InspectorRow row{"ReportColumns", nullptr};
    row.show = [](TAuObject& o) {
        // The cast assumes the object's block is a ListViewBlock, which holds because this row is
        // registered for otListView alone. The row shows a fixed placeholder, [None] for an empty
        // list and [Columns] otherwise, never the columns themselves.
        return static_cast<ListViewBlock&>(*o.Block).Columns.empty() ? QStringLiteral("[None]")
                                                                     : QStringLiteral("[Columns]");
    };
    // The callback returns true only when the block was changed; a runner that reports failure or
    // a dialog with no result leaves the columns as they were and returns false.
    row.edit = [](TAuObject& o, const DialogRunner& run, QWidget* parent) {
        std::vector<ListColumnBlock>& columns = static_cast<ListViewBlock&>(*o.Block).Columns;
        // The dialog works on PanelEntry copies holding caption, alignment and width, so the block
        // stays untouched while the dialog is open.
        std::vector<PanelEntry> entries;
        for (const ListColumnBlock& c : columns)
            entries.push_back({c.Caption, c.Alignment, c.Width});
        PanelListDialog dialog(PanelListDialog::ListColumns, entries, parent);
        if (!run(dialog)) return false;
        const std::optional<std::vector<PanelEntry>> edited = dialog.result();
        if (!edited) return false;
        // The columns are replaced by the entries in list order.
        columns.clear();
        for (const PanelEntry& e : *edited) {
            // Each column starts from a default ListColumnBlock, so any field other than caption,
            // alignment and width is reset on every column, even on one left unchanged in the
            // dialog.
            ListColumnBlock column;
            column.Caption = e.caption;
            column.Alignment = e.alignment;
            column.Width = e.width;
            columns.push_back(std::move(column));
        }
        return true;
    };
    return row;
}

// A mask edit's mask: shown as it is, changed in the mask editor.
InspectorRow editMask() {
    InspectorRow row{"EditMask", nullptr};
    // The row shows the mask text itself; the cast relies on this row being registered for
    // otMaskEdit only.
    row.show = [](TAuObject& o) { return static_cast<MaskEditBlock&>(*o.Block).EditMask; };
    row.edit = [](TAuObject& o, const DialogRunner& run, QWidget* parent) {
        // This is a reference into the block, so the assignment below writes the new mask straight
        // into the object.
        QString& mask = static_cast<MaskEditBlock&>(*o.Block).EditMask;
        MaskEditorDialog dialog(mask, parent);
        // As with the columns, a failed run or an empty result means nothing changed and the
        // callback returns false.
        if (!run(dialog)) return false;
        const std::optional<QString> edited = dialog.result();
        if (!edited) return false;
        mask = *edited;
        return true;
    };
    return row;
}

} // namespace

// Each add call gives one kind its rows in the order listed, so reordering a list changes the
// order of that kind's rows.
void registerInputInspector(InspectorTable& table) {
    table.add(otStandardButton, {{"Caption", "Caption"},
                                 kFont,
                                 kFontColor,
                                 {"Default", "Default"},
                                 {"Cancel", "Cancel"},
                                 {"TabStop", "TabStop"},
                                 {"WordWrap", "WordWrap"}});
    // The MaxLength row carries 0 as its further value; on the web side a MaxLength of 0 means the
    // edit has no length limit.
    table.add(otEdit, {{"Text", "Text"},
                       kFont,
                       kFontColor,
                       {"AutoHeight", "AutoSize"},
                       {"CharCase", "CharCase"},
                       {"MaxLength", "MaxLength", {}, 0},
                       {"TabStop", "TabStop"},
                       {"BackColor", "Color"},
                       kBorder});
    // A mask edit repeats the edit's rows without CharCase, with the EditMask row from editMask()
    // placed second, straight after Text.
    table.add(otMaskEdit, {{"Text", "Text"},
                           editMask(),
                           kFont,
                           kFontColor,
                           {"AutoHeight", "AutoSize"},
                           {"MaxLength", "MaxLength", {}, 0},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"},
                           kBorder});
    // A spin edit has a Value row where the edit has Text, and it has no CharCase row.
    table.add(otSpinEdit, {{"Value", "Value"},
                           kFont,
                           kFontColor,
                           {"AutoHeight", "AutoSize"},
                           {"MaxLength", "MaxLength", {}, 0},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"},
                           kBorder});
    // Check boxes and radio buttons share one row list. ValueChecked and ValueUnchecked read the
    // CheckedValue and UncheckedValue properties, and Alignment offers two choices, Left and
    // Right.
    for (TObjectType kind : {otCheckBox, otRadioButton})
        table.add(kind, {{"Caption", "Caption"},
                         kFont,
                         kFontColor,
                         {"Alignment", "Alignment", {"Left", "Right"}},
                         {"Checked", "Checked"},
                         {"WordWrap", "WordWrap"},
                         {"TabStop", "TabStop"},
                         {"BackColor", "Color"},
                         {"ValueChecked", "CheckedValue"},
                         {"ValueUnchecked", "UncheckedValue"}});
    // Items and Values show the fixed texts [Items] and [Values] rather than their contents.
    // SelectedIndex carries -1, the index inputListIndex on the web side accepts as no selection.
    table.add(otListBox, {InspectorRow{"Items", "Items"}.shows("[Items]"),
                          InspectorRow{"Values", "Values"}.shows("[Values]"),
                          kFont,
                          kFontColor,
                          {"SelectedIndex", "ItemIndex", {}, -1},
                          {"TabStop", "TabStop"},
                          {"BackColor", "Color"},
                          kBorder});
    // The combo box adds DropDownCount, with 1 as its further value. Unlike the list box, it has
    // no Border row.
    table.add(otComboBox, {InspectorRow{"Items", "Items"}.shows("[Items]"),
                           InspectorRow{"Values", "Values"}.shows("[Values]"),
                           kFont,
                           kFontColor,
                           {"SelectedIndex", "ItemIndex", {}, -1},
                           {"DropDownCount", "DropDownCount", {}, 1},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"}});
    // The memo's Text row reads the Lines property and shows the fixed text [Text]. Alignment here
    // has a third choice, Center.
    table.add(otMemo, {InspectorRow{"Text", "Lines"}.shows("[Text]"),
                       kFont,
                       kFontColor,
                       {"Alignment", "Alignment", {"Left", "Right", "Center"}},
                       {"WordWrap", "WordWrap"},
                       {"ReadOnly", "ReadOnly"},
                       {"TabStop", "TabStop"},
                       {"ScrollBars", "ScrollBars"},
                       {"BackColor", "Color"},
                       kBorder});
    // A rich text has no text, font or tab-stop rows, only wrapping, scroll bars, colour and
    // border.
    table.add(otRichText,
              {{"WordWrap", "WordWrap"}, {"ScrollBars", "ScrollBars"}, {"BackColor", "Color"}, kBorder});
    // Kind, DateMode and DateFormat each offer two named choices. SetValueNow reads the SetNow
    // property.
    table.add(otDateTimePicker, {{"Kind", "Kind", {"Date", "Time"}},
                                 {"DateMode", "DateMode", {"ComboBox", "UpDown"}},
                                 {"DateFormat", "DateFormat", {"Short", "Long"}},
                                 {"Format", "Format"},
                                 kFont,
                                 kFontColor,
                                 {"BackColor", "Color"},
                                 {"SetValueNow", "SetNow"},
                                 {"DateTime", "DateTime"},
                                 {"ValueFormat", "ValueFormat"}});
    // The calendar's Date row is the only row in this table marked RowUse::Date.
    table.add(otMonthCalendar, {InspectorRow{"Date", "Date"}.as(RowUse::Date), {"TabStop", "TabStop"}});
    // The timer has no font, colour or tab-stop rows; Interval carries 1 as its further value.
    table.add(otTimer, {{"Enabled", "Enabled"}, {"Interval", "Interval", {}, 1}});
    // The scroll bar's Kind row reads the Kind property, while the track bar and progress bar
    // below point their Kind row at Orientation.
    table.add(otScrollBar, {{"Kind", "Kind", {"Horizontal", "Vertical"}},
                            {"Max", "Max"},
                            {"Min", "Min"},
                            {"LargeChange", "LargeChange"},
                            {"SmallChange", "SmallChange"},
                            {"Position", "Position"},
                            {"TabStop", "TabStop"}});
    // TickMarks offers three choices: BottomRight, TopLeft and Both.
    table.add(otTrackBar, {{"Kind", "Orientation", {"Horizontal", "Vertical"}},
                           {"Max", "Max"},
                           {"Min", "Min"},
                           {"Position", "Position"},
                           {"PageSize", "PageSize"},
                           {"LineSize", "LineSize"},
                           {"Frequency", "Frequency"},
                           {"ThumbLength", "ThumbLength"},
                           {"TickMarks", "TickMarks", {"BottomRight", "TopLeft", "Both"}},
                           {"TabStop", "TabStop"}});
    table.add(otProgressBar, {{"Kind", "Orientation", {"Horizontal", "Vertical"}},
                              {"Max", "Max"},
                              {"Min", "Min"},
                              {"Position", "Position"},
                              {"TabStop", "TabStop"}});
    // The colour box has no colour or border rows of its own; ItemHeight and DropDownCount both
    // carry 1 as their further value.
    table.add(otColorBox, {kFont,
                           kFontColor,
                           {"ItemHeight", "ItemHeight", {}, 1},
                           {"DropDownCount", "DropDownCount", {}, 1},
                           {"TabStop", "TabStop"}});
    // reportColumns() sits after ViewStyle among the report rows; ReportGridLines and
    // ReportRowSelect read GridLines and RowSelect.
    table.add(otListView, {kFont,
                           kFontColor,
                           {"IconWidth", "IconWidth"},
                           {"IconHeight", "IconHeight"},
                           {"IconTransparentColor", "IconTransparentColor"},
                           {"HotTrack", "HotTrack"},
                           {"ViewStyle", "ViewStyle", {"Icon", "SmallIcon", "List", "Report"}},
                           reportColumns(),
                           {"ReportGridLines", "GridLines"},
                           {"ReportRowSelect", "RowSelect"},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"},
                           kBorder});
    // The tree view shares the font, icon, HotTrack, tab-stop, colour and border rows with the
    // list view and adds its own ShowRoot, ShowButtons, ShowLines, ExpandLevels and
    // AssociatedListView rows.
    table.add(otTreeView, {kFont,
                           kFontColor,
                           {"IconWidth", "IconWidth"},
                           {"IconHeight", "IconHeight"},
                           {"IconTransparentColor", "IconTransparentColor"},
                           {"ShowRoot", "ShowRoot"},
                           {"ShowButtons", "ShowButtons"},
                           {"ShowLines", "ShowLines"},
                           {"HotTrack", "HotTrack"},
                           {"ExpandLevels", "ExpandLevels"},
                           {"AssociatedListView", "AssociatedListView"},
                           {"TabStop", "TabStop"},
                           {"BackColor", "Color"},
                           kBorder});

    // What a web page cannot show.
    table.disableOnWeb(otStandardButton, {"Default", "Cancel", "TabStop", "WordWrap", "PopupMenu"});
    // disableOnWeb takes the rows' labels, not their properties: AutoHeight rather than AutoSize,
    // Border rather than BorderStyle.
    table.disableOnWeb(otEdit, {"AutoHeight", "CharCase", "TabStop", "Border", "PopupMenu"});
    // Check boxes and radio buttons get the same web list, just as they share their rows above.
    for (TObjectType kind : {otCheckBox, otRadioButton})
        table.disableOnWeb(kind, {"Alignment", "WordWrap", "TabStop", "BackColor", "PopupMenu"});
    table.disableOnWeb(otListBox, {"TabStop", "Border", "PopupMenu"});
    // The combo box gives up DropDownCount on the web but keeps SelectedIndex, which the page
    // posts back.
    table.disableOnWeb(otComboBox, {"DropDownCount", "TabStop", "PopupMenu"});
    table.disableOnWeb(otMemo, {"Alignment", "WordWrap", "ReadOnly", "TabStop", "PopupMenu"});
}

} // namespace dovetrel
