// The real program starts the designer: without a display it says what to
// do and fails; under Xvfb its shortcuts add a form, save the project and
// end the program.
#include "app/ProcessSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel::test;

TEST(DesignerStart, WithoutADisplayItSaysWhatToDoAndFails) {
    QTemporaryDir dir;
    // Runs the program twice: once with no arguments and once with a project path that does not
    // exist. Each run must end the same way.
    for (const QStringList& args : {QStringList{}, QStringList{dir.filePath("any.qmkprj")}}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing these three variables leaves Qt with no display to use. Pointing XDG_DATA_HOME
        // at the temporary folder keeps the program's data files there.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        process.setProcessEnvironment(env);
        process.start(quellmakerBinary(), args);
        // The 60-second limit turns a hang into a failed assertion instead of a blocked test.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("cannot open windows: no display"));
    }
}

TEST(DesignerStart, UnderXvfbShortcutsAddAFormSaveAndExit) {
    // Both tools are needed: xvfb-run supplies a virtual X display and the driver script uses
    // xdotool to send keys. Without them the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    QTemporaryDir dir;
    const QString project = dir.filePath("orders.qmkprj");
    const QString examples = QStringLiteral(DOVETREL_TEST_DATA "/../../examples/");
    ASSERT_TRUE(QFile::copy(examples + "orders.db", dir.filePath("orders.db")));
    ASSERT_EQ(
        runProgram(quellmakerBinary(), {"convert", examples + "orders.json", project}, dir.path()).exitCode,
        0);
    // The converted project has no Form2 yet, so a Form2 seen later can only come from the
    // designer run.
    const RunResult before = runProgram(quellmakerBinary(), {"info", project}, dir.path());
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    ASSERT_FALSE(before.out.contains("Form2:"));

    QProcess xvfb;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    xvfb.setProcessEnvironment(env);
    // -a makes xvfb-run pick a free display number, and -s passes the screen size and depth to the
    // server. The script receives the binary and the project as its arguments.
    xvfb.start(QStringLiteral("xvfb-run"),
               {"-a", "-s", "-screen 0 1280x1024x24",
                QStringLiteral(DOVETREL_TEST_DATA "/../designer/drive-designer.sh"), quellmakerBinary(),
                project});
    ASSERT_TRUE(xvfb.waitForFinished(120000));
    ASSERT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().toStdString();

    const RunResult after = runProgram(quellmakerBinary(), {"info", project}, dir.path());
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    // "Form2: 0 objects" shows that the shortcut added an empty form and that the save reached the
    // file. Form1 must still be there.
    EXPECT_TRUE(after.out.contains("Form2: 0 objects")) << after.out.toStdString();
    EXPECT_TRUE(after.out.contains("Form1:")) << after.out.toStdString();
}
