/*
 * Parses "build FILE [-o OUTPUT]", loads the project, and compiles it with a windowless BuildHost.
 * With no -o, the output path comes from GetOutputFileName. On success the absolute output path is
 * printed to stdout. The exit status is 2 for wrong usage and 1 when the load or the compile
 * fails.
 */
#include "app/BuildCommand.h"

#include "build/Compile.h"
#include "model/ProjectFile.h"

#include <QFileInfo>
#include <cstdio>

namespace dovetrel::app {

int buildCommand(const QStringList& args, MessageSink& messages) {
    QString file;
    QString output;
    bool usageError = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // -o is taken only once. A second -o, any other dash word, or a second file name is a
        // usage error.
        if (args[i] == QStringLiteral("-o") && i + 1 < args.size() && output.isEmpty())
            output = args[++i];
        else if (args[i].startsWith(u'-') || !file.isEmpty())
            usageError = true;
        else
            file = args[i];
    }
    if (usageError || file.isEmpty()) {
        std::fputs("usage: quellmaker build FILE.qmkprj [-o OUTPUT]\n", stderr);
        return 2;
    }
    TAutoRunProject project;
    if (!LoadProjectFile(project, file, messages)) return 1;
    BuildOptions options;
    options.projectFile = QFileInfo(file).absoluteFilePath();
    options.outputFile = output.isEmpty() ? GetOutputFileName(project, options.projectFile)
                                          : QFileInfo(output).absoluteFilePath();
    BuildHost headless;
    if (!Compile(project, options, headless, messages)) return 1;
    std::fputs(options.outputFile.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace dovetrel::app
