// "quellmaker build" run as a real process, and the applications it builds.
#include "app/ProcessSupport.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Each test gets a fresh folder, used as working folder and data home. build() prefixes the
// "build" command to the arguments given.
class BuildCommandTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    RunResult run(const QString& program, const QStringList& args) const {
        return runProgram(program, args, dir.path());
    }
    RunResult build(const QStringList& args) const {
        return run(quellmakerBinary(), QStringList{QStringLiteral("build")} + args);
    }
    // A desktop project with one form whose start actions end it at once.
    void saveExitingProject(const QString& file, const QString& appFileName = {}) {
        ResetProject(project, true, false, messages);
        project.AppFileName = appFileName;
        // A single Exit action makes the built application end at once with exit 0 and no output,
        // so it can be run by these tests without any window staying open.
        project.OnStartActions = {TAuAction{ctExit, {}, {}, {}, {}, false, 0, {}, {}}};
        ASSERT_TRUE(SaveProjectToFile(project, file, QString(), messages));
    }
    QTemporaryDir dir;
    TAutoRunProject project;
    StderrMessageSink messages;
};

// "Stock Keeper.exe" loses its ".exe" suffix and the output goes beside the project. stdout holds
// exactly the absolute output path and a newline, and a .desktop entry is written next to the
// output.
TEST_F(BuildCommandTest, BuildsBesideTheProjectOrWhereToldAndPrintsThePath) {
    saveExitingProject(path(QStringLiteral("stock.qmkprj")), QStringLiteral("Stock Keeper.exe"));
    RunResult r = build({path(QStringLiteral("stock.qmkprj"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path(QStringLiteral("Stock Keeper")) + u'\n');
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Stock Keeper"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Stock Keeper.desktop"))));

    // A relative -o is taken from the working folder (the test folder).
    r = build({QStringLiteral("-o"), QStringLiteral("out"), path(QStringLiteral("stock.qmkprj"))});
    // -o may come before the project file. "out" resolves against the working folder that
    // runProgram sets to dir, and stdout reports it as an absolute path.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path(QStringLiteral("out")) + u'\n');
    EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();
}

// The missing folders dist and dist/bin are created before the output and its .desktop entry are
// written inside them.
TEST_F(BuildCommandTest, TheOutputsFolderIsMadeWhenMissing) {
    saveExitingProject(path(QStringLiteral("p.qmkprj")));
    const RunResult r =
        build({path(QStringLiteral("p.qmkprj")), QStringLiteral("-o"), QStringLiteral("dist/bin/app")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, path(QStringLiteral("dist/bin/app")) + u'\n');
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("dist/bin/app"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("dist/bin/app.desktop"))));
}

// The output is copied into bin/quellmaker to show that the product name alone does not turn a
// built application into the designer.
TEST_F(BuildCommandTest, TheOutputRunsAsTheApplicationEvenUnderTheProductName) {
    saveExitingProject(path(QStringLiteral("p.qmkprj")));
    ASSERT_EQ(
        build({path(QStringLiteral("p.qmkprj")), QStringLiteral("-o"), path(QStringLiteral("app"))}).exitCode,
        0);
    QDir().mkpath(path(QStringLiteral("bin")));
    const QString renamed = path(QStringLiteral("bin/quellmaker"));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("app")), renamed));
    // The copy gets the owner's execute bit so it can be run directly.
    QFile::setPermissions(renamed, QFile::permissions(renamed) | QFileDevice::ExeOwner);

    for (const QString& program : {path(QStringLiteral("app")), renamed}) {
        SCOPED_TRACE(program.toStdString());
        // The designer would print its version; the application ignores the
        // argument, runs its start actions and ends through the Exit action.
        const RunResult r = run(program, {QStringLiteral("--version")});
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();
    }
}

TEST_F(BuildCommandTest, FailuresExitWithTheirMessage) {
    // A missing project gives exit 1, nothing on stdout, and one stderr line starting with "Error:
    // " followed by the quoted path.
    RunResult r = build({path(QStringLiteral("missing.qmkprj"))});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.errLines().size(), 1) << r.err.toStdString();
    EXPECT_TRUE(
        r.errLines()[0].startsWith(QStringLiteral("Error: \"") + path(QStringLiteral("missing.qmkprj"))))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    saveExitingProject(path(QStringLiteral("p.qmkprj")));
    // The output lies inside a regular file, so it cannot be created. That failure is reported
    // under the same "application is running" text, followed by the file name and the system
    // message "Not a directory".
    r = build({path(QStringLiteral("p.qmkprj")), QStringLiteral("-o"), path(QStringLiteral("p.qmkprj/app"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(),
              QStringList({QStringLiteral("Build Application: The application is running. You need "
                                          "close it first. "),
                           QStringLiteral("File name: \"") + path(QStringLiteral("p.qmkprj/app")) +
                               QStringLiteral("\"."),
                           QStringLiteral("Message: Not a directory")}));
    EXPECT_TRUE(r.out.isEmpty());

    // An output that is the project itself would lose the project.
    saveExitingProject(path(QStringLiteral("p.qmkprj")), QStringLiteral("p.qmkprj"));
    // The saved bytes are kept to show that each refused build leaves the project file exactly as
    // it was.
    const QByteArray named = readWholeFile(path(QStringLiteral("p.qmkprj")));
    // The first case reaches the project through AppFileName "p.qmkprj". The second gives a
    // relative project and "./p.qmkprj" as -o. Both resolve to the same file, and the message
    // names its absolute path.
    for (const QStringList& args :
         {QStringList{path(QStringLiteral("p.qmkprj"))},
          QStringList{QStringLiteral("p.qmkprj"), QStringLiteral("-o"), QStringLiteral("./p.qmkprj")}}) {
        r = build(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(u' ').toStdString();
        EXPECT_EQ(r.errLines(), QStringList({QStringLiteral("Build Application: The output file \"") +
                                             path(QStringLiteral("p.qmkprj")) +
                                             QStringLiteral("\" is the project file itself. Choose another "
                                                            "output file name.")}));
        EXPECT_EQ(readWholeFile(path(QStringLiteral("p.qmkprj"))), named);
    }

    // Usage errors give exit 2 and only the usage line: no file, two files, -o without a value,
    // and an unknown option.
    for (const QStringList& args : {QStringList{}, QStringList{"a.qmkprj", "b.qmkprj"},
                                    QStringList{"a.qmkprj", "-o"}, QStringList{"--web", "a.qmkprj"}}) {
        r = build(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.errLines(), QStringList({"usage: quellmaker build FILE.qmkprj [-o OUTPUT]"}));
    }
}

} // namespace
