/*
 * Builds the stored blocks of the input and list kinds and adds their rows to the kind table,
 * together with the name lists of the enumerations those blocks store. registerInputKinds points
 * every row at makeInputBlock, which switches on the kind, so the factory and the table have to
 * list the same kinds.
 */
#include "objects/inputs/InputBlocks.h"

#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/RangeBlocks.h"
#include "objects/inputs/TimerBlock.h"
#include "objects/inputs/TreeViewBlock.h"

namespace dovetrel {

// Each list follows the order of its enum's values as declared in InputBlocks.h (bsNone, then
// bsSingle), so a value added to an enum needs its name in the same position.
const EnumNames InputBorder::names{{"bsNone", "bsSingle"}};
const EnumNames InputCharCase::names{{"ecNormal", "ecUpperCase", "ecLowerCase"}};
const EnumNames InputAlignment::names{{"taLeftJustify", "taRightJustify", "taCenter"}};
// The check alignment shares two names with the text alignment above but has no taCenter, so its
// list stops at two.
const EnumNames CheckAlignment::names{{"taLeftJustify", "taRightJustify"}};
const EnumNames InputScrollBars::names{{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

// Returns a block with its default field values for the given kind. The switch covers only this
// family, and any other kind falls through to nullptr, which callers have to handle.
std::unique_ptr<ObjectBlock> makeInputBlock(TObjectType kind) {
    switch (kind) {
    case otStandardButton:
        return std::make_unique<StandardButtonBlock>();
    case otEdit:
        return std::make_unique<EditBlock>();
    case otCheckBox:
        return std::make_unique<CheckBoxBlock>();
    case otRadioButton:
        return std::make_unique<RadioButtonBlock>();
    case otListBox:
        return std::make_unique<ListBoxBlock>();
    case otComboBox:
        return std::make_unique<ComboBoxBlock>();
    case otMemo:
        return std::make_unique<MemoBlock>();
    case otMaskEdit:
        return std::make_unique<MaskEditBlock>();
    case otSpinEdit:
        return std::make_unique<SpinEditBlock>();
    case otDateTimePicker:
        return std::make_unique<DateTimePickerBlock>();
    case otRichText:
        return std::make_unique<RichTextBlock>();
    case otTimer:
        return std::make_unique<TimerBlock>();
    case otScrollBar:
        return std::make_unique<ScrollBarBlock>();
    case otTrackBar:
        return std::make_unique<TrackBarBlock>();
    case otProgressBar:
        return std::make_unique<ProgressBarBlock>();
    case otMonthCalendar:
        return std::make_unique<MonthCalendarBlock>();
    case otColorBox:
        return std::make_unique<ColorBoxBlock>();
    case otListView:
        return std::make_unique<ListViewBlock>();
    case otTreeView:
        return std::make_unique<TreeViewBlock>();
    default:
        return nullptr;
    }
}

// Adds one row per kind of the family in a single call. The Timer row alone is in the Front group,
// and every other row is Windowed. SQLParam is listed for the edit, mask edit, spin edit, check
// box, radio button, list box, combo box, memo and picker. LoadObject and SaveObject are listed
// for the list box, combo box, memo and rich text. SetFocus is listed for every kind except the
// timer, progress bar, list view and tree view. A kind added here also needs its case in
// makeInputBlock.
void registerInputKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otStandardButton, "otStandardButton", "Button", Windowed, 4077, 4078, 0, 97, 25, makeInputBlock, false, {SetFocus, SetValue}},
        {otEdit, "otEdit", "Edit", Windowed, 4129, 4130, 0, 97, 21, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otCheckBox, "otCheckBox", "CheckBox", Windowed, 4127, 4128, 0, 97, 17, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otRadioButton, "otRadioButton", "RadioButton", Windowed, 4125, 4126, 0, 97, 17, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otListBox, "otListBox", "ListBox", Windowed, 4121, 4122, 0, 193, 193, makeInputBlock, false, {SQLParam, LoadObject, SaveObject, SetFocus, SetValue}},
        {otComboBox, "otComboBox", "ComboBox", Windowed, 4123, 4124, 0, 193, 193, makeInputBlock, false, {SQLParam, LoadObject, SaveObject, SetFocus, SetValue}},
        {otMemo, "otMemo", "Memo", Windowed, 4071, 4072, 0, 193, 193, makeInputBlock, false, {SQLParam, LoadObject, SaveObject, SetFocus, SetValue}},
        {otMaskEdit, "otMaskEdit", "MaskEdit", Windowed, 4115, 4116, 0, 97, 21, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otSpinEdit, "otSpinEdit", "SpinEdit", Windowed, 4117, 4118, 0, 97, 22, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otDateTimePicker, "otDateTimePicker", "DateTimePicker", Windowed, 4119, 4120, 0, 193, 193, makeInputBlock, false, {SQLParam, SetFocus, SetValue}},
        {otRichText, "otRichText", "RichText", Windowed, 4069, 4070, 0, 193, 193, makeInputBlock, false, {LoadObject, SaveObject, SetFocus, SetValue}},
        {otTimer, "otTimer", "Timer", Front, 0, 0, 0, 24, 24, makeInputBlock, false, {SetValue}},
        {otScrollBar, "otScrollBar", "ScrollBar", Windowed, 0, 0, 0, 193, 17, makeInputBlock, false, {SetFocus, SetValue}},
        {otTrackBar, "otTrackBar", "TrackBar", Windowed, 0, 0, 0, 193, 33, makeInputBlock, false, {SetFocus, SetValue}},
        {otProgressBar, "otProgressBar", "ProgressBar", Windowed, 0, 0, 0, 193, 17, makeInputBlock, false, {SetValue}},
        {otMonthCalendar, "otMonthCalendar", "MonthCalendar", Windowed, 0, 0, 0, 193, 193, makeInputBlock, false, {SetFocus, SetValue}},
        {otColorBox, "otColorBox", "ColorBox", Windowed, 0, 0, 0, 193, 25, makeInputBlock, false, {SetFocus, SetValue}},
        {otListView, "otListView", "ListView", Windowed, 5447, 5448, 0, 193, 193, makeInputBlock, false, {ListView, SetValue}},
        {otTreeView, "otTreeView", "TreeView", Windowed, 5451, 5452, 0, 193, 193, makeInputBlock, false, {SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
