/*
 * Maps each object kind to a bit set of the ObjectEvent values its control is wired for, and
 * answers KindRaises by testing one bit of that set. KindRunsChangeActions is a separate switch
 * that lists the kinds whose change runs their change list.
 */
#include "runtime/EventWiring.h"

namespace dovetrel {

namespace {

// One bit per event at the event's enum value, so each ObjectEvent value must be smaller than the
// bit width of unsigned for the shift to be defined.
constexpr unsigned bit(ObjectEvent e) {
    return 1u << unsigned(e);
}

constexpr unsigned kEnterLeave = bit(ObjectEvent::MouseEnter) | bit(ObjectEvent::MouseLeave);
constexpr unsigned kButtons =
    bit(ObjectEvent::MouseDown) | bit(ObjectEvent::MouseMove) | bit(ObjectEvent::MouseUp);
constexpr unsigned kClicks = bit(ObjectEvent::Click) | bit(ObjectEvent::DblClick);
// The full mouse set: both clicks, enter and leave, and the three button events.
constexpr unsigned kMouse = kClicks | kEnterLeave | kButtons;
constexpr unsigned kChange = bit(ObjectEvent::Change);
constexpr unsigned kFadeEnd = bit(ObjectEvent::FadeEnd);

// Any kind not listed falls to default and gets 0, so KindRaises is false for every event of that
// kind.
unsigned wiredEvents(TObjectType kind) {
    switch (kind) {
    case otPanel:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otSplitter:
    case otStandardButton:
    case otImageButton:
    case otSimpleText:
    case otImage:
    case otBevel:
    case otCheckBox:
    case otRadioButton:
    case otListBox:
    case otComboBox:
    case otDBText:
    case otDBListBox:
    case otDBComboBox:
    case otDBRadioGroup:
    case otDBCheckBox:
    case otDBLookupListBox:
    case otDBLookupComboBox:
    case otDBChart:
    case otScrollText:
    case otMediaPlayer:
    case otFlashPlayer:
    case otPDFReader:
    case otMultilineText:
        return kMouse;
    case otEdit:
    case otMemo:
    case otMaskEdit:
    case otSpinEdit:
    case otDateTimePicker:
    case otRichText:
    case otDBEdit:
    case otDBMemo:
        return kMouse | kChange;
    case otFadeButton:
    case otLabel:
    case otText:
    case otShape:
    case otBalloon:
    case otNote:
        return kMouse | kFadeEnd;
    case otSlideShow:
        return kMouse | kFadeEnd | kChange;
    case otListView:
        // A list view adds its own selection change and key press to the mouse and change bits of
        // the edit kinds.
        return kMouse | kChange | bit(ObjectEvent::ListViewChange) | bit(ObjectEvent::ListViewKeyDown);
    case otTreeView:
        return kMouse | kChange | bit(ObjectEvent::TreeViewChange);
    case otTabNotebook:
        // The page control raises no mouse-up; its page change is its change.
        return kClicks | kEnterLeave | bit(ObjectEvent::MouseDown) | bit(ObjectEvent::MouseMove) | kChange;
    case otTimer:
    case otScrollBar:
    case otTrackBar:
    case otColorBox:
        // These kinds raise only their change and no mouse event.
        return kChange;
    case otDBGrid:
        // A grid raises enter and leave only; clicks and button events on it never reach the form.
        return kEnterLeave;
    case otDBRichText:
    case otDBImage:
        return kEnterLeave | kButtons;
    case otMonthCalendar:
        return kClicks | kEnterLeave;
    default:
        // Navigators, progress bars, web browsers, datasets (their events are
        // the dataset events) and the report kinds.
        return 0;
    }
}

} // namespace

// Example: otDBGrid gives kEnterLeave, so MouseEnter gives true and Click gives false; otEdit
// gives true for Change.
bool KindRaises(TObjectType kind, ObjectEvent event) {
    return (wiredEvents(kind) & bit(event)) != 0;
}

// This list holds every kind wired for Change in wiredEvents except otRichText, which raises a
// change but does not appear here, so its change runs no change list.
bool KindRunsChangeActions(TObjectType kind) {
    switch (kind) {
    case otTabNotebook:
    case otEdit:
    case otMemo:
    case otMaskEdit:
    case otSpinEdit:
    case otDateTimePicker:
    case otTimer:
    case otDBEdit:
    case otDBMemo:
    case otScrollBar:
    case otTrackBar:
    case otColorBox:
    case otSlideShow:
    case otListView:
    case otTreeView:
        return true;
    default:
        return false;
    }
}

} // namespace dovetrel
