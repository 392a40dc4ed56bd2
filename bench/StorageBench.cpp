// Times saving and loading a large project (200 forms of 300 objects drawn
// from every kind) against a plain copy of the same bytes, in the same run.
//
// save = encode every form from its model + write the project file
// load = read the project file + decode every form into models
#include "model/FileIo.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "objects/KindTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kForms = 200;
constexpr int kObjectsPerForm = 300;
constexpr int kRuns = 5;

std::vector<TObjectType> availableKinds() {
    std::vector<TObjectType> kinds;
    for (int k = 0; k < kObjectTypeCount; ++k)
        if (CreateObjectBlock(TObjectType(k))) kinds.push_back(TObjectType(k));
    return kinds;
}

TAuObject* addObject(TAuObject& parent, TObjectType kind) {
    auto o = NewAuObject();
    o->ObjectType = kind;
    o->ObjectName = FreeObjectName(&parent, kind);
    o->Block = CreateObjectBlock(kind);
    o->Block->initNew(o->ObjectName);
    o->Hint = QStringLiteral("hint for ") + o->ObjectName;
    o->OnClickActions.push_back(
        TAuAction{ctSetPropertyValue, "Label1", "Caption", "0", "", false, 0, {}, {}});
    return parent.appendChild(std::move(o));
}

// Panels of ten objects each, so that trees have depth as real forms do.
std::vector<TFormModel> buildForms(const std::vector<TObjectType>& kinds) {
    std::vector<TFormModel> forms;
    size_t next = 0;
    for (int f = 0; f < kForms; ++f) {
        TFormModel form = InitForm(QStringLiteral("Form%1").arg(f + 1), false);
        int made = 0;
        while (made < kObjectsPerForm) {
            TAuObject* panel = addObject(*form.Root, otPanel);
            ++made;
            for (int i = 0; i < 9 && made < kObjectsPerForm; ++i, ++made)
                addObject(*panel, kinds[next++ % kinds.size()]);
        }
        forms.push_back(std::move(form));
    }
    return forms;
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
    const QString file = dir.filePath(QStringLiteral("big.qmkprj"));
    const QString copy = dir.filePath(QStringLiteral("copy.qmkprj"));
    const auto kinds = availableKinds();
    std::vector<TFormModel> forms = buildForms(kinds);

    ResetProject(false, false);
    for (int f = 0; f < kForms; ++f)
        project().Forms.push_back(std::make_unique<TFormData>());

    const double save = best([&] {
        for (int f = 0; f < kForms; ++f)
            StoreFormData(*project().Forms[size_t(f)], forms[size_t(f)]);
        if (!SaveProjectToFile(file, QString())) std::abort();
    });
    QByteArray bytes;
    int error = 0;
    fileio::readAll(file, bytes, error);

    const double load = best([&] {
        if (!LoadProjectFile(file)) std::abort();
        for (const auto& form : project().Forms) {
            TFormModel model;
            if (!ReadFormFromFile(*form, file, model)) std::abort();
        }
    });

    const double plainCopy = best([&] {
        QFile::remove(copy);
        QByteArray data;
        int err = 0;
        if (!fileio::readAll(file, data, err) || !fileio::writeAtomically(copy, data, err)) std::abort();
    });

    std::printf("project: %d forms x %d objects from %zu kinds, %.1f MB\n", kForms, kObjectsPerForm,
                kinds.size(), double(bytes.size()) / 1e6);
    std::printf("copy  %8.1f ms\n", plainCopy * 1e3);
    std::printf("save  %8.1f ms  (%.2fx copy; target 3x)\n", save * 1e3, save / plainCopy);
    std::printf("load  %8.1f ms  (%.2fx copy; target 3x)\n", load * 1e3, load / plainCopy);
    return 0;
}
