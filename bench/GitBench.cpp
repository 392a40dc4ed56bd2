// Times diff and merge of a large project (200 forms of 300 objects drawn
// from every kind) where one object changed, against loading the project once
// (read the file + decode every form, as bench_storage loads), in the same
// run. diff and merge run as their commands run them, minus the printing:
//
// diff  = read both files + decode the forms whose streams differ + compare
// merge = read three files (ours and theirs changed one object each in the
//         same form) + decode + merge + write the result through the writer
#include "BenchProject.h"
#include "app/VersionFiles.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/diff/ProjectDiff.h"
#include "model/diff/ProjectMerge.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kForms = 200;
constexpr int kObjectsPerForm = 300;
constexpr int kRuns = 5;
constexpr size_t kChangedForm = 120;

template <class F> double best(F&& run) {
    double t = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        t = std::min(t, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return t;
}

void save(std::vector<TFormModel>& forms, const QString& file, MessageSink& messages) {
    TAutoRunProject project;
    ResetProject(project, false, false, messages);
    for (size_t f = 0; f < forms.size(); ++f) {
        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Form%1").arg(f + 1);
        if (!StoreFormData(*record, forms[f], messages)) std::abort();
        project.Forms.push_back(std::move(record));
    }
    if (!SaveProjectToFile(project, file, QString(), messages)) std::abort();
}

app::LoadedProject read(app::ProjectReader& reader, const QString& file) {
    std::optional<app::LoadedProject> loaded = reader.read(file);
    if (!loaded) std::abort();
    return std::move(*loaded);
}

} // namespace

int main() {
    StderrMessageSink messages;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.qmkprj"));
    const QString ours = dir.filePath(QStringLiteral("ours.qmkprj"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.qmkprj"));
    const QString merged = dir.filePath(QStringLiteral("merged.qmkprj"));
    std::vector<TFormModel> forms = bench::makeForms(kForms, kObjectsPerForm);
    save(forms, base, messages);
    TAuObject& panel = *forms[kChangedForm].Root->Objects[7];
    panel.Objects[2]->Left += 10;
    save(forms, ours, messages);
    panel.Objects[2]->Left -= 10;
    panel.Objects[5]->Hint = QStringLiteral("changed on the other side");
    save(forms, theirs, messages);

    const double load = best([&] {
        TAutoRunProject project;
        if (!LoadProjectFile(project, base, messages)) std::abort();
        for (const auto& form : project.Forms) {
            TFormModel model;
            if (!ReadFormFromFile(*form, base, model, messages)) std::abort();
        }
    });

    size_t changes = 0;
    const double diff = best([&] {
        app::ProjectReader reader(messages);
        app::LoadedProject a = read(reader, base);
        app::LoadedProject b = read(reader, ours);
        app::LoadedProject* const both[] = {&a, &b};
        if (!app::decodeChangedForms(both, messages)) std::abort();
        changes = diff::diffProjects(a.version, b.version).size();
    });

    size_t conflicts = 0;
    const double merge = best([&] {
        app::ProjectReader reader(messages);
        app::LoadedProject b = read(reader, base);
        app::LoadedProject o = read(reader, ours);
        app::LoadedProject t = read(reader, theirs);
        app::LoadedProject* const all[] = {&b, &o, &t};
        if (!app::decodeChangedForms(all, messages)) std::abort();
        const diff::MergeResult result = diff::mergeProjects(b.version, o.version, t.version);
        conflicts = result.conflicts.size();
        if (!app::writeMergedProject(result, o, t, merged, app::ProjectFormat::Binary, messages))
            std::abort();
    });

    std::printf("project: %d forms x %d objects from %d kinds\n", kForms, kObjectsPerForm,
                bench::kindCount());
    std::printf("load   %8.1f ms  (read + decode every form)\n", load * 1e3);
    std::printf("diff   %8.1f ms  (%.2fx load; target 3x; %zu change)\n", diff * 1e3, diff / load, changes);
    std::printf("merge  %8.1f ms  (%.2fx load; target 3x; %zu conflicts)\n", merge * 1e3, merge / load,
                conflicts);
    return 0;
}
