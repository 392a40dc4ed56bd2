/*
 * Tests how the program picks and sets up its role at startup. IsDesignerExecutable decides from
 * an executable name and a version block; InitRoleState fills the global roleState() from the
 * executable path, version block and arguments. StartRuntimeRole loads the project appended to an
 * executable and picks how the run goes on, and InstallRuntimeStyle replaces the application
 * style. The fixture saves roleState() and XDG_DATA_HOME in SetUp and puts both back in TearDown.
 * Meanwhile the data home points into a temporary directory, so every settings folder a test
 * creates lands there and is removed with it.
 */
#include "runtime/Startup.h"
#include "actions/Dispatcher.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "platform/SpecialFolders.h"
#include "platform/VersionBlock.h"
#include "runtime/AutoRunForm.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Gives the product's own version block with only the original filename changed, as raw bytes. A
// case can then differ from the real block in that one field alone.
QByteArray blockWithOriginalFilename(const char16_t* name) {
    version::VersionInfo info = version::kProductVersionInfo;
    info.originalFilename = name;
    const version::BlockBuffer b = version::buildVersionBlock(info);
    // Only b.size bytes of the buffer are copied into the result.
    return QByteArray(reinterpret_cast<const char*>(b.bytes.data()), qsizetype(b.size));
}

// An action that carries only its command; every other field is empty, false or 0.
TAuAction action(TCommandType command) {
    return TAuAction{command, {}, {}, {}, {}, false, 0, {}, {}};
}

class StartupTest : public ::testing::Test {
  protected:
    // Each test writes the global roleState(), so it is saved here and restored in TearDown.
    void SetUp() override {
        saved = roleState();
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // Settings folders are made below the data home, so pointing it at dir/data keeps them
        // inside the temporary directory.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    void TearDown() override {
        roleState() = saved;
        // qgetenv gives an empty value for both an unset and an empty variable. Either way the
        // variable ends up unset here.
        qputenv("XDG_DATA_HOME", savedDataHome);
        if (savedDataHome.isEmpty()) qunsetenv("XDG_DATA_HOME");
    }
    RoleState saved;
    QByteArray savedDataHome;
    QTemporaryDir dir;
    test::RecordingSink sink;
};

// The cases show the rules. The name is compared without case, and a name with an extension or
// another name fails. The block's original filename must also match without case. A blank or
// different filename fails, and so does an empty block or the first 100 bytes of a real one.
TEST_F(StartupTest, DesignerNeedsTheProductNameAndOriginalFilename) {
    const QByteArray product = version::ownVersionBlock().toByteArray();
    struct Case {
        const char* name;
        QByteArray block;
        bool designer;
    };
    const Case cases[] = {
        {"quellmaker", product, true},
        {"QUELLMAKER", product, true},
        {"QuellMaker", blockWithOriginalFilename(u"QUELLMAKER"), true},
        {"quellmaker.bin", product, false},
        {"myapp", product, false},
        {"quellmaker", blockWithOriginalFilename(u"          "), false},
        {"quellmaker", blockWithOriginalFilename(u"myapp"), false},
        {"quellmaker", QByteArray(), false},
        {"quellmaker", product.left(100), false},
    };
    // The name and block size in the message identify which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(IsDesignerExecutable(QLatin1String(c.name), c.block), c.designer)
            << c.name << " / " << c.block.size() << " bytes";
}

TEST_F(StartupTest, DesignerRoleStateAndSettingsFolder) {
    const QString projectFile = dir.filePath(QStringLiteral("shop.qmkprj"));
    // An empty file is enough: the first argument only has to name an existing file. The extra
    // argument "x" is ignored.
    QFile(projectFile).open(QIODevice::WriteOnly);
    // Set beforehand to show that InitRoleState clears Preview for the designer.
    roleState().Preview = true;

    InitRoleState(QStringLiteral("/opt/dovetrel/bin/quellmaker"), version::ownVersionBlock(),
                  {projectFile, "x"});
    const RoleState& s = roleState();
    EXPECT_TRUE(s.DesignerRole);
    EXPECT_FALSE(s.Preview);
    EXPECT_EQ(s.ProgramFolder, QStringLiteral("/opt/dovetrel/bin"));
    EXPECT_EQ(s.ExecutableName, QStringLiteral("quellmaker"));
    EXPECT_EQ(s.ProjectFileName, projectFile);
    EXPECT_EQ(s.ApplicationTitle, QStringLiteral("Dovetrel"));
    EXPECT_EQ(s.PersonalFolder, GetSpecialFolderPath(sfPersonal));
    EXPECT_EQ(s.LocalDataFolder, dir.filePath(QStringLiteral("data")));
    EXPECT_EQ(s.SettingsFile, dir.filePath(QStringLiteral("data/Velkora/Quellmaker/quellmaker.ini")));
    // InitRoleState creates the settings folder, not only its path.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("data/Velkora/Quellmaker"))).isDir());

    // A first argument that names no file is not a project.
    InitRoleState(QStringLiteral("/opt/dovetrel/bin/quellmaker"), version::ownVersionBlock(),
                  {dir.filePath(QStringLiteral("missing.qmkprj"))});
    EXPECT_EQ(roleState().ProjectFileName, QString());
    // A directory is not taken as a project file either.
    InitRoleState(QStringLiteral("/opt/dovetrel/bin/quellmaker"), version::ownVersionBlock(), {dir.path()});
    EXPECT_EQ(roleState().ProjectFileName, QString());
}

// A name that is not the designer's makes the executable itself the project file. The argument
// "17" is not taken as a project, there is no settings file, and no data folder is created.
TEST_F(StartupTest, RuntimeRoleReadsItsOwnFile) {
    InitRoleState(QStringLiteral("/opt/apps/shop"), version::ownVersionBlock(), {QStringLiteral("17")});
    const RoleState& s = roleState();
    EXPECT_FALSE(s.DesignerRole);
    EXPECT_EQ(s.ProjectFileName, QStringLiteral("/opt/apps/shop"));
    EXPECT_EQ(s.ProgramFolder, QStringLiteral("/opt/apps"));
    EXPECT_EQ(s.SettingsFile, QString());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
}

// Each case builds an executable with a project appended and checks what StartRuntimeRole returns.
// It also checks whether the run was stopped and what main form it made.
TEST_F(StartupTest, StartOfABuiltApplication) {
    struct Case {
        const char* name;
        bool form;
        bool web;
        TAuActions start;
        RuntimeStart expected;
        bool stopped;
    };
    const Case cases[] = {
        {"no form", false, false, {}, RuntimeStart::Ended, false},
        {"exit among the start actions",
         true,
         false,
         {action(ctMessage), action(ctExit)},
         RuntimeStart::Ended,
         true},
        {"start actions without exit", true, false, {action(ctMessage)}, RuntimeStart::ShowMainForm, false},
        {"web projects run no start actions",
         true,
         true,
         {action(ctExit)},
         RuntimeStart::StartWebServer,
         false},
    };
    // A QApplication must exist before StartRuntimeRole can build the main form widget.
    test::guiApp();
    // The command table is put back after the loop, so nothing the cases change reaches later
    // tests.
    const CommandTable savedTable = commandTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spaces become underscores in the file name, e.g. "no form" gives "no_form". No case name
        // is the designer's name, so each executable takes the runtime role.
        const QString exe = dir.filePath(QLatin1String(c.name).toString().replace(u' ', u'_'));
        QFile file(exe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Some program bytes, which AppendProjectToExecutable then extends with the project.
        file.write("\x7f"
                   "ELF and the program's own bytes");
        file.close();
        TAutoRunProject built;
        ResetProject(built, c.form, c.web, sink);
        built.AppTitle = QStringLiteral("Shop %1").arg(c.name);
        built.OnStartActions = c.start;
        ASSERT_TRUE(AppendProjectToExecutable(built, exe, QString(), sink));

        // No arguments are passed, so the executable's own file is the project to load.
        InitRoleState(exe, version::ownVersionBlock(), {});
        DesktopRun app(sink);
        // No form gives Ended without a stop. An exit action gives Ended with run.stop set, and a
        // web project gives StartWebServer without running its actions.
        EXPECT_EQ(StartRuntimeRole(app), c.expected);
        EXPECT_EQ(app.run.stop, c.stopped);
        EXPECT_EQ(app.run.projectFile, exe);
        EXPECT_EQ(roleState().ApplicationTitle, QStringLiteral("Shop %1").arg(c.name));
        // The main form holds form 0 from the executable, placed but not shown yet.
        EXPECT_EQ(bool(app.mainForm), c.form && !c.web);
        if (app.mainForm) {
            EXPECT_EQ(app.run.mainForm, &app.mainForm->session());
            EXPECT_EQ(app.mainForm->windowTitle(), QStringLiteral("Form1"));
            EXPECT_EQ(app.mainForm->session().FormIndex, 0);
            EXPECT_FALSE(app.mainForm->isVisible());
        }
        // The sink is shared by all cases, so it must stay empty through every one.
        EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
    }
    commandTable() = savedTable;
}

// InstallRuntimeStyle replaces the application style. Each standard icon is compared with one from
// a fresh instance of the former platform style, made by name.
TEST_F(StartupTest, RuntimeStyleKeepsTheStandardIconsOfItsPlatformStyle) {
    test::guiApp();
    // The platform style's name is read before it is replaced.
    const QString name = QApplication::style()->name();
    InstallRuntimeStyle();
    QStyle* style = QApplication::style();
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(name));
    const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    // As a button draws its icon.
    const auto drawn = [](const QIcon& icon) {
        // The canvas is 40 by 30, larger than the icon, so placement and scaling are compared as
        // well as pixels.
        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        icon.paint(&painter, picture.rect());
        painter.end();
        return picture;
    };
    // Direction-dependent icons are also compared in right-to-left layout.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ArrowLeft, QStyle::SP_ArrowBack, QStyle::SP_DialogOkButton,
          QStyle::SP_ToolBarHorizontalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QIcon kept = style->standardIcon(which);
        const QIcon made = platform->standardIcon(which);
        EXPECT_EQ(image(kept), image(made));
        EXPECT_EQ(image(style->standardIcon(which, &rightToLeft)),
                  image(platform->standardIcon(which, &rightToLeft)));
        EXPECT_EQ(kept.actualSize(QSize(100, 100)), made.actualSize(QSize(100, 100)));
        EXPECT_EQ(kept.availableSizes(), made.availableSizes());
        EXPECT_EQ(kept.pixmap(24, QIcon::Disabled).toImage(), made.pixmap(24, QIcon::Disabled).toImage());
        EXPECT_EQ(drawn(kept), drawn(made));
    }
    // The arrows are made once; the direction tells the kept ones apart.
    EXPECT_EQ(style->standardIcon(QStyle::SP_ArrowBack).cacheKey(),
              style->standardIcon(QStyle::SP_ArrowBack).cacheKey());
    EXPECT_NE(image(style->standardIcon(QStyle::SP_ArrowBack)),
              image(style->standardIcon(QStyle::SP_ArrowBack, &rightToLeft)));
    // Restores a platform style for later tests. QApplication::setStyle takes ownership of the
    // style it is given.
    QApplication::setStyle(QStyleFactory::create(name));
}

// 64 bytes with no appended project. The run fails, makes no main form, and reports the format
// error and then the termination message, in that order.
TEST_F(StartupTest, ExecutableWithoutProjectEndsWithTheLoadError) {
    const QString exe = dir.filePath(QStringLiteral("bare"));
    QFile file(exe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();
    InitRoleState(exe, version::ownVersionBlock(), {});
    DesktopRun app(sink);
    EXPECT_EQ(StartRuntimeRole(app), RuntimeStart::Failed);
    EXPECT_FALSE(app.mainForm);
    EXPECT_EQ(sink.messages, (QStringList{"File Format: Invalid file format.",
                                          "Error: Failed to load data. The application terminated."}));
}

} // namespace
