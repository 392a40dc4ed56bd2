/*
 * Checks the table of special folders and how GetSpecialFolderPath maps them onto XDG base and
 * user directories. ScopedEnv lets each test point HOME and the XDG variables into a temporary
 * directory, and puts every variable back when the test ends. The table test pins each entry's
 * name and position, because a folder's id is also its index into SpecialFolders(). The path tests
 * write a user-dirs.dirs file and compare the resolved paths, including folders with no
 * counterpart, which resolve to an empty string.
 */
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
  public:
    // Only the first set() of a name records its value, so the destructor restores the value from
    // before the test and not a value set later in between.
    void set(const char* name, const QString& value) {
        if (!saved.contains(name))
            saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

  private:
    QMap<QByteArray, std::optional<QByteArray>> saved;
};

TEST(SpecialFolders, TableKeepsItsOrderAndNames) {
    const char* names[] = {"Desktop",
                           "Internet",
                           "Programs",
                           "Controls",
                           "Printers",
                           "Personal",
                           "Favorites",
                           "Startup",
                           "Recent",
                           "SendTo",
                           "BitBucket",
                           "StartMenu",
                           "MyDocuments",
                           "MyMusic",
                           "MyVideo",
                           "DesktopDirectory",
                           "Drives",
                           "Network",
                           "Nethood",
                           "Fonts",
                           "Templates",
                           "CommonStartMenu",
                           "CommonPrograms",
                           "CommonStartup",
                           "CommonDesktopDirectory",
                           "AppData",
                           "Printhood",
                           "LocalAppData",
                           "ALTStartup",
                           "CommonALTStartup",
                           "CommonFavorites",
                           "InternetCache",
                           "Cookies",
                           "History",
                           "CommonAppData",
                           "Windows",
                           "System",
                           "ProgramFiles",
                           "MyPictures",
                           "Profile",
                           "SystemX86",
                           "ProgramFilesX86",
                           "ProgramFilesCommon",
                           "ProgramFilesCommonX86",
                           "CommonTemplates",
                           "CommonDocuments",
                           "CommonAdminTools",
                           "AdminTools",
                           "Connections",
                           "CommonMusic",
                           "CommonPictures",
                           "CommonVideo",
                           "Resources",
                           "ResourcesLocalized",
                           "CommonOEMLinks",
                           "CDBurnArea",
                           "ComputersNearMe"};
    // Entry i must carry id i and the i-th name, so indexing SpecialFolders() by a folder value,
    // as the path test does, gives that folder's own entry.
    ASSERT_EQ(std::size(names), size_t(kSpecialFolderCount));
    for (int i = 0; i < kSpecialFolderCount; ++i) {
        EXPECT_EQ(SpecialFolders()[size_t(i)].FolderId, TSpecialFolder(i));
        EXPECT_EQ(SpecialFolders()[size_t(i)].FolderName, QLatin1String(names[i]));
    }
    // Name lookup ignores case, and an unknown name yields a result that tests false.
    EXPECT_EQ(SpecialFolderFromName(QStringLiteral("localappdata")), sfLocalAppData);
    EXPECT_EQ(SpecialFolderFromName(QStringLiteral("COMPUTERSNEARME")), sfComputersNearMe);
    EXPECT_FALSE(SpecialFolderFromName(QStringLiteral("Downloads")));
}

TEST(SpecialFolders, PathsFollowTheXdgFolders) {
    QTemporaryDir home;
    const QString h = home.path();
    ScopedEnv env;
    env.set("HOME", h);
    env.set("XDG_CONFIG_HOME", h + QStringLiteral("/cfg"));
    env.set("XDG_DATA_HOME", h + QStringLiteral("/data/"));
    env.set("XDG_DATA_DIRS", QStringLiteral("/srv/share:/usr/share"));
    env.set("XDG_CONFIG_DIRS", QStringLiteral("/etc/site"));
    // Only Dokumente is created, yet Templates still resolves to the missing Vorlagen, so a
    // configured user folder need not exist.
    QDir().mkpath(h + QStringLiteral("/cfg"));
    QDir().mkpath(h + QStringLiteral("/Dokumente"));
    QFile dirs(h + QStringLiteral("/cfg/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("# written by xdg-user-dirs-update\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
               "XDG_PUBLICSHARE_DIR=\"$HOME/\"\n");
    dirs.close();

    // $HOME is expanded, and the trailing slash of XDG_DATA_HOME is dropped. Programs and Startup
    // add "applications" and "autostart" to the data and config homes. Common folders use the
    // first entry of XDG_DATA_DIRS or XDG_CONFIG_DIRS. Folders with no XDG counterpart resolve to
    // empty.
    const std::pair<TSpecialFolder, QString> cases[] = {
        {sfPersonal, h + QStringLiteral("/Dokumente")},
        {sfMyDocuments, h + QStringLiteral("/Dokumente")},
        {sfTemplates, h + QStringLiteral("/Vorlagen")},
        {sfLocalAppData, h + QStringLiteral("/data")},
        {sfAppData, h + QStringLiteral("/data")},
        {sfPrograms, h + QStringLiteral("/data/applications")},
        {sfStartup, h + QStringLiteral("/cfg/autostart")},
        {sfCommonPrograms, QStringLiteral("/srv/share/applications")},
        {sfCommonAppData, QStringLiteral("/srv/share")},
        {sfCommonStartup, QStringLiteral("/etc/site/autostart")},
        {sfProfile, h},
        {sfWindows, QString()},
        {sfSystem, QString()},
        {sfBitBucket, QString()},
        {sfInternetCache, QString()},
        {sfCommonDocuments, QString()},
    };
    for (const auto& [folder, expected] : cases) {
        SCOPED_TRACE(SpecialFolders()[size_t(folder)].FolderName.toStdString());
        EXPECT_EQ(GetSpecialFolderPath(folder), expected);
    }
}

// Without user-dirs.dirs the templates folder is empty. Set to the home directory itself, which
// marks a user folder as disabled in the xdg-user-dirs format, it stays empty.
TEST(SpecialFolders, UnconfiguredOrDisabledUserFoldersAreEmpty) {
    QTemporaryDir home;
    ScopedEnv env;
    env.set("HOME", home.path());
    // XDG_CONFIG_HOME is the home folder itself here, so user-dirs.dirs is looked for directly
    // inside it.
    env.set("XDG_CONFIG_HOME", home.path());
    EXPECT_EQ(GetSpecialFolderPath(sfTemplates), QString());
    QFile dirs(home.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_TEMPLATES_DIR=\"$HOME/\"\n");
    dirs.close();
    EXPECT_EQ(GetSpecialFolderPath(sfTemplates), QString());
}

} // namespace
