/*
 * Connects project files to git. "convert FILE -" prints a project's JSON for textconv. diff lists
 * changes between two projects, and merge writes a three-way merge. git-setup registers both
 * drivers for *.qmkprj. diff and merge read each file with one ProjectReader and pass every
 * version to decodeChangedForms before comparing. Status 0 means same or clean, 1 means different
 * or conflicted, and kTrouble means a file could not be read, decoded or written.
 */
#include "app/GitCommands.h"

#include "app/CommandOutput.h"
#include "app/VersionFiles.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/diff/ProjectDiff.h"
#include "model/diff/ProjectMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace dovetrel::app {

namespace {

// Kept apart from 1, which here means differences or conflicts were found.
constexpr int kTrouble = 2;

const QString kAttributes = QStringLiteral("*.qmkprj -text diff=qmkprj merge=qmkprj");

int convertToStdout(const QString& file, MessageSink& messages) {
    QByteArray json;
    if (!projectFileJson(file, json, messages)) return kFailed;
    // The JSON bytes go to stdout unchanged, with no newline added.
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

// The reader's message may not name the file; with two or three files the
// user needs to know which one it was.
std::optional<LoadedProject> readProject(ProjectReader& reader, const QString& file) {
    std::optional<LoadedProject> loaded = reader.read(file);
    if (!loaded) err(QStringLiteral("quellmaker: cannot read \"%1\"").arg(file));
    return loaded;
}

// Each change is printed on its own line. No changes exits 0 and any change exits 1.
int diffCommand(const QStringList& args, MessageSink& messages) {
    if (args.size() != 2) return usage(QStringLiteral("diff A B  (each .qmkprj or .json)"));
    ProjectReader reader(messages);
    std::optional<LoadedProject> a = readProject(reader, args[0]);
    if (!a) return kTrouble;
    std::optional<LoadedProject> b = readProject(reader, args[1]);
    if (!b) return kTrouble;
    LoadedProject* const both[] = {&*a, &*b};
    if (!decodeChangedForms(both, messages)) return kTrouble;
    const std::vector<diff::Change> changes = diff::diffProjects(a->version, b->version);
    for (const diff::Change& change : changes)
        out(diff::describeChange(change));
    return changes.empty() ? 0 : 1;
}

int mergeCommand(const QStringList& args, MessageSink& messages) {
    const QString synopsis = QStringLiteral("merge BASE OURS THEIRS -o OUT  (each .qmkprj or .json)");
    QStringList files;
    QString target;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // -o is taken only once. Any other dash word is a usage error, and every plain word is an
        // input file, so there must be exactly three.
        if (args[i] == QStringLiteral("-o") && i + 1 < args.size() && target.isEmpty())
            target = args[++i];
        else if (args[i].startsWith(u'-'))
            return usage(synopsis);
        else
            files << args[i];
    }
    if (files.size() != 3 || target.isEmpty()) return usage(synopsis);
    ProjectReader reader(messages);
    std::optional<LoadedProject> versions[3];
    for (int i = 0; i < 3; ++i)
        if (!(versions[i] = readProject(reader, files[i]))) return kTrouble;
    LoadedProject* const all[] = {&*versions[0], &*versions[1], &*versions[2]};
    if (!decodeChangedForms(all, messages)) return kTrouble;
    const diff::MergeResult result = diff::mergeProjects(all[0]->version, all[1]->version, all[2]->version);
    // The result takes the format its name asks for, else ours's: git names
    // the file it merges into without an extension.
    const ProjectFormat format = formatByName(target).value_or(all[1]->format);
    // The merged file is written before the conflicts are listed. Conflicts still exit 1.
    if (!writeMergedProject(result, *all[1], *all[2], target, format, messages)) return kTrouble;
    for (const diff::Conflict& conflict : result.conflicts)
        err(diff::describeConflict(conflict));
    return result.conflicts.empty() ? 0 : 1;
}

// A word for the shell that git runs the drivers with.
QString shellQuoted(const QString& word) {
    // Example: it's becomes 'it'\''s'. The quote closes, an escaped quote follows, and the quote
    // reopens.
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// Runs git in the current folder; on failure prints why and gives false.
bool runGit(const QStringList& args, QString* output = nullptr) {
    QProcess git;
    git.start(QStringLiteral("git"), args);
    // Waits up to 60 seconds. A timeout or a failure to start prints QProcess's reason.
    if (!git.waitForFinished(60000)) {
        err(QStringLiteral("quellmaker: cannot run git: ") + git.errorString());
        return false;
    }
    // A crash or a nonzero exit prints the git subcommand together with git's own stderr.
    if (git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(git.readAllStandardError()).trimmed();
        err(QStringLiteral("quellmaker: git %1 failed: %2").arg(args.first(), reason));
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(git.readAllStandardOutput()).trimmed();
    return true;
}

// A missing file starts out empty. If the attribute line is already present, ignoring surrounding
// whitespace, nothing is written. Otherwise the line is appended after a newline when the text
// lacks one, and the file is written atomically.
bool addAttributes(const QString& file, MessageSink& messages) {
    QByteArray text;
    int error = 0;
    if (QFileInfo::exists(file) && !fileio::readAll(file, text, error)) {
        ShowErrorBox(messages, QStringLiteral("\"%1\", %2").arg(file, osErrorText(error)));
        return false;
    }
    const QByteArray line = kAttributes.toUtf8();
    for (const QByteArray& present : text.split('\n'))
        if (present.trimmed() == line) return true;
    if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
    text += line + '\n';
    if (fileio::writeAtomically(file, text, error)) return true;
    ShowErrorBox(messages, QStringLiteral("\"%1\", %2").arg(file, osErrorText(error)));
    return false;
}

// Finds the top of the working tree, updates .gitattributes there, and then sets three local
// config keys. It stops at the first failure, and the settings made before that failure remain.
int gitSetup(const QStringList& args, MessageSink& messages) {
    if (!args.isEmpty()) return usage(QStringLiteral("git-setup  (inside a git working tree)"));
    QString top;
    if (!runGit({QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")}, &top)) return kFailed;
    const QString attributes = QDir(top).filePath(QStringLiteral(".gitattributes"));
    if (!addAttributes(attributes, messages)) return kFailed;
    out(attributes + QStringLiteral(": ") + kAttributes);
    // The drivers run this very program, wherever it is installed. git runs
    // them through the shell, adding the file name after a textconv command.
    const QString program = shellQuoted(QCoreApplication::applicationFilePath());
    const QString settings[][2] = {
        {QStringLiteral("diff.qmkprj.textconv"),
         QStringLiteral("f() { %1 convert \"$1\" -; }; f").arg(program)},
        {QStringLiteral("merge.qmkprj.name"), QStringLiteral("Dovetrel project merge")},
        {QStringLiteral("merge.qmkprj.driver"), program + QStringLiteral(" merge %O %A %B -o %A")},
    };
    for (const auto& [key, value] : settings) {
        if (!runGit({QStringLiteral("config"), QStringLiteral("--local"), key, value})) return kFailed;
        out(key + QStringLiteral(" = ") + value);
    }
    return 0;
}

} // namespace

const QStringList& gitCommandWords() {
    static const QStringList words = {QStringLiteral("diff"), QStringLiteral("merge"),
                                      QStringLiteral("git-setup")};
    return words;
}

std::optional<int> runGitCommand(const QString& word, const QStringList& args, MessageSink& messages) {
    // Only the stdout form of convert is handled here. Other convert forms fall through as
    // nullopt.
    if (word == QStringLiteral("convert") && args.size() == 2 && args[1] == QStringLiteral("-"))
        return convertToStdout(args[0], messages);
    // Matching by index keeps these words in the one list that startsDesigner also checks.
    if (word == gitCommandWords()[0]) return diffCommand(args, messages);
    if (word == gitCommandWords()[1]) return mergeCommand(args, messages);
    if (word == gitCommandWords()[2]) return gitSetup(args, messages);
    return std::nullopt;
}

} // namespace dovetrel::app
