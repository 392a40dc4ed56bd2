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

const EnumNames InputBorder::names{{"bsNone", "bsSingle"}};
const EnumNames InputCharCase::names{{"ecNormal", "ecUpperCase", "ecLowerCase"}};
const EnumNames InputAlignment::names{{"taLeftJustify", "taRightJustify", "taCenter"}};
const EnumNames CheckAlignment::names{{"taLeftJustify", "taRightJustify"}};
const EnumNames InputScrollBars::names{{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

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

} // namespace dovetrel
