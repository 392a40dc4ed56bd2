// Times the designer against the runtime on the same forms, in the same run:
//
// switch = show another form of a 200-form project of 300 objects each in the
//          designer (the working form loads it, the surface and tree follow),
//          against loading that form into a runtime window (target: 1.3x)
// drag   = one mouse move that drags a selection by a grid step on a form of
//          500 objects, with its repaint (target: under 16 ms)
#include "BenchProject.h"
#include "actions/RunContext.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "objects/ObjectControl.h"
#include "platform/DesktopHost.h"
#include "runtime/AutoRunForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 5;

// The run index is passed to the body so that it can alternate its work. The result is the least
// of kRuns timings in milliseconds.
template <class F> double bestMs(F&& run) {
    double t = 1e12;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run(i);
        t = std::min(t, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return t;
}

void saveProject(const QString& file, int forms, int objects, MessageSink& messages) {
    std::vector<TFormModel> models = bench::makeForms(forms, objects);
    TAutoRunProject project;
    for (TFormModel& model : models) {
        auto record = std::make_unique<TFormData>();
        record->FormName = model.Settings.Caption;
        StoreFormData(*record, model, messages);
        project.Forms.push_back(std::move(record));
    }
    if (!SaveProjectToFile(project, file, QString(), messages)) std::abort();
}

// Press and move report the left button as held. Release reports no buttons held, because Qt gives
// the button state after the event.
void mouse(QWidget& w, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, w.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built so that the offscreen platform is used and no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    roleState().DesignerRole = true;
    QTemporaryDir dir;
    StderrMessageSink messages;

    const QString big = dir.filePath(QStringLiteral("big.qmkprj"));
    saveProject(big, 200, 300, messages);
    DesignerWindow window(messages, dir.filePath(QStringLiteral("quellmaker.ini")));
    window.resize(1400, 1000);
    if (!window.openProject(big)) return 1;
    // 1 + i % 2 alternates between forms 1 and 2, so each timed run shows a form other than the
    // one already shown.
    const double designer = bestMs([&](int i) { window.showForm(1 + i % 2); });

    TAutoRunProject project;
    if (!LoadProjectFile(project, big, messages)) return 1;
    DesktopHost host(messages);
    RunContext run(project, host, messages);
    run.projectFile = big;
    TAutoRunForm runtime(run);
    // The window is shown so that its widgets lay out, but with this attribute it never appears on
    // screen.
    runtime.setAttribute(Qt::WA_DontShowOnScreen);
    runtime.show();
    const double runtimeMs = bestMs([&](int i) {
        LoadFormData(*project.Forms[size_t(1 + i % 2)], runtime, false);
        // Flushes the posted layout requests so that the runtime timing includes layout, as the
        // designer's form switch does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
    std::printf("form switch (200 forms x 300 objects): designer %.1f ms, runtime load %.1f ms, ratio %.2f "
                "(target 1.3)\n",
                designer, runtimeMs, designer / runtimeMs);

    const QString dense = dir.filePath(QStringLiteral("dense.qmkprj"));
    saveProject(dense, 1, 500, messages);
    if (!window.openProject(dense)) return 1;
    DesignSurface& surface = window.surface();
    // The first top-level object of the dense form; makeForms puts a panel there.
    TAuObject& first = *window.workingForm().rootObject()->Objects.front();
    surface.select(&first);
    // Four pixels inside the object, shifted by where the root object's widget sits within the
    // working form, so the press lands on the selected object.
    const QPoint grab =
        QPoint(first.Left + 4, first.Top + 4) +
        controlOf(*window.workingForm().rootObject())->widget()->mapTo(&window.workingForm(), QPoint(0, 0));
    // The press comes before timing, so each timed move is a drag of the selection rather than a
    // plain hover.
    mouse(surface, QEvent::MouseButtonPress, grab);
    QPoint at = grab;
    const double drag = bestMs([&](int i) {
        // With i from 0 the steps are +8, -8, +8, -8, +8, so the selection stays near where it
        // started.
        at += QPoint(i % 2 ? -8 : 8, 0);
        mouse(surface, QEvent::MouseMove, at);
    });
    // Ends the drag that was started before timing.
    mouse(surface, QEvent::MouseButtonRelease, at);
    std::printf("drag repaint (500 objects): %.2f ms per move (target under 16)\n", drag);
    return 0;
}
