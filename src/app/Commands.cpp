/*
 * Dispatches the program's command words. runCommand handles help and version first, then hands
 * git-related words to runGitCommand, and then handles new, info, convert, build, run, render and
 * serve. It returns nullopt so that the designer starts instead. startsDesigner decides when one
 * lone argument is a file to open. Output goes through out and err, with 0 for success, kFailed
 * for failure and kUsage for wrong usage.
 */
#include "app/Commands.h"

#include "app/BuildCommand.h"
#include "app/CommandOutput.h"
#include "app/GitCommands.h"
#include "app/RunCommands.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/Records.h"
#include "model/json/ProjectJson.h"
#include "platform/VersionBlock.h"

#include <QFileInfo>
#include <cstdio>

namespace dovetrel::app {

namespace {

// Looks up one string in the program's own version block under a fixed string-table path. A
// missing entry gives an empty string, and the result is trimmed.
QString ownString(const char16_t* key) {
    const QString path = QStringLiteral("StringFileInfo\\040904E4\\") + QString::fromUtf16(key);
    return version::versionString(version::ownVersionBlock(), path).value_or(QString()).trimmed();
}

int printVersion() {
    out(ownString(u"ProductName") + u' ' + ownString(u"FileVersion"));
    out(ownString(u"LegalCopyright"));
    return 0;
}

// A key whose value is a secret: "Password", "PWD", and compound keys such as
// "Jet OLEDB:Database Password".
bool isPasswordKey(const QString& key) {
    // The key is trimmed and compared without case. "pwd" must match whole, so "MyPWD" is not a
    // password key. Any key ending in "password", such as " User Password ", is one.
    const QString k = key.trimmed();
    return k.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
           k.endsWith(QStringLiteral("Password"), Qt::CaseInsensitive);
}

// Masks the values of password keys in a "key=value;..." connection string.
// A value may be quoted with " or ' or braced with {}, and then may hold ";".
QString maskConnectionPasswords(const QString& s) {
    // Walks the string one ";"-separated segment at a time. Example: "Data
    // Source=x;Password='a;b';User=u" becomes "Data Source=x;Password=****;User=u". The quoted
    // "a;b" is skipped as one value, and the mask replaces the quotes too.
    QString result;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype start = i;
        qsizetype eq = -1;
        while (i < s.size() && s[i] != u';') {
            // Only the first "=" splits key from value, and later ones belong to the value. A
            // quote or brace counts only right after that "=" and any spaces. An unclosed one runs
            // to the end of the string.
            if (eq < 0 && s[i] == u'=') {
                eq = i++;
                while (i < s.size() && s[i].isSpace())
                    ++i;
                if (i < s.size() && (s[i] == u'"' || s[i] == u'\'' || s[i] == u'{')) {
                    const QChar close = s[i] == u'{' ? QChar(u'}') : s[i];
                    const qsizetype end = s.indexOf(close, i + 1);
                    i = end < 0 ? s.size() : end + 1;
                }
                continue;
            }
            ++i;
        }
        // A value that is empty or blank is shown as it is. Only a password key with some content
        // is masked.
        const bool secret = eq >= 0 && isPasswordKey(s.mid(start, eq - start)) &&
                            !s.mid(eq + 1, i - eq - 1).trimmed().isEmpty();
        result += secret ? s.mid(start, eq + 1 - start) + QStringLiteral("****") : s.mid(start, i - start);
        // The separator is copied only when it is present. So "a=b;" stays "a=b;", and no ";" is
        // added after the last segment.
        if (i < s.size()) {
            result += u';';
            ++i;
        }
    }
    return result;
}

// A type value outside the three listed cases is printed as "unknown".
QString connectionTypeName(TDBConnectionType type) {
    switch (type) {
    case dctAccess:
        return QStringLiteral("database file");
    case dctFile:
        return QStringLiteral("data link file");
    case dctString:
        return QStringLiteral("connection string");
    }
    return QStringLiteral("unknown");
}

// Words may come in any order. "--title" must be followed by a word. Any other "--" word, or a
// second file, prints the synopsis with status 2.
int newProject(const QStringList& args, MessageSink& messages) {
    const QString synopsis = QStringLiteral("new FILE.qmkprj [--web] [--title TEXT]");
    QString file;
    QString title;
    bool web = false;
    bool titled = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--web")) {
            web = true;
        } else if (args[i] == QStringLiteral("--title")) {
            if (++i >= args.size()) return usage(synopsis);
            title = args[i];
            // This is a separate flag, so --title "" still replaces the default title with an
            // empty one.
            titled = true;
        } else if (args[i].startsWith(QStringLiteral("--")) || !file.isEmpty()) {
            return usage(synopsis);
        } else {
            file = args[i];
        }
    }
    if (file.isEmpty()) return usage(synopsis);
    TAutoRunProject project;
    ResetProject(project, true, web, messages);
    if (titled) project.AppTitle = title;
    // Nothing is loaded from an earlier file, so the save is given no source file to copy form
    // streams from.
    return SaveProjectToFile(project, file, QString(), messages) ? 0 : kFailed;
}

// Needs exactly one argument. It prints counts such as "1 object" or "3 objects", and connection
// strings are shown with their passwords masked.
int projectInfo(const QStringList& args, MessageSink& messages) {
    if (args.size() != 1) return usage(QStringLiteral("info FILE.qmkprj"));
    TAutoRunProject p;
    if (!LoadProjectFile(p, args[0], messages)) return kFailed;
    out(QStringLiteral("Title: ") + p.AppTitle);
    out(QStringLiteral("Type: ") + (p.isWeb() ? QStringLiteral("web") : QStringLiteral("desktop")));
    out(QStringLiteral("Forms: %1").arg(p.Forms.size()));
    for (const auto& form : p.Forms) {
        const int n = countObjects(form->ObjectInfo);
        out(QStringLiteral("  %1: %2 %3").arg(form->FormName).arg(n).arg(n == 1 ? "object" : "objects"));
    }
    out(QStringLiteral("Connections: %1").arg(p.Connections.size()));
    for (const TDBConnectionData& c : p.Connections)
        out(QStringLiteral("  %1 (%2): %3")
                .arg(c.DBConnectionName, connectionTypeName(c.DBConnectionType),
                     maskConnectionPasswords(c.DBConnectionString)));
    return 0;
}

enum class FileKind { Project, Json, Other };

// Matches the suffix without case, so "a.QMKPRJ" is a project. Anything without either suffix,
// including "-", is Other.
FileKind kindOf(const QString& file) {
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(QStringLiteral("qmkprj"), Qt::CaseInsensitive) == 0) return FileKind::Project;
    if (suffix.compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0) return FileKind::Json;
    return FileKind::Other;
}

// The system's reason for a failed read or write of a file other than a project.
void fileFailed(MessageSink& messages, const QString& file, int error) {
    ShowErrorBox(messages, QStringLiteral("\"%1\", %2").arg(file, osErrorText(error)));
}

// Only three pairs convert: project to project, project to JSON, and JSON to project. Every other
// pair, including JSON to JSON, prints the synopsis. "convert FILE -" never reaches here, because
// runCommand passes it to runGitCommand first.
int convert(const QStringList& args, MessageSink& messages) {
    const QString synopsis =
        QStringLiteral("convert IN OUT  (.qmkprj to .qmkprj or .json, .json to .qmkprj)");
    if (args.size() != 2) return usage(synopsis);
    const QString& in = args[0];
    const QString& target = args[1];
    const FileKind from = kindOf(in);
    const FileKind to = kindOf(target);
    int error = 0;
    TAutoRunProject project;
    if (from == FileKind::Project && to == FileKind::Project) {
        // The form streams stay in the input file; saving copies them from there.
        return LoadProjectFile(project, in, messages) && SaveProjectToFile(project, target, in, messages)
                   ? 0
                   : kFailed;
    }
    if (from == FileKind::Project && to == FileKind::Json) {
        QByteArray json;
        if (!LoadProjectFile(project, in, messages) || !ProjectToJson(project, in, json, messages))
            return kFailed;
        if (fileio::writeAtomically(target, json, error)) return 0;
        fileFailed(messages, target, error);
        return kFailed;
    }
    if (from == FileKind::Json && to == FileKind::Project) {
        QByteArray json;
        if (!fileio::readAll(in, json, error)) {
            fileFailed(messages, in, error);
            return kFailed;
        }
        QString refusal;
        // A refused JSON file is reported on stderr with its file name, not through the message
        // sink.
        if (!ProjectFromJson(project, json, refusal)) {
            err(in + QStringLiteral(": ") + refusal);
            return kFailed;
        }
        return SaveProjectToFile(project, target, QString(), messages) ? 0 : kFailed;
    }
    return usage(synopsis);
}

QString helpText() {
    return QStringLiteral(
        "Usage: quellmaker [FILE.qmkprj]\n"
        "       quellmaker COMMAND ...\n"
        "\n"
        "Dovetrel, the visual builder of database applications. Without a command it opens the\n"
        "designer, on FILE.qmkprj when one is given (a window needs a display).\n"
        "\n"
        "Commands:\n"
        "  new FILE.qmkprj [--web] [--title TEXT]\n"
        "                      create a project with one empty form (a web project with --web)\n"
        "  info FILE.qmkprj    show the title, type, forms with their object counts, and connections\n"
        "  convert IN OUT      load IN and save it as OUT, the formats chosen by extension:\n"
        "                      .qmkprj to .json and back, or .qmkprj to .qmkprj (saved in the\n"
        "                      current file format)\n"
        "  convert FILE -      write the JSON form of FILE to stdout (git's textconv driver)\n"
        "  diff A B            list the changes from project A to project B by path: forms,\n"
        "                      objects, fields, connections (exit status 0 same, 1 different,\n"
        "                      2 trouble)\n"
        "  merge BASE OURS THEIRS -o OUT\n"
        "                      merge the changes of OURS and THEIRS since BASE into OUT; a\n"
        "                      conflict keeps OURS and is listed on stderr (exit status 1)\n"
        "  git-setup           register the diff and merge drivers for *.qmkprj in the current\n"
        "                      git repository\n"
        "  build FILE.qmkprj [-o OUTPUT]\n"
        "                      build the stand-alone application (beside the project unless -o\n"
        "                      names it) and print its path\n"
        "  run FILE.qmkprj [ARGUMENTS...]\n"
        "                      run the project as its built application would\n"
        "  render FILE.qmkprj [--form NAME] [--size WxH] -o OUT.png\n"
        "                      draw a form (the first unless --form names one) offscreen into an\n"
        "                      image, running no actions\n"
        "  serve FILE.qmkprj [--port N] [--node NAME]\n"
        "                      serve a web project over HTTP as its built application would (on N\n"
        "                      or the project's web port) until SIGTERM or SIGINT; NAME (or\n"
        "                      DOVETREL_WEB_NODE) starts every session id, for a proxy in front\n"
        "  --help              show this text\n"
        "  --version           show the program's version\n"
        "\n"
        "Messages go to stderr as \"caption: text\". Exit status: 0 success, 1 failure, 2 wrong usage.");
}

} // namespace

void printHelp() {
    out(helpText());
}

// One argument that is not a dash word and names no command is taken as a file. Example:
// "proj.qmkprj" opens the designer. "info" alone does not, and runCommand prints its usage. Two or
// more words never start the designer here.
bool startsDesigner(const QStringList& arguments) {
    if (arguments.isEmpty()) return true;
    static const QStringList commands = {
        QStringLiteral("new"), QStringLiteral("info"),   QStringLiteral("convert"), QStringLiteral("build"),
        QStringLiteral("run"), QStringLiteral("render"), QStringLiteral("serve")};
    const QString& word = arguments.first();
    return arguments.size() == 1 && !word.startsWith(u'-') && !commands.contains(word) &&
           !gitCommandWords().contains(word);
}

std::optional<int> runCommand(const QStringList& arguments, MessageSink& messages) {
    if (arguments.isEmpty()) return std::nullopt;
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        printHelp();
        return 0;
    }
    if (command == QStringLiteral("--version")) return printVersion();
    // This must come before "convert" below, so that "convert FILE -" reaches the stdout converter
    // rather than the two-file convert.
    if (const std::optional<int> code = runGitCommand(command, rest, messages)) return code;
    if (command == QStringLiteral("new")) return newProject(rest, messages);
    if (command == QStringLiteral("info")) return projectInfo(rest, messages);
    if (command == QStringLiteral("convert")) return convert(rest, messages);
    if (command == QStringLiteral("build")) return buildCommand(rest, messages);
    if (command == QStringLiteral("run")) return runProject(rest);
    if (command == QStringLiteral("render")) return renderForm(rest, messages);
    if (command == QStringLiteral("serve")) return serveProject(rest, messages);
    // An unknown dash word prints the error and the whole help to stderr. Any other unknown word
    // gives nullopt.
    if (command.startsWith(u'-')) {
        err(QStringLiteral("quellmaker: unknown option \"%1\"").arg(command));
        err(helpText());
        return kUsage;
    }
    return std::nullopt;
}

} // namespace dovetrel::app
