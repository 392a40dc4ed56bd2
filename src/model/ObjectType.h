// The 72 object kinds; the ordinal is the byte stored in an object record.
#pragma once

#include <cstdint>

namespace dovetrel {

// Enumerates the object kinds. The ordinal of each kind is the one byte stored in an object
// record, so the order of the enumerators is part of the file format: inserting or reordering one
// changes how stored records are read.
enum TObjectType : uint8_t {
    otPanel,
    otTabNotebook,
    otTabSheet,
    otGroupBox,
    otScrollBox,
    otSplitter,
    otStandardButton,
    otImageButton,
    otSimpleText,
    otImage,
    otBevel,
    otEdit,
    otCheckBox,
    otRadioButton,
    otListBox,
    otComboBox,
    otMemo,
    otMaskEdit,
    otSpinEdit,
    otDateTimePicker,
    otRichText,
    otTimer,
    otDBQuery,
    otDBTable,
    otDBNavigator,
    otDBGrid,
    otDBText,
    otDBEdit,
    otDBMemo,
    otDBListBox,
    otDBComboBox,
    otDBRadioGroup,
    otDBCheckBox,
    otDBLookupListBox,
    otDBLookupComboBox,
    otDBRichText,
    otDBImage,
    otDBChart,
    otReport,
    otRepBand,
    otRepSubDetailBand,
    otRepLabel,
    otRepDBText,
    otRepDBRichText,
    otRepDBImage,
    otRepExpr,
    otRepSysData,
    otRepMemo,
    otRepRichText,
    otRepImage,
    otRepShape,
    otRepContainer,
    otScrollBar,
    otTrackBar,
    otProgressBar,
    otMonthCalendar,
    otColorBox,
    otScrollText,
    otFadeButton,
    otLabel,
    otText,
    otShape,
    otBalloon,
    otNote,
    otSlideShow,
    otListView,
    otTreeView,
    otWebBrowser,
    otMediaPlayer,
    otFlashPlayer,
    otPDFReader,
    otMultilineText
};

// Must equal the number of enumerators above; the last one, otMultilineText, is 71.
inline constexpr int kObjectTypeCount = 72;

// Checks a stored byte before it is used as a kind: 0 through 71 pass, while negative values or
// values of 72 and above fail.
inline bool isKnownObjectType(int v) {
    return v >= 0 && v < kObjectTypeCount;
}

} // namespace dovetrel
