// The project folder and project-relative paths. A stored path that begins
// with "\" is relative to the project folder: the folder of the project file
// in the designer, the folder of the executable in a built application. The
// stored form keeps "\" as its separator; joining turns it into "/".
#pragma once

#include <QString>

namespace dovetrel {

class MessageSink;

// Without a trailing separator. Designer role: the project file's folder, or
// empty when the project has not been saved, which a box says to `messages`
// unless it is nullptr.
QString GetProjectFolder(MessageSink* messages);

// True when the path is stored relative to the project folder.
bool IsProjectRelativePath(const QString& path);

// The folder followed by the relative path in this system's form.
QString JoinProjectPath(const QString& folder, const QString& relativePath);

// A path inside the project folder in its stored form ("\" and the rest
// below the folder, "\" for the folder itself). A path outside is returned
// unchanged with keepOutside; otherwise the result is empty and a box to
// `messages` says so.
QString MakeProjectRelativePath(const QString& path, bool keepOutside, MessageSink& messages);

} // namespace dovetrel
