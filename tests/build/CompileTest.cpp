// Building applications from the real program: naming, patching, the
// attached project, the files beside the output, and the failures.
#include "build/Compile.h"
#include "app/ProcessSupport.h"
#include "build/BuildProgressWindow.h"
#include "build/IconFixture.h"
#include "build/ResourceUpdate.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "objects/containers/PanelBlock.h"
#include "platform/IconSection.h"
#include "platform/VersionBlock.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// This prefix joins with a key name to form the version-block path of one string value, as in
// kStrings + "CompanyName".
const QString kStrings = QStringLiteral("StringFileInfo\\040904E4\\");

// Records what the build asks of its host, and plays a designer whose
// changed state is cleared while the project is written (as a save does).
class RecordingHost : public BuildHost {
  public:
    // Returning false makes Compile stop right after this call, so "store" is the only event
    // recorded.
    bool storeWorkingForm() override {
        events << QStringLiteral("store");
        return storeSucceeds;
    }
    bool projectChanged() const override { return changed; }
    void setProjectChanged(bool value) override { changed = value; }
    void beginProgress() override { events << QStringLiteral("begin"); }
    // Step 4 clears the changed flag the way a save would. Tests then check that Compile brings
    // the flag back afterwards.
    void setProgress(int step) override {
        events << QString::number(step);
        if (step == 4) changed = false;
    }
    void closeProgress() override { events << QStringLiteral("close"); }
    void restoreCursor() override { events << QStringLiteral("cursor"); }

    QStringList events;
    bool storeSucceeds = true;
    bool changed = true;
};

// The output started and held at its first instruction: it runs as far as
// the system is concerned, and cannot end before the test lets it.
class HeldProcess {
  public:
    // The child asks to be traced and then execs the output. Under tracing, exec stops it with
    // SIGTRAP before its first instruction, so the file counts as a running executable. If fork or
    // exec fails, the child exits 127 or no pid exists, and held() is false.
    explicit HeldProcess(const QString& program) {
        const QByteArray path = program.toLocal8Bit();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            ::execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // held is true only when waitpid reports this child as stopped.
        m_held = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid && WIFSTOPPED(status);
    }
    // SIGKILL ends even a stopped tracee, and waitpid then reaps it so no zombie remains.
    ~HeldProcess() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    // Copying is deleted because two copies would each kill and reap the same pid.
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;
    bool held() const { return m_held; }

  private:
    pid_t m_pid = -1;
    bool m_held = false;
};

// Creates a panel object named name, initialises its block for a new object, and returns the
// pointer that appendChild gives back for the child now owned by parent.
TAuObject* addPanel(TAuObject& parent, const QString& name) {
    auto o = NewAuObject();
    o->ObjectName = name;
    o->Block = std::make_unique<PanelBlock>();
    o->Block->initNew(name);
    return parent.appendChild(std::move(o));
}

// Returns the bytes of the named ELF section of file, located through FindElfSection's offset and
// size.
QByteArray sectionOf(const QString& file, const char* name) {
    const ElfSectionRange s = FindElfSection(file, name);
    return readWholeFile(file).mid(s.offset, s.size);
}

// Assembles four bytes at at as a little-endian 32-bit value; for example, bytes 05 00 02 00 give
// 0x00020005.
uint32_t u32At(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

class CompileTest : public ::testing::Test {
  protected:
    // A saved project of two forms, loaded back so that the form streams come
    // from the file, with the second form then changed in memory.
    void makeProject() {
        // Resets the project with one form, then adds a second form "Orders" holding Panel1, so
        // Forms[1] is Orders.
        ResetProject(project, true, false, messages);
        TAutoRunProject& p = project;
        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Orders");
        TFormModel form = InitForm(record->FormName, false);
        addPanel(*form.Root, QStringLiteral("Panel1"));
        ASSERT_TRUE(StoreFormData(*record, form, messages));
        p.Forms.push_back(std::move(record));
        // Saving and loading back makes each form's Position and Length point into projectFile.
        // That is what lets ReadFormFromFile read the stream below.
        ASSERT_TRUE(SaveProjectToFile(project, projectFile, QString(), messages));
        ASSERT_TRUE(LoadProjectFile(project, projectFile, messages));

        TFormModel changed;
        ASSERT_TRUE(ReadFormFromFile(*project.Forms[1], projectFile, changed, messages));
        addPanel(*changed.Root, QStringLiteral("Panel2"));
        // Storing the changed form updates only the in-memory record of Orders, so the file still
        // holds one panel while the project holds two.
        ASSERT_TRUE(StoreFormData(*project.Forms[1], changed, messages));
    }

    BuildOptions options(const QString& output = {}) const {
        BuildOptions o;
        o.projectFile = projectFile;
        o.outputFile = output;
        o.templateExecutable = quellmakerBinary();
        // A 1 ms retry delay keeps repeated patch attempts short, for instance while the output is
        // held running.
        o.patchRetryDelayMs = 1;
        return o;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // This initialiser uses dir, which is declared earlier and therefore constructed first.
    QString projectFile = dir.filePath(QStringLiteral("Stock.v2.qmkprj"));
    TAutoRunProject project;
    StderrMessageSink messages;
};

TEST_F(CompileTest, OutputNamesFollowTheApplicationFileName) {
    struct Case {
        const char* appFileName;
        const char* output;
    };
    // The application file name is trimmed, and one trailing ".exe" is dropped regardless of case
    // when text precedes it. An empty or blank name falls back to the project file name minus its
    // last suffix, so "Stock.v2.qmkprj" gives "Stock.v2". The output always sits in the project's
    // folder.
    const Case cases[] = {
        {"", "Stock.v2"},
        {"   ", "Stock.v2"},
        {"Ledger", "Ledger"},
        {"Ledger.EXE", "Ledger"},
        {"  Ledger.exe  ", "Ledger"},
        {"Ledger.Exe.exe", "Ledger.Exe"},
        {"a.exe", "a"},
        {".exe", ".exe"},
        {".EXE", ".EXE"},
        {"exe", "exe"},
        {"Ledger.ex", "Ledger.ex"},
        {"Ledger.exe.bak", "Ledger.exe.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appFileName);
        project.AppFileName = QLatin1String(c.appFileName);
        EXPECT_EQ(GetOutputFileName(project, QStringLiteral("/projects/stock/Stock.v2.qmkprj")),
                  QStringLiteral("/projects/stock/") + QLatin1String(c.output));
    }
}

TEST_F(CompileTest, BuildsAPatchedCopyWithTheProjectAndLeavesTheProjectAsItWas) {
    makeProject();
    TAutoRunProject& p = project;
    p.AppFileName = QStringLiteral("Ledger.EXE");
    p.AppTitle = QStringLiteral("Stock 100%");
    p.AppCompanyName = QStringLiteral("ACME Tools");
    p.AppFileDescription = QStringLiteral("d").repeated(120);
    p.AppLegalCopyright = QStringLiteral("(c) ACME");
    p.AppFileVersionMajor = 2;
    p.AppFileVersionMinor = 5;
    p.AppFileVersionRelease = 7;
    // 70000 mod 65536 is 4464, which is 0x1170 in hex.
    p.AppFileVersionBuild = 70000; // used as a 16-bit number: 4464
    const QByteArray icon = iconWithImages({16, 48, 32});
    p.AppIconFileStream = icon;
    // The forms' places are recorded so the test can show that Compile restores each Position and
    // Length after writing the project into the output.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const auto& f : p.Forms)
        places.emplace_back(f->Position, f->Length);

    RecordingHost host;
    ASSERT_TRUE(Compile(project, options(), host, messages));
    const QString output = path(QStringLiteral("Ledger"));

    // On success the progress runs steps 1 to 4, then the window closes, then the cursor is
    // restored. The changed flag, cleared at step 4, comes back true.
    EXPECT_EQ(host.events, QStringList({"store", "begin", "1", "2", "3", "4", "close", "cursor"}));
    EXPECT_TRUE(host.changed);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(p.Forms[i]->Position, places[i].first) << i;
        EXPECT_EQ(p.Forms[i]->Length, places[i].second) << i;
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("FileIcon__.ico"))));
    const QFile::Permissions run = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(output) & run, run);

    const QByteArray block = sectionOf(output, ".qmkver");
    const auto text = [&](const char* key) {
        return version::versionString(block, kStrings + QLatin1String(key)).value_or(QStringLiteral("?"));
    };
    // String values are padded with spaces to 100 characters, and the 120-character description is
    // cut to 100. FileVersion is padded to 23 characters and OriginalFilename is ten blanks.
    EXPECT_EQ(text("CompanyName"), QStringLiteral("ACME Tools").leftJustified(100));
    EXPECT_EQ(text("FileDescription"), QStringLiteral("d").repeated(100));
    EXPECT_EQ(text("LegalCopyright"), QStringLiteral("(c) ACME").leftJustified(100));
    EXPECT_EQ(text("FileVersion"), QStringLiteral("2.5.7.4464").leftJustified(23));
    EXPECT_EQ(text("OriginalFilename"), QStringLiteral("          "));
    // Offset 48 holds major << 16 | minor = 0x00020005. Offset 52 holds release << 16 | build =
    // 0x0007 << 16 | 0x1170.
    EXPECT_EQ(u32At(block, 48), 0x00020005u);
    EXPECT_EQ(u32At(block, 52), 0x00071170u);
    EXPECT_EQ(ReadMainIcon(output), icon);

    // The attached project reads back, with the form changed in memory.
    ASSERT_TRUE(LoadAttachedProject(project, output, messages, {0, 0}));
    EXPECT_EQ(project.AppTitle, QStringLiteral("Stock 100%"));
    ASSERT_EQ(project.Forms.size(), 2u);
    TFormModel orders;
    ASSERT_TRUE(ReadFormFromFile(*project.Forms[1], output, orders, messages));
    EXPECT_EQ(orders.Root->Objects.size(), 2u);

    // The desktop entry, and the largest image as its picture.
    EXPECT_EQ(QString::fromUtf8(readWholeFile(output + QStringLiteral(".desktop"))),
              QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\nName=Stock 100%\nComment=") +
                  QStringLiteral("d").repeated(120) + QStringLiteral("\nExec=\"") + output +
                  QStringLiteral("\"\nIcon=") + output + QStringLiteral(".png\nTerminal=false\n"));
    // Of the icon images 16, 48 and 32, the largest one, 48×48, is saved as the picture.
    EXPECT_EQ(QImage(output + QStringLiteral(".png")).size(), QSize(48, 48));
}

TEST_F(CompileTest, WithoutAnIconTheProgramsOwnIconStays) {
    makeProject();
    project.AppIconFileStream = iconWithImages({24});
    RecordingHost host;
    const QString withIcon = path(QStringLiteral("bin/withicon"));
    QDir().mkpath(path(QStringLiteral("bin")));
    ASSERT_TRUE(Compile(project, options(withIcon), host, messages));

    // The build with an icon serves as the program for a build without one.
    project.AppIconFileStream.reset();
    // The title shows how Name is written: leading and trailing spaces are trimmed, a newline
    // becomes \n, and a backslash becomes \\.
    project.AppTitle = QStringLiteral(" Line\nBreak\\ ");
    BuildOptions o = options(path(QStringLiteral("plain")));
    o.templateExecutable = withIcon;
    ASSERT_TRUE(Compile(project, o, host, messages));
    // With no icon in the project, the output keeps its template's icon, here the 24-pixel one
    // built just before.
    EXPECT_EQ(ReadMainIcon(o.outputFile), iconWithImages({24}));
    EXPECT_EQ(QImage(o.outputFile + QStringLiteral(".png")).size(), QSize(24, 24));
    const QString entry = QString::fromUtf8(readWholeFile(o.outputFile + QStringLiteral(".desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Line\\nBreak\\\\\n"))) << entry.toStdString();
    // An empty description leaves no Comment line in the entry.
    EXPECT_FALSE(entry.contains(QStringLiteral("Comment="))) << entry.toStdString();

    // And the program itself has none: no picture, no Icon line.
    o.templateExecutable = quellmakerBinary();
    o.outputFile = path(QStringLiteral("bare"));
    ASSERT_TRUE(Compile(project, o, host, messages));
    EXPECT_TRUE(ReadMainIcon(o.outputFile).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(o.outputFile + QStringLiteral(".png")));
    EXPECT_FALSE(readWholeFile(o.outputFile + QStringLiteral(".desktop")).contains("Icon="));
}

TEST_F(CompileTest, BuildingWhileTheOutputRunsFailsWithTheBuildApplicationMessage) {
    makeProject();
    project.AppIconFileStream = iconWithImages({16});
    RecordingHost first;
    ASSERT_TRUE(Compile(project, options(), first, messages));
    const QString output = path(QStringLiteral("Stock.v2"));
    const QByteArray built = readWholeFile(output);
    {
        // While the held process keeps the output running, writing to it fails with "Text file
        // busy".
        const HeldProcess running(output);
        ASSERT_TRUE(running.held());
        RecordingSink sink;
        RecordingHost second;
        EXPECT_FALSE(Compile(project, options(), second, sink));
        EXPECT_EQ(sink.messages, QStringList({QStringLiteral("Build Application: The application is running. "
                                                             "You need close it first. \nFile name: \"") +
                                              output + QStringLiteral("\".\nMessage: Text file busy")}));
        // On failure the cursor is restored before the window closes, and the output and the
        // temporary icon stay as they were.
        EXPECT_EQ(second.events, QStringList({"store", "begin", "cursor", "close"}));
        EXPECT_EQ(readWholeFile(output), built);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("FileIcon__.ico"))));
    }
    RecordingHost third;
    // Once the held process is killed, the same build succeeds again.
    EXPECT_TRUE(Compile(project, options(), third, messages));
}

TEST_F(CompileTest, FailuresStopTheBuildAndLeaveTheProjectAsItWas) {
    makeProject();
    const QString output = path(QStringLiteral("Stock.v2"));
    const qint64 programSize = QFileInfo(quellmakerBinary()).size();

    {
        SCOPED_TRACE("the working form cannot be stored");
        RecordingHost host;
        host.storeSucceeds = false;
        RecordingSink sink;
        // A failed store stops the build before progress starts, so no output is created.
        EXPECT_FALSE(Compile(project, options(), host, sink));
        EXPECT_EQ(host.events, QStringList({"store"}));
        EXPECT_FALSE(QFileInfo::exists(output));
    }
    {
        SCOPED_TRACE("the temporary icon file cannot be written");
        project.AppIconFileStream = iconWithImages({16});
        // A folder at the temporary icon path makes writing the icon fail with errno 21. By then
        // the program has already been copied but not patched.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("FileIcon__.ico"))));
        RecordingHost host;
        RecordingSink sink;
        EXPECT_FALSE(Compile(project, options(), host, sink));
        EXPECT_EQ(sink.messages, QStringList({"Error: Is a directory (Error Code: 21/0)."}));
        EXPECT_EQ(host.events, QStringList({"store", "begin", "1", "2", "cursor", "close"}));
        // An unpatched copy of the program without project data.
        EXPECT_EQ(QFileInfo(output).size(), programSize);
        EXPECT_EQ(sectionOf(output, ".qmkver"), sectionOf(quellmakerBinary(), ".qmkver"));
        ASSERT_TRUE(QDir(path(QStringLiteral("FileIcon__.ico"))).removeRecursively());
        project.AppIconFileStream.reset();
    }
    {
        SCOPED_TRACE("a form stream is missing");
        TFormData& form = *project.Forms[0];
        const int32_t position = form.Position;
        const int32_t length = form.Length;
        // With the project file removed, the form streams cannot be read. The failure comes after
        // patching and before the project is appended.
        ASSERT_TRUE(QFile::remove(projectFile));
        RecordingHost host;
        RecordingSink sink;
        EXPECT_FALSE(Compile(project, options(), host, sink));
        EXPECT_EQ(sink.messages, QStringList({"Error: No such file or directory (Error Code: 2/5521)."}));
        // The forms' places and the changed flag stay as they were before the build.
        EXPECT_EQ(form.Position, position);
        EXPECT_EQ(form.Length, length);
        EXPECT_TRUE(host.changed);
        // A patched copy without project data.
        EXPECT_EQ(version::versionString(sectionOf(output, ".qmkver"),
                                         kStrings + QStringLiteral("OriginalFilename")),
                  QStringLiteral("          "));
        // The version block is patched, but the size shows that no project data was appended.
        EXPECT_EQ(QFileInfo(output).size(), programSize);
    }
}

TEST_F(CompileTest, AnOutputThatIsTheProjectFileIsRefusedBeforeAnythingIsWritten) {
    makeProject();
    const QByteArray saved = readWholeFile(projectFile);
    // Links to the folder and to the project file check that the output is compared with the
    // project after the path is resolved.
    ASSERT_TRUE(QFile::link(dir.path(), path(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(projectFile, path(QStringLiteral("project.lnk"))));
    struct Case {
        const char* what;
        QString appFileName;
        QString output;
    };
    const Case cases[] = {
        {"named by the application file name", QStringLiteral(" Stock.v2.qmkprj "), {}},
        {"named as the output", {}, projectFile},
        {"reached through a linked folder", {}, path(QStringLiteral("linked/Stock.v2.qmkprj"))},
        {"reached through a link to it", {}, path(QStringLiteral("project.lnk"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project.AppFileName = c.appFileName;
        RecordingHost host;
        RecordingSink sink;
        // Each case is refused before any host call, and the message quotes the output path as
        // given, not as resolved.
        EXPECT_FALSE(Compile(project, options(c.output), host, sink));
        const QString named = c.output.isEmpty() ? projectFile : c.output;
        EXPECT_EQ(sink.messages,
                  QStringList({QStringLiteral("Build Application: The output file \"") + named +
                               QStringLiteral("\" is the project file itself. Choose another "
                                              "output file name.")}));
        EXPECT_TRUE(host.events.isEmpty()) << host.events.join(u',').toStdString();
        EXPECT_EQ(readWholeFile(projectFile), saved);
        // No desktop entry is written beside the refused output.
        EXPECT_FALSE(QFileInfo::exists(named + QStringLiteral(".desktop")));
    }
}

TEST_F(CompileTest, TheProgressWindowShowsTheStepsUnderAnHourglass) {
    guiApp();
    makeProject();
    struct Seen {
        QString title;
        QString label;
        int minimum = -1;
        int maximum = -1;
        int value = -1;
        bool hourglass = false;
        bool centred = false;
    };
    class Watching : public ProgressWindowBuildHost {
      public:
        // After each step the watcher records the window's title and label, the bar's range and
        // value, whether the override cursor is the wait cursor, and whether the window centre
        // lies within 1 pixel of the primary screen's available area.
        void setProgress(int step) override {
            ProgressWindowBuildHost::setProgress(step);
            QDialog* w = window();
            const QProgressBar* bar = w->findChild<QProgressBar*>();
            const QCursor* cursor = QApplication::overrideCursor();
            seen.push_back({w->windowTitle(), w->findChild<QLabel*>()->text(), bar->minimum(), bar->maximum(),
                            bar->value(), cursor && cursor->shape() == Qt::WaitCursor,
                            (w->frameGeometry().center() -
                             QGuiApplication::primaryScreen()->availableGeometry().center())
                                    .manhattanLength() <= 1});
        }
        std::vector<Seen> seen;
    } host;
    ASSERT_TRUE(Compile(project, options(), host, messages));
    // Four steps are shown, with values 1 to 4 on a bar running from 0 to 5.
    ASSERT_EQ(host.seen.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Seen& s = host.seen[size_t(i)];
        EXPECT_EQ(s.title, QStringLiteral("Build"));
        EXPECT_EQ(s.label, QStringLiteral("Progress:"));
        EXPECT_EQ(s.minimum, 0);
        EXPECT_EQ(s.maximum, 5);
        EXPECT_EQ(s.value, i + 1);
        EXPECT_TRUE(s.hourglass);
        EXPECT_TRUE(s.centred);
    }
    // After Compile the window is gone and no override cursor remains.
    EXPECT_EQ(host.window(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
