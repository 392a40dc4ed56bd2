// The media commands on the objects of the running form: SlideShow steps a
// slide show, MediaPlayer drives a media player. The sound commands need no
// form and go through the project-level runner to the host's channels.
#pragma once

#include "actions/Dispatcher.h"

namespace dovetrel {

// A missing object, one of another kind or an OptionInt outside the
// command's operations does nothing.
void registerMediaCommands(CommandTable& table);

} // namespace dovetrel
