// Replays the inputs that once broke a reader: each must fail or load
// cleanly, with its forms decodable or refused, and never crash.
#include "model/ProjectFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace dovetrel;

TEST(FuzzRegression, EveryKeptInputIsReadSafely) {
    const QDir corpus(QStringLiteral(DOVETREL_FUZZ_CORPUS));
    const QStringList inputs = corpus.entryList(QDir::Files);
    for (const QString& name : inputs) {
        test::RecordingSink sink;
        const QString file = corpus.filePath(name);
        for (bool attached : {false, true}) {
            TAutoRunProject project;
            const bool loaded = attached ? LoadAttachedProject(project, file, sink, {0, 0})
                                         : LoadProjectFile(project, file, sink);
            if (loaded) {
                for (const auto& form : project.Forms) {
                    TFormModel model;
                    ReadFormFromFile(*form, file, model, sink);
                }
            } else {
                EXPECT_FALSE(sink.messages.isEmpty()) << name.toStdString();
            }
        }
    }
}
