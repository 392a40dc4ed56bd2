// The one QApplication of a GUI test program. It is made on the heap and
// never deleted: tearing Qt down at exit after QTest has driven widgets
// crashes inside Qt, and the process ends right after anyway.
#pragma once

#include <QApplication>

namespace dovetrel::test {

inline QApplication& guiApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A fixture's first base: the application exists before the fixture's widgets.
struct WithGuiApp {
    WithGuiApp() { guiApp(); }
};

} // namespace dovetrel::test
