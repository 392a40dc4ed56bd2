// The role a copy of the executable takes, decided by its file name and its
// version block, and how a built application starts.
#include "app/ProcessSupport.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "platform/VersionBlock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// These are the stderr lines from a copy that runs as a built application but has no project
// attached; such a run exits with 1.
const QStringList kNotAttached = {QStringLiteral("File Format: Invalid file format."),
                                  QStringLiteral("Error: Failed to load data. The application terminated.")};

// Each test gets a fresh temporary folder, used as both working folder and data home. Copies go
// into its bin subfolder under the name given, because the file name decides which role the copy
// takes.
class RoleTest : public ::testing::Test {
  protected:
    RunResult run(const QString& program, const QStringList& args = {}) const {
        return runProgram(program, args, dir.path());
    }
    QString copy(const QString& name) const { return copyBinary(dir.filePath(QStringLiteral("bin")), name); }
    QTemporaryDir dir;
    TAutoRunProject project;
    StderrMessageSink messages;
};

// The version block compiled into this test must match the .qmkver section of the built program
// byte for byte, in both size and content.
TEST_F(RoleTest, TheVersionBlockIsAnElfSectionOfTheExecutable) {
    const QByteArray elf = readWholeFile(quellmakerBinary());
    const std::optional<ElfSection> section = findElfSection(elf, ".qmkver");
    ASSERT_TRUE(section);
    const QByteArrayView own = version::ownVersionBlock();
    EXPECT_EQ(section->size, own.size());
    EXPECT_EQ(elf.mid(section->offset, section->size), own.toByteArray());
}

// The product name is matched regardless of case. Under that name the copy runs as the designer
// and answers --version with exit 0 and a line starting "Dovetrel ".
TEST_F(RoleTest, ProductNameInAnyCaseIsTheDesigner) {
    for (const QString& name : {QStringLiteral("quellmaker"), QStringLiteral("QUELLMAKER")}) {
        const RunResult r = run(copy(name), {QStringLiteral("--version")});
        EXPECT_EQ(r.exitCode, 0) << name.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Dovetrel "))) << name.toStdString();
    }
}

// Under any other name the copy tries to load its attached project. A plain copy has none, so
// --version is never handled: the run fails with kNotAttached and writes nothing on stdout.
TEST_F(RoleTest, OtherNamesRunTheAttachedProject) {
    const RunResult r = run(copy(QStringLiteral("myapp")), {QStringLiteral("--version")});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(), kNotAttached);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(RoleTest, BlankedOriginalFilenameIsABuiltApplicationEvenUnderTheProductName) {
    const QString exe = copy(QStringLiteral("quellmaker"));
    QByteArray elf = readWholeFile(exe);
    const std::optional<ElfSection> section = findElfSection(elf, ".qmkver");
    ASSERT_TRUE(section);
    const QByteArray block = elf.mid(section->offset, section->size);
    const std::optional<version::VersionNode> node =
        version::findVersionNode(block, u"StringFileInfo\\040904E4\\OriginalFilename");
    ASSERT_TRUE(node);
    // What a build writes: blanks over the name, terminator and lengths kept.
    for (qsizetype i = 0; i + 2 < node->valueSize; i += 2) {
        elf[section->offset + node->valueOffset + i] = ' ';
        elf[section->offset + node->valueOffset + i + 1] = 0;
    }
    ASSERT_TRUE(writeWholeFile(exe, elf));

    // Even under the product name, the blanked copy runs as a built application, finds no project
    // and fails with kNotAttached.
    const RunResult r = run(exe, {QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errLines(), kNotAttached);
}

// Both cases must end with exit 0 and print nothing. The first ends through an Exit action placed
// between two message actions. The second has no form and no start actions at all.
TEST_F(RoleTest, StartActionsAndFormsDecideTheEndOfABuiltApplication) {
    struct Case {
        const char* name;
        bool withForm;
        TAuActions start;
    };
    const TAuAction exit{ctExit, {}, {}, {}, {}, false, 0, {}, {}};
    const TAuAction message{ctMessage, "Hello", {}, {}, {}, false, 0, {}, {}};
    const Case cases[] = {
        {"exits", true, {message, exit, message}},
        {"noform", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProject(project, c.withForm, false, messages);
        project.OnStartActions = c.start;
        // Each case copies under its own name, so a project attached for one case never lands in
        // the other's file.
        const QString exe = copy(QLatin1String(c.name));
        ASSERT_TRUE(AppendProjectToExecutable(project, exe, QString(), messages));
        // A built application takes no commands: "info" is just an argument.
        const RunResult r = run(exe, {QStringLiteral("info"), exe});
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();
    }
}

} // namespace
