// What the program learns about its process before any Qt application
// object exists: which file it runs from and whether a display is there.
#pragma once

#include <QString>

namespace dovetrel {

// The full path of the running executable (the file itself, not a link
// through which it was started); argv0 when the system does not tell.
QString runningExecutablePath(const char* argv0);

// Whether a GUI role can open windows: the platform plugin chosen by
// QT_QPA_PLATFORM (or the default, X11 or Wayland) finds its display. When
// not, `reason` says what is missing.
bool displayAvailable(QString& reason);

} // namespace dovetrel
