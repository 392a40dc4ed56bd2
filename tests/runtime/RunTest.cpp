// A project run end to end: as a built application (a copy of the program
// with the project appended), through "quellmaker run", drawn by "quellmaker
// render", and the designer's window raised at the end of a run.
#include "app/ProcessSupport.h"
#include "model/ProjectFile.h"
#include "objects/containers/PanelBlock.h"
#include "runtime/DesignerBeacon.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The program's own messages: without the notes Qt's offscreen platform
// prints about what it cannot do.
QStringList messages(const RunResult& r) {
    // Drops every stderr line that starts with the offscreen platform's notice, so tests that
    // expect no messages, or an exact list of them, see only what the program itself wrote.
    QStringList lines;
    for (const QString& line : r.errLines())
        if (!line.startsWith(QStringLiteral("This plugin does not support"))) lines << line;
    return lines;
}

class RunTest : public ::testing::Test {
  protected:
    // Without a listening beacon no raise request from the child process can arrive, and every
    // check through raisedOnce would fail.
    void SetUp() override { ASSERT_TRUE(beacon.listen()); }

    // A project whose main form holds a few objects and ends the run from
    // its OnShow list: the run ends only if the form is shown.
    void makeProject(const TAuActions& mainShow, const TAuActions& start = {}) {
        // Resetting first lets a test call makeProject again, as the fade test does once per case,
        // without forms piling up.
        ResetProject(project, false, false, sink);
        project.AppTitle = QStringLiteral("Shop");
        project.OnStartActions = start;
        TFormModel main = newForm(QStringLiteral("Main"));
        main.Settings.Width = 320;
        main.Settings.Height = 200;
        main.Settings.OnShowActions = mainShow;
        main.Settings.StatusPanels = {{0, QStringLiteral("Ready"), 100}};
        TAuObject* panel = addObject(*main.Root, otPanel, QStringLiteral("Panel"), {8, 8, 200, 120});
        addObject(*panel, otStandardButton, QStringLiteral("Ok"), {10, 10, 75, 25});
        addObject(*panel, otSimpleText, QStringLiteral("Total"), {10, 50, 75, 17});
        addObject(*main.Root, otEdit, QStringLiteral("Name"), {8, 140, 120, 21});
        // Main is added before Other, so Forms[0] is Main and Forms[1] is Other; tests that
        // rebuild a form store into these indexes.
        addProjectForm(project, QStringLiteral("Main"), main);
        TFormModel other = newForm(QStringLiteral("Other"));
        other.Settings.Width = 200;
        other.Settings.Height = 120;
        // The render test checks one pixel of this form against Qt::green.
        dynamic_cast<PanelBlock&>(*other.Root->Block).Color = 0x0000FF00; // lime
        addProjectForm(project, QStringLiteral("Other"), other);
    }
    // Every call writes the same file, so a later save replaces the earlier project.
    QString saveProject() {
        const QString file = dir.filePath(QStringLiteral("shop.qmkprj"));
        EXPECT_TRUE(SaveProjectToFile(project, file, QString(), sink));
        return file;
    }
    QString buildApplication(const QString& name) {
        // The copy goes into a "bin" subdirectory of the temporary directory, and the project is
        // appended to that copy, not to the test's own program.
        const QString exe = copyBinary(dir.filePath(QStringLiteral("bin")), name);
        EXPECT_TRUE(AppendProjectToExecutable(project, exe, QString(), sink));
        return exe;
    }
    // The child runs with the temporary directory as its working directory.
    RunResult run(const QString& program, const QStringList& args) const {
        return runProgram(program, args, dir.path());
    }
    // Passed as the run's second argument, it names the designer to raise at the end; the beacon
    // here answers under this process's id.
    QString ownId() const { return QString::number(QCoreApplication::applicationPid()); }
    // Waits for a raise request that may already sit in the socket.
    bool raisedOnce() {
        // qWaitFor keeps processing events for up to 2000 ms, so a request already queued is
        // delivered; demanding exactly one also fails a run that raises twice.
        return QTest::qWaitFor([&] { return raised.count() > 0; }, 2000) && raised.count() == 1;
    }

    // Declared first so the application exists before designerWindow, a QWidget, is constructed.
    QApplication& app = guiApp();
    TAutoRunProject project;
    StderrMessageSink sink;
    QTemporaryDir dir;
    QWidget designerWindow;
    DesignerBeacon beacon{&designerWindow};
    QSignalSpy raised{&beacon, &DesignerBeacon::raised};
};

TEST_F(RunTest, ABuiltApplicationShowsItsMainFormAndRaisesTheDesignerAtTheEnd) {
    makeProject({act(ctExit)});
    const RunResult r = run(buildApplication(QStringLiteral("shop")), {QStringLiteral("17"), ownId()});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(messages(r).isEmpty()) << r.err.toStdString();
    // Raising the designer also shows its window, which starts hidden.
    EXPECT_TRUE(raisedOnce());
    EXPECT_TRUE(designerWindow.isVisible());
}

TEST_F(RunTest, ANonNumericSecondArgumentRaisesNothing) {
    makeProject({act(ctExit)});
    const RunResult r =
        run(buildApplication(QStringLiteral("shop")), {QStringLiteral("17"), QStringLiteral("12x")});
    EXPECT_EQ(r.exitCode, 0);
    // A missing signal cannot be awaited, so the test waits a fixed 200 ms to give a stray request
    // time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(raised.count(), 0);
}

TEST_F(RunTest, ExitInTheStartListEndsBeforeAnyWindow) {
    // The main form's OnShow would open a modal form and never end.
    makeProject({act(ctShowFormModal, QStringLiteral("Other"))}, {act(ctExit)});
    const RunResult r = run(buildApplication(QStringLiteral("shop")), {});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(messages(r).isEmpty()) << r.err.toStdString();
}

TEST_F(RunTest, TheMainFormClosingWhileAnotherFadesInEndsTheRunCleanly) {
    makeProject({act(ctShowForm, QStringLiteral("Other")), act(ctCloseForm)});
    // newForm turns fades off, so Other is rebuilt with its fade on and stored over the record
    // makeProject made.
    TFormModel other = newForm(QStringLiteral("Other"));
    other.Settings.FormFade = true;
    StoreFormData(*project.Forms[1], other, sink);
    const RunResult r = run(buildApplication(QStringLiteral("shop")), {QStringLiteral("17"), ownId()});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(messages(r).isEmpty()) << r.err.toStdString();
    // The last step of a run: the designer is raised.
    EXPECT_TRUE(raisedOnce());
}

// The opacity that reaches the display server, read back from a real X
// server: each fade ends at the form's own opacity, not at its last step.
TEST_F(RunTest, AFadeInEndsAtTheFormsOpacityOnTheDisplay) {
    // The check reads a real X window property, which the offscreen platform cannot provide.
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "needs xvfb-run and xprop";
    struct Case {
        int alpha, step;
        qint64 expected; // of 255
    };
    // The expected value is the alpha percentage of 255, with 50% giving 127 rather than 128; the
    // step of 100 is larger than the whole fade to 80, and 5 takes the most steps.
    const Case cases[] = {{50, 10, 127}, {80, 100, 204}, {100, 5, 255}};
    for (const Case& c : cases) {
        // Main is rebuilt with an empty OnShow list, so the run never ends by itself and the
        // script kills it.
        makeProject({});
        TFormModel main = newForm(QStringLiteral("Main"));
        main.Settings.FormFade = true;
        main.Settings.FormAlpha = c.alpha;
        main.Settings.FormFadeInStep = c.step;
        StoreFormData(*project.Forms[0], main, sink);
        const QString file = saveProject();
        // Waits well past the longest fade (21 steps of 25 ms), then reads
        // the main window's opacity property.
        const QString script =
            QStringLiteral("\"$0\" run \"$1\" & pid=$!; sleep 4; "
                           "id=$(xwininfo -root -tree | grep '\"Main ' | awk '{print $1}'); "
                           "xprop -id \"$id\" _NET_WM_WINDOW_OPACITY; kill $pid; wait $pid");
        // Removing QT_QPA_PLATFORM lets the child draw on the X server that xvfb-run starts, and
        // XDG_DATA_HOME keeps its data files inside the temporary directory.
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOVETREL_MESSAGES"), QStringLiteral("stderr"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
        x.setProcessEnvironment(env);
        // Inside the script, $0 is the program and $1 the project file; "-a" makes xvfb-run pick a
        // free display number.
        x.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"),
                                             script, quellmakerBinary(), file});
        ASSERT_TRUE(x.waitForFinished(30000));
        const QString out = QString::fromUtf8(x.readAllStandardOutput());
        // xprop prints the property as a name followed by " = " and a number; if the window or
        // property was not found the text is missing and the case stops here.
        const qsizetype at = out.indexOf(QStringLiteral(" = "));
        ASSERT_GE(at, 0) << out.toStdString() << x.readAllStandardError().toStdString();
        const qint64 raw = out.mid(at + 3).trimmed().toLongLong();
        // The property counts full opacity as 0xffffffff, so a raw value of 0xffffffff scales back
        // to 255.
        EXPECT_EQ(qRound64(double(raw) * 255 / 0xffffffffu), c.expected) << c.alpha << "% by " << c.step;
    }
}

TEST_F(RunTest, RunCommandRunsTheProjectFileLikeItsBuiltApplication) {
    makeProject({act(ctShowForm, QStringLiteral("Other")), act(ctExit)});
    const QString file = saveProject();
    const RunResult r = run(quellmakerBinary(), {QStringLiteral("run"), file, QStringLiteral("17"), ownId()});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(messages(r).isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(raisedOnce());

    // A project file that does not exist must end with exit code 1 and exactly two messages.
    const RunResult missing =
        run(quellmakerBinary(), {QStringLiteral("run"), dir.filePath(QStringLiteral("missing.qmkprj"))});
    EXPECT_EQ(missing.exitCode, 1);
    ASSERT_EQ(messages(missing).size(), 2) << missing.err.toStdString();
    // Only this fragment of the first message is checked, not its full text.
    EXPECT_TRUE(messages(missing)[0].contains(QStringLiteral("/105)."))) << missing.err.toStdString();
    EXPECT_EQ(messages(missing)[1],
              QStringLiteral("Error: Failed to load data. The application terminated."));
    // With no project file the exit code is 2, which keeps usage errors apart from the load
    // failure's 1.
    EXPECT_EQ(run(quellmakerBinary(), {QStringLiteral("run")}).exitCode, 2);
}

TEST_F(RunTest, RunCommandGivesTheApplicationTheArgumentsOfItsBuiltApplication) {
    // The main form shows how many arguments it got and the second of them.
    TAuAction count = act(ctApplication, QStringLiteral("Panel.Total"));
    // OptionInt 1 stores the argument count in Panel.Total, and OptionInt 2 stores the second
    // argument.
    count.OptionInt = 1;
    TAuAction second = count;
    second.OptionInt = 2;
    TAuAction show = act(ctMessage, QStringLiteral("Panel.Total"));
    show.Param3 = QStringLiteral("[VariableInteger]");
    TAuAction showText = show;
    showText.Param3 = QStringLiteral("[VariableString]");
    makeProject({count, show, second, showText, act(ctExit)});
    const QStringList arguments{QStringLiteral("first"), QStringLiteral("second one")};
    // Each message box reaches stderr as the application title, a colon and the shown value.
    const QStringList expected{QStringLiteral("Shop: 2"), QStringLiteral("Shop: second one")};

    const RunResult built = run(buildApplication(QStringLiteral("shop")), arguments);
    EXPECT_EQ(built.exitCode, 0);
    EXPECT_EQ(messages(built), expected);
    const RunResult ran =
        run(quellmakerBinary(), QStringList{QStringLiteral("run"), saveProject()} + arguments);
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(messages(ran), expected);
}

TEST_F(RunTest, RenderDrawsOneFormWithoutRunningItsActions) {
    // Running the OnShow list would hang in the modal form.
    makeProject({act(ctShowFormModal, QStringLiteral("Other"))});
    const QString file = saveProject();
    struct Case {
        QStringList options;
        QSize size;
        bool lime; // the Other form's root panel fills the window
    };
    const Case cases[] = {
        {{}, {320, 200}, false},
        {{QStringLiteral("--form"), QStringLiteral("Other")}, {200, 120}, true},
        {{QStringLiteral("--size"), QStringLiteral("150x90")}, {150, 90}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = dir.filePath(QStringLiteral("form.png"));
        // Removing the previous image keeps a failed render from passing on an earlier file.
        QFile::remove(out);
        const RunResult r = run(quellmakerBinary(), QStringList{QStringLiteral("render"), file} + c.options +
                                                        QStringList{"-o", out});
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(messages(r).isEmpty()) << r.err.toStdString();
        const QImage image(out);
        EXPECT_EQ(image.size(), c.size);
        // The pixel at (100, 60) lies inside every expected size; on Main it falls inside the
        // panel, so only Other's root panel colours it green.
        EXPECT_EQ(image.pixelColor(100, 60) == QColor(Qt::green), c.lime);
    }

    const RunResult unknown =
        run(quellmakerBinary(),
            {QStringLiteral("render"), file, QStringLiteral("--form"), QStringLiteral("Nowhere"),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("x.png"))});
    // An unknown form name is a load failure with exit code 1 and exactly one message naming the
    // file.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(messages(unknown),
              QStringList{file + QStringLiteral(": the project has no form named \"Nowhere\"")});
    // A missing "-o" output and a zero width are both rejected with exit code 2.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("render"), file},
          QStringList{QStringLiteral("render"), file, QStringLiteral("--size"), QStringLiteral("0x5"),
                      QStringLiteral("-o"), QStringLiteral("a.png")}})
        EXPECT_EQ(run(quellmakerBinary(), bad).exitCode, 2) << bad.join(u' ').toStdString();
}

TEST_F(RunTest, TheBeaconAnswersOnlyItsOwnProcessId) {
    // The raise succeeds for this process's own id, and the beacon must have received it.
    EXPECT_TRUE(RaiseDesignerWindow(QCoreApplication::applicationPid()));
    EXPECT_TRUE(raisedOnce());
    // No designer listens under another id.
    EXPECT_FALSE(RaiseDesignerWindow(QCoreApplication::applicationPid() + 1000000));
}

} // namespace
