// Feeds arbitrary bytes to the project-file and attached-project readers and
// decodes every form they find. Any crash, hang, leak or large allocation is
// a fault; messages are swallowed.
#include "model/Messages.h"
#include "model/ProjectFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

using namespace dovetrel;

namespace {

QString scratchFile() {
    static const QString path = QStringLiteral("/dev/shm/dovetrel-fuzz-%1").arg(::getpid());
    return path;
}

void decodeForms(const TAutoRunProject& project, const QString& file, MessageSink& messages) {
    for (const auto& form : project.Forms) {
        TFormModel model;
        ReadFormFromFile(*form, file, model, messages);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietMessageSink quiet;
    const QString file = scratchFile();
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TAutoRunProject project;
    if (LoadProjectFile(project, file, quiet)) decodeForms(project, file, quiet);
    if (LoadAttachedProject(project, file, quiet, {0, 0})) decodeForms(project, file, quiet);
    return 0;
}
