// The command line of the designer executable: project tools that run
// without a window and report through the sink they are given (stderr).
#pragma once

#include <QStringList>
#include <optional>

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::app {

// The exit code of the command the arguments name (2 with the help on stderr
// for an option no command has), or nullopt when they name none (the
// designer then starts).
std::optional<int> runCommand(const QStringList& arguments, MessageSink& messages);

void printHelp();

// No arguments, or one that names no command or option: the designer starts
// (on that file).
bool startsDesigner(const QStringList& arguments);

} // namespace dovetrel::app
