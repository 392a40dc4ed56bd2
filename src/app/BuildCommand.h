// "quellmaker build": builds a project's stand-alone application without a
// window.
#pragma once

#include <QStringList>

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::app {

// build FILE.qmkprj [-o OUTPUT]: prints the output's path; 1 when the build
// fails (its message is on stderr), 2 on wrong usage.
int buildCommand(const QStringList& args, MessageSink& messages);

} // namespace dovetrel::app
