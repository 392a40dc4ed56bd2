// Project files read and written for the diff and merge commands: the one
// place those commands call the project readers, writers and JSON form.
#pragma once

#include "model/Records.h"
#include "model/diff/ProjectMerge.h"
#include "model/diff/ProjectVersion.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <span>

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::app {

enum class ProjectFormat { Binary, Json };

// The format a file's extension (.qmkprj, .json) names, if any.
std::optional<ProjectFormat> formatByName(const QString& file);
// A project file as diff and merge take it: its record, every form stream
// held in memory (the file is not read again, so it may be overwritten), and
// its version for comparing.
struct LoadedProject {
    ProjectFormat format = ProjectFormat::Binary;
    TAutoRunProject record;
    diff::ProjectVersion version;
};

// Every function below reports its failures to the sink it is given.

class ProjectReader {
  public:
    explicit ProjectReader(MessageSink& messages) : m_messages(messages) {}
    // Reads a project file of either format, once and whole, and decodes each
    // form stream it has not met before, so that a damaged form is found even
    // where no comparison looks into it. A file that cannot be read has shown
    // its own message.
    std::optional<LoadedProject> read(const QString& file);

  private:
    MessageSink& m_messages;
    // By form name, the streams read and checked so far.
    QHash<QString, QList<QByteArray>> m_checkedStreams;
    // Each file's bytes, read into the same buffer: the forms keep copies.
    QByteArray m_bytes;
};

// Gives the forms that formsToDecode names their JSON.
bool decodeChangedForms(std::span<LoadedProject* const> projects, MessageSink& messages);

// The JSON form of a whole project file, as "convert IN OUT.json" writes it.
bool projectFileJson(const QString& file, QByteArray& json, MessageSink& messages);

// Writes the merged project to `target` in `format`, through the JSON reader
// for merged forms and the normal writer, so positions, lengths and indexes
// are the writer's own. Takes the forms kept whole out of ours and theirs.
bool writeMergedProject(const diff::MergeResult& result, LoadedProject& ours, LoadedProject& theirs,
                        const QString& target, ProjectFormat format, MessageSink& messages);

} // namespace dovetrel::app
