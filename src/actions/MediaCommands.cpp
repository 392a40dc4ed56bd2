/*
 * Registers the SlideShow and MediaPlayer commands. Each looks up its object by path on the
 * running form, requires the object to be of the matching kind and to have a view, and passes
 * OptionInt to that view's operate as an operation. OptionInt is first checked to lie between 0
 * and the last operation named, Next or Close, so no other number is cast to the enum.
 */
#include "actions/MediaCommands.h"

#include "actions/ControlViews.h"

namespace dovetrel {

namespace {

// A null form, an object not found or one of another kind gives nullptr, and so does an object
// whose view viewOf does not give.
template <class View> View* namedView(ActionForm* form, const QString& path, TObjectType kind) {
    TAuObject* object = form ? form->findObject(path) : nullptr;
    return object && object->ObjectType == kind ? viewOf<View>(*object) : nullptr;
}

bool slideShowCommand(ActionForm* form, const TAuAction& action) {
    if (action.OptionInt < 0 || action.OptionInt > int(SlideShowOperation::Next)) return false;
    SlideShowView* show = namedView<SlideShowView>(form, action.Param1, otSlideShow);
    if (!show) return false;
    show->operate(SlideShowOperation(action.OptionInt));
    return true;
}

bool mediaPlayerCommand(ActionForm* form, const TAuAction& action) {
    if (action.OptionInt < 0 || action.OptionInt > int(MediaPlayerOperation::Close)) return false;
    MediaPlayerView* player = namedView<MediaPlayerView>(form, action.Param1, otMediaPlayer);
    if (!player) return false;
    player->operate(MediaPlayerOperation(action.OptionInt));
    return true;
}

} // namespace

void registerMediaCommands(CommandTable& table) {
    table.set(ctSlideShow, slideShowCommand);
    table.set(ctMediaPlayer, mediaPlayerCommand);
}

} // namespace dovetrel
