/*
 * Tests how the project folder and project-relative paths are derived from the shared roleState().
 * The fixture saves that global state before each test and restores it afterwards, and designer()
 * switches to the designer role with a given project file. Relative paths start with a backslash
 * and use backslashes between parts. JoinProjectPath turns them back into slash paths under a
 * folder, and MakeProjectRelativePath goes the other way. When something cannot be resolved, both
 * GetProjectFolder and MakeProjectRelativePath report through a RecordingSink, which keeps the
 * message texts so tests can compare them.
 */
#include "platform/ProjectPaths.h"
#include "model/RoleState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

const QString kNotSaved =
    QStringLiteral("Project Folder: The project has not been saved. Please save your project first.");
const QString kOutside =
    QStringLiteral("Information: The file or folder you selected is not in the project folder.");

class ProjectPathsTest : public ::testing::Test {
  protected:
    // roleState() returns shared state that each test changes, so without this copy and the
    // restore in TearDown one test's role and project file would leak into the next.
    void SetUp() override { saved = roleState(); }
    void TearDown() override { roleState() = saved; }
    static void designer(const QString& projectFile) {
        roleState().DesignerRole = true;
        roleState().ProjectFileName = projectFile;
        roleState().ProgramFolder = QStringLiteral("/usr/lib/dovetrel");
    }
    RoleState saved;
    test::RecordingSink sink;
};

TEST_F(ProjectPathsTest, ProjectFolderByRole) {
    designer(QStringLiteral("/home/ann/Shop/shop.qmkprj"));
    // In the designer role the folder is the directory of the project file, with no trailing
    // slash.
    EXPECT_EQ(GetProjectFolder(&sink), QStringLiteral("/home/ann/Shop"));

    designer(QString());
    // With a null sink the missing project only yields an empty result; the kNotSaved message is
    // recorded only when a sink is passed.
    EXPECT_EQ(GetProjectFolder(nullptr), QString());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_EQ(GetProjectFolder(&sink), QString());
    EXPECT_EQ(sink.messages, QStringList{kNotSaved});

    roleState().DesignerRole = false;
    roleState().ProgramFolder = QStringLiteral("/opt/shop/");
    // Outside the designer role the program folder is used, and its trailing slash is dropped:
    // "/opt/shop/" gives "/opt/shop".
    EXPECT_EQ(GetProjectFolder(&sink), QStringLiteral("/opt/shop"));
}

TEST_F(ProjectPathsTest, RelativeAndJoinedPaths) {
    // Only a leading backslash marks a relative path, and a lone backslash stands for the folder
    // itself; forward slashes, a missing leading backslash and the empty string do not count.
    const std::pair<QString, bool> relative[] = {{"\\data\\shop.db", true},
                                                 {"\\", true},
                                                 {"/data/shop.db", false},
                                                 {"data\\shop.db", false},
                                                 {"", false}};
    for (const auto& [path, expected] : relative)
        EXPECT_EQ(IsProjectRelativePath(path), expected) << path.toStdString();

    struct Join {
        QString folder, relative, expected;
    };
    // A trailing slash on the folder is not doubled, backslashes become slashes, and a lone
    // backslash yields the folder with one trailing slash, so "/" with "\a.txt" gives "/a.txt".
    const Join joins[] = {
        {"/home/ann/Shop", "\\data\\shop.db", "/home/ann/Shop/data/shop.db"},
        {"/home/ann/Shop/", "logo.png", "/home/ann/Shop/logo.png"},
        {"/home/ann/Shop", "\\", "/home/ann/Shop/"},
        {"/", "\\a.txt", "/a.txt"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(JoinProjectPath(j.folder, j.relative), j.expected);
}

TEST_F(ProjectPathsTest, MakeProjectRelativePath) {
    designer(QStringLiteral("/home/ann/Shop/shop.qmkprj"));
    struct Case {
        QString path;
        bool keepOutside;
        QString expected;
        bool box;
    };
    // The folder itself, with or without a trailing slash, maps to a single backslash. Matching
    // ignores case, as "/HOME/ann/shop" shows. "/home/ann/Shopping" shares the folder's text
    // prefix but lies outside it. For a path outside the folder, keepOutside returns the path
    // unchanged with no box; otherwise the result is empty and kOutside is shown.
    const Case cases[] = {
        {"/home/ann/Shop", false, "\\", false},
        {"/home/ann/Shop/", false, "\\", false},
        {"/home/ann/Shop/data/shop.db", false, "\\data\\shop.db", false},
        {"/HOME/ann/shop/Logo.png", false, "\\Logo.png", false},
        {"/home/ann/Shopping/list.txt", true, "/home/ann/Shopping/list.txt", false},
        {"/home/ann/Shopping/list.txt", false, "", true},
        {"/etc/hosts", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Cleared for each case so that only the messages from this call are compared.
        sink.messages.clear();
        EXPECT_EQ(MakeProjectRelativePath(c.path, c.keepOutside, sink), c.expected);
        EXPECT_EQ(sink.messages, c.box ? QStringList{kOutside} : QStringList{});
    }

    // Without a project folder nothing is relative, and no box is shown.
    designer(QString());
    sink.messages.clear();
    // With no project folder, keepOutside alone decides between the unchanged path and an empty
    // result.
    EXPECT_EQ(MakeProjectRelativePath(QStringLiteral("/tmp/a.db"), true, sink), QStringLiteral("/tmp/a.db"));
    EXPECT_EQ(MakeProjectRelativePath(QStringLiteral("/tmp/a.db"), false, sink), QString());
    EXPECT_TRUE(sink.messages.isEmpty());

    // A built application's folder is the program folder.
    roleState().DesignerRole = false;
    roleState().ProgramFolder = QStringLiteral("/opt/shop");
    // Outside the designer role the program folder serves as the base, so "/opt/shop/img/a.png"
    // becomes "\img\a.png".
    EXPECT_EQ(MakeProjectRelativePath(QStringLiteral("/opt/shop/img/a.png"), false, sink),
              QStringLiteral("\\img\\a.png"));
}

} // namespace
