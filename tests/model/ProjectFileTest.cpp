/*
 * Tests for saving and loading project files: a sample project is built, saved into a per-test
 * temporary folder, loaded back and its forms read on their own by position and length from the
 * file, from bytes held in memory or from an executable the project was appended to. Loading fills
 * the form records with positions rather than form data, so each form read must follow a load or a
 * save of the same file. Other cases edit saved bytes at fixed offsets to check header fields,
 * refusals, upgrade of a version-0 record and that a failed save leaves the old file. Every
 * refusal is expected to send exactly one message to the sink.
 */
#include "model/ProjectFile.h"
#include "model/FileIo.h"
#include "model/ObjectRecord.h"
#include "model/ProjectOps.h"
#include "model/StreamPrimitives.h"
#include "objects/containers/PanelBlock.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace dovetrel;
using test::bytes;
using test::RecordingSink;

namespace {

// A file that cannot be opened reads as empty bytes, so comparing it with a real file fails rather
// than stopping the test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate lets a short input replace a longer one written under the same name by an earlier case.
// An ASSERT in a void helper only returns from the helper, so the calling test carries on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// initNew runs before appendChild, while the object is still owned here; the returned pointer is
// owned by the parent and lets callers nest panels.
TAuObject* addPanel(TAuObject& parent, const QString& name) {
    auto o = NewAuObject();
    o->ObjectName = name;
    o->Block = std::make_unique<PanelBlock>();
    o->Block->initNew(name);
    return parent.appendChild(std::move(o));
}

// A project of three forms with nested panels, actions and a connection.
void buildSampleProject(TAutoRunProject& p, MessageSink& messages) {
    // The loop below starts at 2 because the reset already leaves one form; the project ends with
    // three forms, as the load test checks.
    ResetProject(p, true, false, messages);
    p.AppTitle = QStringLiteral("Orders");
    p.OnStartActions.push_back(TAuAction{ctShowForm, "Form2", "", "", "", false, 0, {}, {}});
    p.Connections.push_back(TDBConnectionData{"Database1", "\\orders.db", dctAccess, 15, false, false});
    p.AppIconFileStream = QByteArray("icon-bytes");
    for (int i = 2; i <= 3; ++i) {
        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Form%1").arg(i);
        TFormModel form = InitForm(record->FormName, false);
        TAuObject* panel = addPanel(*form.Root, QStringLiteral("Panel1"));
        // A nested panel may reuse its parent's name, so Form2 holds two objects, both named
        // Panel1.
        addPanel(*panel, QStringLiteral("Panel1"));
        panel->OnClickActions.push_back(TAuAction{ctCloseForm, "", "", "", "", false, 0, {}, {}});
        form.Settings.MainMenu.push_back(TMenuItemData{});
        form.Settings.StatusPanels.push_back(TStatusPanelData{1, "Ready", 80});
        // The stored form stays in memory with the record; a later save has no source file to copy
        // it from.
        ASSERT_TRUE(StoreFormData(*record, form, messages));
        p.Forms.push_back(std::move(record));
    }
}

// Each test gets its own temporary folder, deleted when the test ends, so the fixed file names
// never collide between tests.
class ProjectFileTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    TAutoRunProject project;
    StderrMessageSink messages;
};

} // namespace

// Only the front of the file is compared, as far as the header and the record version reach.
TEST_F(ProjectFileTest, EmptyProjectHeaderBytes) {
    ResetProject(project, true, false, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    const QByteArray data = readFile(path("a.qmkprj"));
    // Four magic bytes, a zero file version, then the title's UTF-16 unit count 11 for
    // "Application".
    QByteArray expected = bytes({0x9F, 0x1A, 0x07, 0x00, 0, 0, 0, 0, 11, 0, 0, 0});
    for (QChar c : QStringLiteral("Application"))
        expected += bytes({c.unicode(), 0});
    // A zero word, three empty strings of one zero count each, then record version 1.
    expected += bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(test::hex(data.left(expected.size())), test::hex(expected));
}

// Loading replaces the built forms with records that hold positions only, which is why
// FormInfoData is empty after it.
TEST_F(ProjectFileTest, SavedProjectLoadsBackAndSavesIdentically) {
    buildSampleProject(project, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    ASSERT_TRUE(LoadProjectFile(project, path("a.qmkprj"), messages));
    const TAutoRunProject& p = project;
    EXPECT_EQ(p.AppTitle, QStringLiteral("Orders"));
    ASSERT_EQ(p.Forms.size(), 3u);
    EXPECT_EQ(p.Forms[1]->FormName, QStringLiteral("Form2"));
    EXPECT_EQ(countObjects(p.Forms[1]->ObjectInfo), 2);
    EXPECT_FALSE(p.Forms[1]->FormInfoData.has_value());
    ASSERT_EQ(p.Connections.size(), 1u);
    EXPECT_EQ(p.Connections[0].DBConnectionString, QStringLiteral("\\orders.db"));
    EXPECT_EQ(p.AppIconFileStream.value_or(QByteArray()), QByteArray("icon-bytes"));

    // Saving again without opening a form copies every form stream as it was.
    ASSERT_TRUE(SaveProjectToFile(project, path("b.qmkprj"), path("a.qmkprj"), messages));
    // With a source file and no form held in memory, each form's bytes are copied from the source,
    // so both files match byte for byte.
    EXPECT_EQ(readFile(path("a.qmkprj")), readFile(path("b.qmkprj")));
    // Saving over the source itself works too.
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), path("a.qmkprj"), messages));
    EXPECT_EQ(readFile(path("a.qmkprj")), readFile(path("b.qmkprj")));

    // Reading Form3 from the copy shows that the positions taken from a.qmkprj also hold in
    // b.qmkprj.
    TFormModel form;
    ASSERT_TRUE(ReadFormFromFile(*project.Forms[2], path("b.qmkprj"), form, messages));
    EXPECT_EQ(form.Settings.Caption, QStringLiteral("Form3"));
    ASSERT_EQ(form.Root->Objects.size(), 1u);
    EXPECT_EQ(form.Root->Objects[0]->Objects[0]->ObjectName, QStringLiteral("Panel1"));
    EXPECT_EQ(form.Settings.StatusPanels[0].Text, QStringLiteral("Ready"));
}

// A reader holding the file's bytes finds each form where reading the file
// would, and refuses a range past them as reading the file refuses it.
TEST_F(ProjectFileTest, ProjectFromBytesFindsFormsWhereTheFileHasThem) {
    buildSampleProject(project, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    QByteArray data;
    ASSERT_TRUE(ReadProjectFileBytes(path("a.qmkprj"), data, messages));
    EXPECT_EQ(data, readFile(path("a.qmkprj")));
    TAutoRunProject fromBytes;
    ASSERT_TRUE(LoadProjectFromBytes(fromBytes, data, path("a.qmkprj"), messages));
    ASSERT_TRUE(LoadProjectFile(project, path("a.qmkprj"), messages));
    ASSERT_EQ(fromBytes.Forms.size(), project.Forms.size());
    for (size_t i = 0; i < project.Forms.size(); ++i) {
        EXPECT_EQ(fromBytes.Forms[i]->Position, project.Forms[i]->Position);
        QByteArray fromFile;
        ASSERT_TRUE(ReadFormBytes(*project.Forms[i], path("a.qmkprj"), fromFile, messages));
        QByteArrayView inData;
        ASSERT_TRUE(ReadFormBytesIn(*fromBytes.Forms[i], data, path("a.qmkprj"), inData, messages));
        EXPECT_EQ(inData, QByteArrayView(fromFile)) << i;
    }

    // Each range is out of the file in its own way: one byte past the end, a start past the end, a
    // negative start, a negative length, and 8 + INT32_MAX, which overflows a 32-bit sum.
    const int32_t size = int32_t(data.size());
    const struct {
        int32_t position;
        int32_t length;
    } ranges[] = {{size - 4, 5}, {size + 1, 0}, {-1, 4}, {8, -1}, {8, INT32_MAX}};
    TFormData& form = *fromBytes.Forms[1];
    for (const auto& r : ranges) {
        form.Position = r.position;
        form.Length = r.length;
        RecordingSink fromFile;
        QByteArray ignored;
        EXPECT_FALSE(ReadFormBytes(form, path("a.qmkprj"), ignored, fromFile));
        RecordingSink inData;
        QByteArrayView none;
        EXPECT_FALSE(ReadFormBytesIn(form, data, path("a.qmkprj"), none, inData));
        // Both readers must refuse with the same single message, so a check on the sum that wraps
        // around is needed in both.
        EXPECT_EQ(inData.messages, fromFile.messages) << r.position << " " << r.length;
        EXPECT_EQ(inData.messages.size(), 1);
    }
    // A form's copy in memory is its stream, wherever its range points.
    form.FormInfoData = QByteArray("held");
    // The range left on the form is the last bad one, yet the held copy is returned; held data
    // comes before the range.
    QByteArrayView held;
    ASSERT_TRUE(ReadFormBytesIn(form, data, path("a.qmkprj"), held, messages));
    EXPECT_EQ(held, QByteArrayView("held"));
}

TEST_F(ProjectFileTest, HeaderTitleAndType) {
    const struct {
        int length;
        const char* expected;
    } cases[] = {{100, nullptr}, {101, "[Too Long]"}, {0, ""}};
    for (const auto& c : cases) {
        ResetProject(project, true, true, messages);
        project.AppTitle = QString(c.length, QChar('t'));
        ASSERT_TRUE(SaveProjectToFile(project, path("h.qmkprj"), QString(), messages));
        QString title;
        // 1 marks a project file; -1 is given below for a foreign file and for one that does not
        // exist.
        EXPECT_EQ(ReadProjectFileHeader(path("h.qmkprj"), title), 1);
        EXPECT_EQ(title, c.expected ? QString::fromLatin1(c.expected) : project.AppTitle);
        QString given = QStringLiteral("kept");
        // The title is written only into an empty string; one that already holds text is left as
        // it was.
        ReadProjectFileHeader(path("h.qmkprj"), given);
        EXPECT_EQ(given, QStringLiteral("kept"));
    }
    writeFile(path("foreign"), "not a project");
    QString title;
    EXPECT_EQ(ReadProjectFileHeader(path("foreign"), title), -1);
    EXPECT_EQ(ReadProjectFileHeader(path("missing"), title), -1);
}

TEST_F(ProjectFileTest, RefusesForeignNewerAndDamagedFiles) {
    ResetProject(project, true, false, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    const QByteArray good = readFile(path("a.qmkprj"));
    // The title ends at 12 + 2 * 11 = 34, after the magic, the file version, the count and 11
    // UTF-16 units; the record version follows a 4-byte word and three empty strings, at 50.
    const int titleEnd = 12 + 2 * 11;
    const int recordVersion = titleEnd + 4 + 12;

    QByteArray newer = good;
    newer[titleEnd] = 1;
    QByteArray record2 = good;
    record2[recordVersion] = 2;
    QByteArray hugeCount = good;
    // Bytes 8 and 11 are the low and high bytes of the title count, giving 0x7F0000FF units, far
    // more than the file holds.
    hugeCount[8] = char(0xff); // title count far past the end
    hugeCount[11] = 0x7f;

    const struct {
        const char* name;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"foreign", "hello world", "File Format: Invalid file format."},
        {"empty", "", "File Format: Invalid file format."},
        {"newer", newer,
         "Information: The file is too new to read, maybe you need install newest version of the software."},
        {"record version 2", record2, "Data Error: Invalid data, maybe software version problem."},
        {"title count", hugeCount, "Error: \""},
        {"cut inside the record", good.left(90), "Error: No data available"},
    };
    // The same file name is reused for every case; each load must fail with exactly one message
    // that starts with the expected text.
    for (const auto& c : cases) {
        writeFile(path("bad.qmkprj"), c.data);
        RecordingSink sink;
        EXPECT_FALSE(LoadProjectFile(project, path("bad.qmkprj"), sink)) << c.name;
        ASSERT_EQ(sink.messages.size(), 1) << c.name;
        EXPECT_TRUE(sink.messages[0].startsWith(QString::fromLatin1(c.message)))
            << c.name << ": " << sink.messages[0].toStdString();
    }
}

TEST_F(ProjectFileTest, VersionZeroRecordGetsDefaultsAndIsSavedAsVersionOne) {
    // Hand-made version-0 record: no security, splash or reserved fields.
    StreamWriter w(messages);
    // The header matches the one a save writes, but the record that follows stops after the fields
    // a version-0 record has.
    w.writeI32(kProjectFileMagic);
    w.writeI32(0);
    WriteStreamString(w, QStringLiteral("Old"));
    w.writeI32(0);
    for (int i = 0; i < 3; ++i)
        WriteStreamString(w, QString());
    w.writeI32(0);    // record version 0
    w.writeU8(0);     // desktop
    w.writeI32(20);   // session time-out
    w.writeI32(9000); // port
    for (int i = 0; i < 7; ++i)
        WriteStreamString(w, QStringLiteral("x")); // texts
    for (int i = 0; i < 4; ++i)
        w.writeI32(2); // version numbers
    w.writeI32(0);     // connections
    w.writeI32(0);     // icon
    w.writeI32(0);     // OnStart
    w.writeI32(0);     // OnExit
    w.writeI32(0);     // forms
    writeFile(path("old.qmkprj"), w.data());

    // A stale value checks that loading sets the fields a version-0 record lacks to their defaults
    // instead of keeping what was there.
    project.SecurityTitle = QStringLiteral("stale");
    ASSERT_TRUE(LoadProjectFile(project, path("old.qmkprj"), messages));
    const TAutoRunProject& p = project;
    EXPECT_EQ(p.SecurityTitle,
              QStringLiteral("Please input your user name, password or authentication code."));
    EXPECT_EQ(p.SplashScreenTime, 3000);
    EXPECT_EQ(p.WebPort, 9000u);
    EXPECT_EQ(p.AppFileVersionBuild, 2);
    ASSERT_TRUE(SaveProjectToFile(project, path("new.qmkprj"), path("old.qmkprj"), messages));
    const QByteArray saved = readFile(path("new.qmkprj"));
    // The saved title is one unit long, so the record version sits at 12 + 2 + 4 + 12 = 30 and now
    // reads 1.
    EXPECT_EQ(saved.mid(12 + 2 + 4 + 12, 4), bytes({1, 0, 0, 0})); // title "x"
}

TEST_F(ProjectFileTest, FailedSaveLeavesThePreviousFile) {
    buildSampleProject(project, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    const QByteArray before = readFile(path("a.qmkprj"));
    // A form that is neither in memory nor in a source cannot be written.
    project.Forms[0]->FormInfoData.reset();
    RecordingSink sink;
    EXPECT_FALSE(SaveProjectToFile(project, path("a.qmkprj"), QString(), sink));
    EXPECT_EQ(sink.messages, QStringList{"Error: System Error, \"OrgStream\" Error!"});
    EXPECT_EQ(readFile(path("a.qmkprj")), before);
    // No partly written or hidden file may be left beside the kept one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.qmkprj"});

    RecordingSink sink2;
    // Rebuilding gives every form its data again, so only the missing folder can make this save
    // fail.
    buildSampleProject(project, messages);
    EXPECT_FALSE(SaveProjectToFile(project, path("no/such/folder/a.qmkprj"), QString(), sink2));
    ASSERT_EQ(sink2.messages.size(), 1);
    EXPECT_TRUE(sink2.messages[0].contains("/104)."));
}

TEST_F(ProjectFileTest, AttachedProjectRoundTripMovesPositionsOnly) {
    buildSampleProject(project, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    // The connection count, then the one connection's version and name length.
    const QByteArray connectionBlock = bytes({1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0});
    // ConnectionBlockOffset is set by loading and used here as an offset into the raw bytes.
    const auto atConnections = [this](const QByteArray& data) {
        return data.mid(project.ConnectionBlockOffset, 12);
    };
    ASSERT_TRUE(LoadProjectFile(project, path("a.qmkprj"), messages));
    EXPECT_EQ(atConnections(readFile(path("a.qmkprj"))), connectionBlock);
    const int32_t filePosition = project.Forms[1]->Position;
    const int32_t objects = project.Forms[1]->WebFormObjectsPosition;
    const int32_t actions = project.Forms[1]->WebFormActionsPosition;

    writeFile(path("app"), QByteArray(1000, 'E'));
    // The project is appended after the 1000 bytes of the program, which must stay unchanged.
    ASSERT_TRUE(AppendProjectToExecutable(project, path("app"), path("a.qmkprj"), messages));
    const QByteArray exe = readFile(path("app"));
    EXPECT_EQ(exe.left(1000), QByteArray(1000, 'E'));
    // The last four bytes hold 1000 little-endian, the size of the program ahead of the project.
    EXPECT_EQ(exe.right(4), bytes({0xE8, 0x03, 0, 0}));

    ASSERT_TRUE(LoadAttachedProject(project, path("app"), messages));
    // After the attached load the offset points into the executable's bytes, yet the same
    // connection block is found there.
    EXPECT_EQ(atConnections(exe), connectionBlock);
    const TFormData& f = *project.Forms[1];
    // Only the form's file position moves with the 1000-byte shift; the two web positions read
    // back unchanged.
    EXPECT_NE(f.Position, filePosition);
    EXPECT_EQ(f.WebFormObjectsPosition, objects);
    EXPECT_EQ(f.WebFormActionsPosition, actions);
    EXPECT_EQ(f.ObjectInfo.Objects.size(), 0u); // run-time roles skip the indexes
    TFormModel form;
    ASSERT_TRUE(ReadFormFromFile(f, path("app"), form, messages));
    EXPECT_EQ(form.Settings.Caption, QStringLiteral("Form2"));
    EXPECT_EQ(project.OnStartActions.size(), 1u);
}

TEST_F(ProjectFileTest, RunTimeFormReadsRetryAFileThatIsBrieflyAway) {
    buildSampleProject(project, messages);
    ASSERT_TRUE(SaveProjectToFile(project, path("a.qmkprj"), QString(), messages));
    ASSERT_TRUE(LoadProjectFile(project, path("a.qmkprj"), messages));
    const TFormData& f = *project.Forms[1];
    ASSERT_TRUE(QFile::rename(path("a.qmkprj"), path("away")));
    // Another program holds the file for a moment, then lets it go.
    std::thread giveBack([&] {
        QThread::msleep(150);
        QFile::rename(path("away"), path("a.qmkprj"));
    });
    RecordingSink sink;
    TFormModel form;
    // The first pair allows enough retrying to outlast the 150 ms, so the read succeeds and
    // reports nothing.
    const bool read = ReadFormFromFile(f, path("a.qmkprj"), form, sink, {20, 50});
    giveBack.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(form.Settings.Caption, QStringLiteral("Form2"));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();

    // Still away after the retries: the system's text, as for the program's own file.
    ASSERT_TRUE(QFile::remove(path("a.qmkprj")));
    EXPECT_FALSE(ReadFormFromFile(f, path("a.qmkprj"), form, sink, {2, 10}));
    // The message is the system's text for a missing file, followed by the quoted path and a
    // trailing space.
    EXPECT_EQ(sink.messages, QStringList{"Error: No such file or directory \"" + path("a.qmkprj") + "\" "});
    // The designer opens it once and names the failed operation.
    sink.messages.clear();
    // Without the pair the read is tried once and its message carries the operation code the test
    // looks for.
    EXPECT_FALSE(ReadFormFromFile(f, path("a.qmkprj"), form, sink));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].contains(QStringLiteral("/102)"))) << sink.messages[0].toStdString();
}

TEST_F(ProjectFileTest, ExecutableWithoutAttachedProject) {
    // A plain tail, trailers holding 4 and 0xFFFFFFFF, and a file too short to hold a trailer at
    // all.
    const QByteArray tails[] = {QByteArray(64, 'x'), QByteArray(60, 'x') + bytes({4, 0, 0, 0}),
                                QByteArray(60, 'x') + bytes({0xff, 0xff, 0xff, 0xff}), QByteArray("ab")};
    for (const QByteArray& data : tails) {
        writeFile(path("plain"), data);
        RecordingSink sink;
        EXPECT_FALSE(LoadAttachedProject(project, path("plain"), sink, {0, 0}));
        EXPECT_EQ(sink.messages, QStringList{"File Format: Invalid file format."});
    }
}

TEST_F(ProjectFileTest, ChildObjectsAndTemplates) {
    auto container = NewAuObject();
    container->Block = std::make_unique<PanelBlock>();
    addPanel(*addPanel(*container, "Panel1"), "Panel1");
    addPanel(*container, "Panel2");
    ASSERT_TRUE(SaveChildObjects(*container, path("c.obs"), messages));
    auto other = NewAuObject();
    addPanel(*other, "Old");
    ASSERT_TRUE(LoadChildObjects(*other, path("c.obs"), messages));
    // Loading replaced the existing "Old" child instead of adding to it, leaving only the two
    // saved panels.
    ASSERT_EQ(other->Objects.size(), 2u);
    EXPECT_EQ(objectPath(*other->Objects[0]->Objects[0]), QStringLiteral("Panel1.Panel1"));

    RecordingSink sink;
    writeFile(path("bad.obs"), bytes({1, 2, 3, 4, 0, 0, 0, 0}));
    // A refused file leaves the two children loaded before in place.
    EXPECT_FALSE(LoadChildObjects(*other, path("bad.obs"), sink));
    EXPECT_EQ(sink.messages, QStringList{"Error: Invalid file format."});
    EXPECT_EQ(other->Objects.size(), 2u);

    TFormModel form = InitForm(QStringLiteral("Template"), false);
    addPanel(*form.Root, "Panel1");
    ASSERT_TRUE(SaveFormTemplate(path("f.tpl"), form, QByteArray("BMpreview"), sink));
    TFormModel loaded = InitForm(QStringLiteral("Mine"), false);
    ASSERT_TRUE(LoadFormTemplate(path("f.tpl"), loaded, sink));
    // The template brings its objects, but the form keeps its own caption.
    EXPECT_EQ(loaded.Settings.Caption, QStringLiteral("Mine"));
    EXPECT_EQ(loaded.Root->Objects.size(), 1u);
    QByteArray preview;
    ASSERT_TRUE(LoadFormTemplatePreview(path("f.tpl"), preview));
    EXPECT_EQ(preview, QByteArray("BMpreview"));
    // A form template has no object preview, and loading it as an object template is refused
    // below.
    EXPECT_FALSE(LoadObjectTemplatePreview(path("f.tpl"), preview));

    ASSERT_TRUE(SaveObjectTemplate(path("o.tpl"), *container->Objects[0], QByteArray("BMo"), sink));
    auto object = NewAuObject();
    ASSERT_TRUE(LoadObjectTemplate(path("o.tpl"), *object, sink));
    EXPECT_EQ(object->Objects.size(), 1u);
    sink.messages.clear();
    EXPECT_FALSE(LoadObjectTemplate(path("f.tpl"), *object, sink));
    EXPECT_EQ(sink.messages, QStringList{"Error: File format error."});
}

TEST(ObjectRecord, PopupMenusAndDamagedChildren) {
    RecordingSink sink;
    auto root = NewAuObject();
    root->Block = std::make_unique<PanelBlock>();
    TAuObject* child = addPanel(*root, "Panel1");
    StreamWriter w(sink);
    ASSERT_TRUE(WriteAuObject(w, *root));
    QByteArray data = w.takeData();

    auto back = NewAuObject();
    // A popup menu set before reading checks that reading clears fields the stream does not carry.
    back->PopupMenu.emplace(1);
    StreamReader r(data, sink);
    ASSERT_TRUE(ReadAuObject(r, *back));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(back->PopupMenu.has_value());
    // Reading points each child's Parent back at the object read into.
    EXPECT_EQ(back->Objects[0]->Parent, back.get());

    // The child's version word sits right after the root's child count.
    StreamWriter head(sink);
    qint64 objects = 0;
    // The offset where the children start is given by writing the same object again, so it also
    // holds for data.
    ASSERT_TRUE(WriteAuObject(head, *root, &objects));
    // Four bytes past that offset, just after the child count, is the child's version word; 1
    // makes it unreadable.
    data[int(objects) + 4] = 1;
    auto broken = NewAuObject();
    StreamReader r2(data, sink);
    EXPECT_FALSE(ReadAuObject(r2, *broken));
    EXPECT_EQ(sink.messages, QStringList{"Data Error: Invalid data, maybe software version problem."});
    (void)child;
}

TEST(ObjectRecord, UnknownKindIsRefusedOnce) {
    RecordingSink sink;
    auto o = NewAuObject();
    o->Block = std::make_unique<PanelBlock>();
    StreamWriter w(sink);
    ASSERT_TRUE(WriteAuObject(w, *o));
    QByteArray data = w.takeData();
    // Offset 12 follows the 4-byte version and the zero counts of the empty name and hint.
    data[12] = char(200); // kind byte after version, empty name and hint
    StreamReader r(data, sink);
    auto back = NewAuObject();
    EXPECT_FALSE(ReadAuObject(r, *back));
    // The reader reports the unknown kind once and does not add a second, general message.
    EXPECT_EQ(sink.messages, QStringList{"Error: Unknown object type, maybe file version has problem."});
}
