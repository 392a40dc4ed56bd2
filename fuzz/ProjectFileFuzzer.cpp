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

class SilentSink final : public MessageSink {
  public:
    MessageAnswer show(const QString&, const QString&, MessageIcon, MessageButtons,
                       MessageAnswer defaultAnswer) override {
        return defaultAnswer;
    }
};

QString scratchFile() {
    static const QString path = QStringLiteral("/dev/shm/dovetrel-fuzz-%1").arg(::getpid());
    return path;
}

void decodeForms(const TAutoRunProject& project, const QString& file) {
    for (const auto& form : project.Forms) {
        TFormModel model;
        ReadFormFromFile(*form, file, model);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentSink sink;
    setMessageSink(&sink);
    const QString file = scratchFile();
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TAutoRunProject project;
    if (LoadProjectFile(project, file)) decodeForms(project, file);
    if (LoadAttachedProject(project, file, {0, 0})) decodeForms(project, file);
    return 0;
}
