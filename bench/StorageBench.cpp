// Times saving and loading a large project (200 forms of 300 objects drawn
// from every kind) against a plain copy of the same bytes, in the same run.
//
// save = encode every form from its model + write the project file
// load = read the project file + decode every form into models
#include "BenchProject.h"
#include "model/FileIo.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

// The project size is 200 forms times 300 objects, that is 60,000 objects.
constexpr int kForms = 200;
constexpr int kObjectsPerForm = 300;
constexpr int kRuns = 5;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `run` kRuns times and keeps the shortest time. It starts at 1e9 s so the first run always
// replaces it, and a run slowed by other work does not set the figure.
template <class F> double best(F&& run) {
    double t = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        t = std::min(t, seconds(Clock::now() - start));
    }
    return t;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.qmkprj"));
    const QString copy = dir.filePath(QStringLiteral("copy.qmkprj"));
    // Built once, outside every timing.
    std::vector<TFormModel> forms = bench::makeForms(kForms, kObjectsPerForm);

    TAutoRunProject project;
    StderrMessageSink messages;
    // The records are created once, and each save run stores every form into them again.
    for (int f = 0; f < kForms; ++f)
        project.Forms.push_back(std::make_unique<TFormData>());

    const double save = best([&] {
        for (int f = 0; f < kForms; ++f)
            StoreFormData(*project.Forms[size_t(f)], forms[size_t(f)], messages);
        if (!SaveProjectToFile(project, file, QString(), messages)) std::abort();
    });
    // Read only to report the file's size.
    QByteArray bytes;
    int error = 0;
    fileio::readAll(file, bytes, error);

    // Each run reads the project file, then decodes every form from that file into a fresh model.
    const double load = best([&] {
        if (!LoadProjectFile(project, file, messages)) std::abort();
        for (const auto& form : project.Forms) {
            TFormModel model;
            if (!ReadFormFromFile(*form, file, model, messages)) std::abort();
        }
    });

    // Removes the previous copy first, so each run reads the whole file and writes a new one.
    const double plainCopy = best([&] {
        QFile::remove(copy);
        QByteArray data;
        int err = 0;
        if (!fileio::readAll(file, data, err) || !fileio::writeAtomically(copy, data, err)) std::abort();
    });

    std::printf("project: %d forms x %d objects from %d kinds, %.1f MB\n", kForms, kObjectsPerForm,
                bench::kindCount(), double(bytes.size()) / 1e6);
    std::printf("copy  %8.1f ms\n", plainCopy * 1e3);
    // A ratio above 1 means slower than the plain copy.
    std::printf("save  %8.1f ms  (%.2fx copy; target 3x)\n", save * 1e3, save / plainCopy);
    std::printf("load  %8.1f ms  (%.2fx copy; target 3x)\n", load * 1e3, load / plainCopy);
    return 0;
}
