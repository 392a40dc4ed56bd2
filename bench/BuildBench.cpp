// Times building a stand-alone application (50 forms of 300 objects, with an
// icon) against `cp` of the program and the project file, in the same run.
//
// build = copy the program + patch its version block and icon + append the
//         project (form streams copied from the project file) + the desktop
//         entry and its picture
// cp    = one `cp` process copying the program and the project file
#include "BenchProject.h"
#include "build/Compile.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kForms = 50;
constexpr int kObjectsPerForm = 300;
constexpr int kRuns = 7;

// The benchmark's forms, stored into the project as the designer stores them.
void addForms(TAutoRunProject& project, MessageSink& messages) {
    for (TFormModel& form : bench::makeForms(kForms, kObjectsPerForm)) {
        auto record = std::make_unique<TFormData>();
        record->FormName = form.Settings.Caption;
        if (!StoreFormData(*record, form, messages)) std::abort();
        project.Forms.push_back(std::move(record));
    }
}

// An icon file of four PNG images, 16 to 256 pixels square.
QByteArray iconFile() {
    QList<QByteArray> images;
    for (int side : {16, 32, 48, 256}) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(side % 360, 180, 220));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        images << png;
    }
    QByteArray file;
    const auto le = [&](quint32 v, int width) {
        for (int i = 0; i < width; ++i)
            file.append(char((v >> (8 * i)) & 0xFF));
    };
    le(0, 2);
    le(1, 2);
    le(quint32(images.size()), 2);
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QByteArray& png : images) {
        const int side = QImage::fromData(png).width();
        le(quint32(side % 256), 1);
        le(quint32(side % 256), 1);
        le(0, 2);
        le(1, 2);
        le(32, 2);
        le(quint32(png.size()), 4);
        le(offset, 4);
        offset += quint32(png.size());
    }
    for (const QByteArray& png : images)
        file += png;
    return file;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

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
    const QString projectFile = dir.filePath(QStringLiteral("big.qmkprj"));
    const QString program = QStringLiteral(QUELLMAKER_BIN);

    TAutoRunProject project;
    project.AppTitle = QStringLiteral("Build benchmark");
    project.AppIconFileStream = iconFile();
    StderrMessageSink messages;
    addForms(project, messages);
    if (!SaveProjectToFile(project, projectFile, QString(), messages) ||
        !LoadProjectFile(project, projectFile, messages))
        std::abort();

    BuildOptions options;
    options.projectFile = projectFile;
    options.outputFile = dir.filePath(QStringLiteral("app"));
    options.templateExecutable = program;
    BuildHost headless;
    const double build = best([&] {
        if (!Compile(project, options, headless, messages)) std::abort();
    });

    const QString copies = dir.filePath(QStringLiteral("copies"));
    QDir().mkpath(copies);
    const double cp = best([&] {
        if (QProcess::execute(QStringLiteral("cp"), {program, projectFile, copies}) != 0) std::abort();
    });

    std::printf("program %.1f MB, project: %d forms x %d objects from %d kinds, %.1f MB\n",
                double(QFileInfo(program).size()) / 1e6, kForms, kObjectsPerForm, bench::kindCount(),
                double(QFileInfo(projectFile).size()) / 1e6);
    std::printf("cp     %8.1f ms\n", cp * 1e3);
    std::printf("build  %8.1f ms  (%.2fx cp; target 2x)\n", build * 1e3, build / cp);
    return 0;
}
