// The command words that put projects under git: "convert FILE -" (the JSON
// form on stdout, git's textconv driver), "diff A B", "merge BASE OURS THEIRS
// -o OUT" (git's merge driver) and "git-setup", which registers both drivers
// in the repository around the current folder.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::app {

// The exit code of the command when the word (with its arguments) is one of
// these, else nullopt. diff and merge end as diff does: 0 same or merged
// cleanly, 1 different or merged with conflicts, 2 trouble (wrong usage, a
// file that is not a project); on trouble merge writes nothing. Message boxes
// go to `messages`.
std::optional<int> runGitCommand(const QString& word, const QStringList& args, MessageSink& messages);

// The words runGitCommand answers to besides "convert": never a project
// file name for the designer.
const QStringList& gitCommandWords();

} // namespace dovetrel::app
