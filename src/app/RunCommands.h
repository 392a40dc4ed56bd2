// The commands that open a project's windows: "run" runs a project file as
// its built application would, "render" draws one form into an image.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <memory>
#include <optional>

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::app {

// The application object the command line needs: widgets on the display
// for "run" (a core application when there is no display, which "run" then
// reports), widgets drawn offscreen for "render", the core for the rest. For
// "run FILE ARGS..." argc and argv become what the built application would
// get: the project file's path, then ARGS.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv, const QStringList& arguments);

// run FILE.qmkprj [ARGUMENTS...]: the project file is the project file name
// and its folder the program folder; the arguments are those the built
// application would get, and the boxes those of a GUI role.
int runProject(const QStringList& args);

// render FILE.qmkprj [--form NAME] [--size WxH] -o OUT.png: loads one form
// (the first when none is named) offscreen, runs no actions, and writes an
// image of the window.
int renderForm(const QStringList& args, MessageSink& messages);

// serve FILE.qmkprj [--port N]: serves a web project as its built
// application would, on N or the project's WebPort, until SIGTERM or SIGINT.
int serveProject(const QStringList& args, MessageSink& messages);

// A built application whose attached project is a web project serves it on
// its WebPort without a window; nullopt for any other application.
std::optional<int> serveAttachedProject(int& argc, char** argv, MessageSink& messages);

} // namespace dovetrel::app
