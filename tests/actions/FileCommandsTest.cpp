/*
 * Runs the file, folder, INI, registry, load, save and child object commands through the action
 * engine, as an event's action list would. Most file and folder operations take the four text
 * variables X, Y, Z and W as parameters and the operation number as the option integer, then write
 * results and flags back into them. The program folder points at a fresh temporary directory, so
 * paths starting with "\" land there, and errors that end an action list are counted in
 * host.errors. The registry tests move the user config folder into the same directory. The
 * data-bound control tests use live widgets on a SQLite table.
 */
#include "actions/ActionTestSupport.h"
#include "actions/DateTimeText.h"
#include "actions/IniFile.h"
#include "actions/UserRegistry.h"
#include "data/EngineTestSupport.h"
#include "data/objects/DBControlBlocks.h"
#include "data/widgets/DBRichTextImageWidgets.h"
#include "objects/ObjectControl.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/RtfReader.h"
#include "objects/pictures/ImageBlock.h"
#include "platform/SpecialFolders.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// An unreadable or missing file gives empty bytes, which compare unequal to any expected content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders first. The ASSERT in this void helper only returns from the
// helper, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Encoded again on each call, and the tests compare two such encodings byte for byte.
QByteArray pngBytes() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

class FileCommandsTest : public ActionTest {
  protected:
    // dir is declared before the variables and is built first. ProgramFolder needs no restoring
    // here, because ActionTest's destructor puts the whole saved role state back.
    FileCommandsTest()
        : x(addVariable(QStringLiteral("X"))), y(addVariable(QStringLiteral("Y"))),
          z(addVariable(QStringLiteral("Z"))), w(addVariable(QStringLiteral("W"))) {
        roleState().ProgramFolder = dir.path();
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // The four parameters are variable names, and op selects the operation.
    void fileAndDir(int op) {
        run(action(ctFileAndDir, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                   QStringLiteral("W"), op));
    }

    QTemporaryDir dir;
    SimpleTextBlock& x;
    SimpleTextBlock& y;
    SimpleTextBlock& z;
    SimpleTextBlock& w;
};

TEST_F(FileCommandsTest, SpecialFoldersByBracketedName) {
    // Spaces around the name and letter case are ignored. BooleanValue tells whether the resolved
    // path is a folder.
    for (const char* token : {" [Desktop] ", "[DESKTOP]"}) {
        x.StringValue = QString::fromUtf8(token);
        x.BooleanValue = true;
        fileAndDir(0);
        EXPECT_EQ(x.StringValue, GetSpecialFolderPath(sfDesktop)) << token;
        EXPECT_EQ(x.BooleanValue, QFileInfo(x.StringValue).isDir()) << token;
    }
    // A name without brackets, an unknown name or an empty bracket pair leaves the text as it was
    // and clears the flag.
    for (const char* token : {"Desktop", "[NoSuchFolder]", "[]"}) {
        x.StringValue = QString::fromUtf8(token);
        x.BooleanValue = true;
        fileAndDir(0);
        EXPECT_EQ(x.StringValue, QString::fromUtf8(token));
        EXPECT_FALSE(x.BooleanValue);
    }
    // [AppDir] resolves to the program folder, which is the temporary directory here.
    x.StringValue = QStringLiteral("[AppDir]");
    fileAndDir(0);
    EXPECT_EQ(x.StringValue, dir.path());
    EXPECT_TRUE(x.BooleanValue);
}

TEST_F(FileCommandsTest, FoldersAndFiles) {
    // Paths starting with "\" lie below the project folder.
    x.StringValue = QStringLiteral("\\made\\deep");
    fileAndDir(1);
    EXPECT_TRUE(x.BooleanValue);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("made/deep"))).isDir());
    fileAndDir(2);
    EXPECT_TRUE(x.BooleanValue);
    fileAndDir(3);
    EXPECT_FALSE(x.BooleanValue); // a folder is no file
    x.StringValue.clear();
    fileAndDir(1);
    EXPECT_FALSE(x.BooleanValue);

    QDir().mkpath(path(QStringLiteral("list/A")));
    QDir().mkpath(path(QStringLiteral("list/B")));
    writeFile(path(QStringLiteral("list/f.txt")), "x");
    x.StringValue = path(QStringLiteral("list"));
    // Op 4 lists subfolders and op 5 lists files. The listing order is not fixed, so the names are
    // sorted. A missing folder clears the flag and leaves its path in the text.
    fileAndDir(4);
    EXPECT_TRUE(x.BooleanValue);
    QStringList names = x.StringValue.split(u'\n');
    EXPECT_EQ(names.takeLast(), QString()); // every name ends with a line break
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    x.StringValue = path(QStringLiteral("list"));
    fileAndDir(5);
    EXPECT_EQ(x.StringValue, QStringLiteral("f.txt\n"));
    x.StringValue = path(QStringLiteral("missing"));
    fileAndDir(4);
    EXPECT_FALSE(x.BooleanValue);
    EXPECT_EQ(x.StringValue, path(QStringLiteral("missing")));

    x.StringValue = path(QStringLiteral("list"));
    // Op 6 removes only an empty folder. Op 7 deletes a file and reports false once it is gone.
    fileAndDir(6);
    EXPECT_FALSE(x.BooleanValue); // not empty
    x.StringValue = path(QStringLiteral("list/A"));
    fileAndDir(6);
    EXPECT_TRUE(x.BooleanValue);
    x.StringValue = path(QStringLiteral("list/f.txt"));
    fileAndDir(3);
    EXPECT_TRUE(x.BooleanValue);
    fileAndDir(7);
    EXPECT_TRUE(x.BooleanValue);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("list/f.txt"))));
    fileAndDir(7);
    EXPECT_FALSE(x.BooleanValue);
}

TEST_F(FileCommandsTest, CopyFoldersAndFiles) {
    writeFile(path(QStringLiteral("a/data/top.txt")), "top");
    writeFile(path(QStringLiteral("a/data/sub/inner.txt")), "inner");
    writeFile(path(QStringLiteral("backup/data/top.txt")), "old");
    // The destination file is read-only, yet the copy below still replaces its content.
    QFile::setPermissions(path(QStringLiteral("backup/data/top.txt")), QFileDevice::ReadOwner);

    x.StringValue = path(QStringLiteral("a/data"));
    y.StringValue = path(QStringLiteral("missing"));
    // A missing destination folder makes op 8 fail without creating it.
    fileAndDir(8);
    EXPECT_FALSE(x.BooleanValue);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));

    // Copying a folder keeps its name and its subfolders below the destination, giving
    // backup/data/top.txt and backup/data/sub/inner.txt. The leading "\" puts the destination
    // under the project folder.
    y.StringValue = QStringLiteral("\\backup\\");
    fileAndDir(8);
    EXPECT_TRUE(x.BooleanValue);
    EXPECT_EQ(fileBytes(path(QStringLiteral("backup/data/top.txt"))), QByteArray("top"));
    EXPECT_EQ(fileBytes(path(QStringLiteral("backup/data/sub/inner.txt"))), QByteArray("inner"));

    // A file copied into a folder keeps its name; a missing source fails.
    x.StringValue = path(QStringLiteral("a/data/top.txt"));
    y.StringValue = path(QStringLiteral("a"));
    fileAndDir(8);
    EXPECT_TRUE(x.BooleanValue);
    EXPECT_EQ(fileBytes(path(QStringLiteral("a/top.txt"))), QByteArray("top"));
    x.StringValue = path(QStringLiteral("a/none.txt"));
    fileAndDir(8);
    EXPECT_FALSE(x.BooleanValue);
}

// Section and key names ignore case, and the first of two matching sections is the one read.
// Quotes are stripped while the spaces inside them stay. "0x10" reads as 16, an unparsable value
// gives the default, and When reads as serial 45000.5, noon of that day.
TEST(IniFileTest, ReadsWithThePlatformsRules) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("app.ini"));
    writeFile(file,
              "; settings\r\n[Main]\r\n Name = \" Quoted Value \" \r\nCount=0x10\r\nBad=abc\r\nflag=1\r\n"
              "When=2023-03-15 12:00:00\r\n\r\n[main]\r\nName=Second\r\n[Other]\r\nKey=v\r\n");
    const QLocale saved;
    // The C locale keeps the float and date parsing independent of the machine.
    QLocale::setDefault(QLocale::c());
    IniFile ini(file);
    EXPECT_EQ(ini.readString(QStringLiteral("MAIN"), QStringLiteral("name"), {}),
              QStringLiteral(" Quoted Value "));
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Count"), 1), 16);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Bad"), 7), 7);
    EXPECT_DOUBLE_EQ(ini.readFloat(QStringLiteral("Main"), QStringLiteral("Bad"), 1.5), 1.5);
    EXPECT_TRUE(ini.readBool(QStringLiteral("Main"), QStringLiteral("flag"), false));
    EXPECT_DOUBLE_EQ(ini.readDateTime(QStringLiteral("Main"), QStringLiteral("When"), 0), 45000.5);
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("KEY"), {}), QStringLiteral("v"));

    // An existing key is replaced in place with its own spelling, Count=5. A new key goes at the
    // end of the first matching section, before its blank line, and a new section is appended at
    // the end of the file.
    ini.writeString(QStringLiteral("MAIN"), QStringLiteral("count"), QStringLiteral("5"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("New"), QStringLiteral("n"));
    ini.writeFloat(QStringLiteral("Fresh"), QStringLiteral("Pi"), 3.25);
    EXPECT_EQ(QString::fromUtf8(fileBytes(file)),
              QStringLiteral(
                  "; settings\r\n[Main]\r\n Name = \" Quoted Value \" \r\nCount=5\r\nBad=abc\r\nflag=1\r\n"
                  "When=2023-03-15 12:00:00\r\nNew=n\r\n\r\n[main]\r\nName=Second\r\n[Other]\r\nKey=v\r\n"
                  "[Fresh]\r\nPi=3.25\r\n"));
    QLocale::setDefault(saved);
}

TEST_F(FileCommandsTest, IniOperationsUseTheVariables) {
    x.StringValue = QStringLiteral("\\conf\\app.ini");
    QDir().mkpath(path(QStringLiteral("conf")));
    y.StringValue = QStringLiteral("Main");
    z.StringValue = QStringLiteral("Key");
    w.StringValue = QStringLiteral("hello");
    w.IntegerValue = -5;
    w.FloatValue = 2.25;
    w.BooleanValue = true;
    w.ColorValue = 0x123456;
    w.DateTimeValue = 45000.5;
    // Writes W's member with one operation, overwrites it with another value, reads it back with a
    // second operation, and expects the original. Ops 15 to 20 write and ops 9 to 14 read string,
    // integer, float, boolean, colour and date-time.
    const auto roundTrip = [&](int write, int read, auto member, auto other) {
        const auto written = w.*member;
        fileAndDir(write);
        w.*member = other;
        fileAndDir(read);
        EXPECT_EQ(w.*member, written) << "ops " << write << "/" << read;
    };
    roundTrip(15, 9, &SimpleTextBlock::StringValue, QString());
    roundTrip(16, 10, &SimpleTextBlock::IntegerValue, 0);
    roundTrip(17, 11, &SimpleTextBlock::FloatValue, 0.0);
    roundTrip(18, 12, &SimpleTextBlock::BooleanValue, false);
    roundTrip(19, 13, &SimpleTextBlock::ColorValue, TColor(0));
    roundTrip(20, 14, &SimpleTextBlock::DateTimeValue, 0.0);
    EXPECT_TRUE(host.errors.isEmpty());

    // A missing key leaves the variable as it was.
    z.StringValue = QStringLiteral("Absent");
    w.IntegerValue = 99;
    fileAndDir(10);
    EXPECT_EQ(w.IntegerValue, 99);
    // Empty names do nothing; an unwritable file ends the list.
    z.StringValue.clear();
    w.StringValue = QStringLiteral("x");
    fileAndDir(15);
    EXPECT_FALSE(
        IniFile(path(QStringLiteral("conf/app.ini"))).value(QStringLiteral("Main"), QString()).has_value());
    z.StringValue = QStringLiteral("Key");
    // The file path now names a folder, so the write fails and the list ends with one error.
    x.StringValue = path(QStringLiteral("conf"));
    fileAndDir(15);
    EXPECT_EQ(host.errors.size(), 1);
}

class RegistryTest : public FileCommandsTest {
  protected:
    // Points the user config folder into the temporary directory so the registry file lands there.
    // The old value is put back, and the variable is unset if it was empty before.
    RegistryTest() {
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    }
    ~RegistryTest() override {
        if (saved.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved);
    }
    void registry(int op) {
        // Passes X, Y and Z as key path, value name and data variable, with op as the option
        // integer.
        run(action(ctRegistry, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, op));
    }
    QByteArray saved;
};

TEST_F(RegistryTest, KeysRootsAndTypedValues) {
    // Op 15 asks whether the key exists. Op 6 writes to the key before it exists, and op 12 then
    // creates it. The value write is lost, as op 16 shows below. Key paths match regardless of
    // case.
    x.StringValue = QStringLiteral("HKEY_CURRENT_USER\\Software\\Test");
    registry(15);
    EXPECT_FALSE(x.BooleanValue);
    y.StringValue = QStringLiteral("Name");
    z.StringValue = QStringLiteral("lost");
    registry(6); // the key does not exist yet
    registry(12);
    x.StringValue = QStringLiteral("hkey_current_user\\SOFTWARE\\test");
    registry(15);
    EXPECT_TRUE(x.BooleanValue);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("config/Velkora/Quellmaker/registry.json"))));
    registry(16);
    EXPECT_FALSE(x.BooleanValue);

    z.StringValue = QStringLiteral("text");
    z.IntegerValue = -3;
    z.FloatValue = 0.125;
    z.BooleanValue = true;
    z.ColorValue = 0x0A0B0C;
    z.DateTimeValue = 45000.25;
    struct Pair {
        int write, read;
    };
    // Ops 6 to 11 write and ops 0 to 5 read the six typed values, each under its own name vN. The
    // reads use "VN" to show value names ignore case.
    for (const Pair p : {Pair{6, 0}, Pair{7, 1}, Pair{8, 2}, Pair{9, 3}, Pair{10, 4}, Pair{11, 5}}) {
        y.StringValue = QStringLiteral("v%1").arg(p.write);
        registry(p.write);
    }
    // A copy of the written values is kept, and z is reset to defaults so the reads must restore
    // them.
    const SimpleTextBlock written = z;
    z = SimpleTextBlock{};
    for (const Pair p : {Pair{6, 0}, Pair{7, 1}, Pair{8, 2}, Pair{9, 3}, Pair{10, 4}, Pair{11, 5}}) {
        y.StringValue = QStringLiteral("V%1").arg(p.write);
        registry(p.read);
    }
    EXPECT_EQ(z.StringValue, written.StringValue);
    EXPECT_EQ(z.IntegerValue, written.IntegerValue);
    EXPECT_EQ(z.FloatValue, written.FloatValue);
    EXPECT_EQ(z.BooleanValue, written.BooleanValue);
    EXPECT_EQ(z.ColorValue, written.ColorValue);
    EXPECT_EQ(z.DateTimeValue, written.DateTimeValue);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();

    // The root may also be the variable's integer, when the path starts with "\".
    x.StringValue = QStringLiteral("\\Software\\Test");
    x.IntegerValue = int32_t(0x80000001u);
    y.StringValue = QStringLiteral("v6");
    registry(16);
    EXPECT_TRUE(x.BooleanValue);

    // A value of another type raises; a missing string reads as empty.
    y.StringValue = QStringLiteral("v6");
    registry(1);
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors[0], QStringLiteral("Invalid data type for 'v6'"));
    y.StringValue = QStringLiteral("none");
    z.StringValue = QStringLiteral("kept?");
    registry(0);
    EXPECT_EQ(z.StringValue, QString());
    registry(2);
    EXPECT_EQ(host.errors.size(), 2);

    // Op 14 deletes the value v7, after which op 16 reports it is absent.
    y.StringValue = QStringLiteral("v7");
    registry(14);
    registry(16);
    EXPECT_FALSE(x.BooleanValue);

    // Deleting a key takes its subkeys along.
    x.StringValue = QStringLiteral("HKEY_CURRENT_USER\\Software\\Test\\Deeper");
    registry(12);
    x.StringValue = QStringLiteral("HKEY_CURRENT_USER\\Software\\Test");
    registry(13);
    x.StringValue = QStringLiteral("HKEY_CURRENT_USER\\Software\\Test\\Deeper");
    registry(15);
    EXPECT_FALSE(x.BooleanValue);
}

TEST_F(RegistryTest, PathsThatNameNoKeyDoNothing) {
    // A bare root, an unknown root, or a "\" path with an integer that is no root handle names no
    // key. Op 12 creates nothing, and op 15 leaves the flag as it was.
    for (const char* key :
         {"HKEY_CURRENT_USER\\", "HKEY_CURRENT_USER", "HKEY_NOWHERE\\Software", "\\Software"}) {
        x.StringValue = QString::fromUtf8(key);
        x.IntegerValue = 5; // no root handle
        registry(12);
        x.BooleanValue = true;
        registry(15);
        EXPECT_TRUE(x.BooleanValue) << key;
    }
    // Reopening the default file shows that no key named "\Software" was made under the root.
    EXPECT_TRUE(UserRegistry(UserRegistry::defaultFile()).save());
    EXPECT_FALSE(UserRegistry(UserRegistry::defaultFile())
                     .keyExists(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("\\Software")));
}

TEST_F(FileCommandsTest, LoadAndSaveTextsAndLists) {
    // The input file starts with a UTF-8 byte order mark and uses CR LF. Loading strips both,
    // splits the lines and notifies the attached view exactly once.
    TAuObject& memo = add(otMemo, QStringLiteral("Memo"));
    RecordingView& view = attach<RecordingView>(memo);
    writeFile(path(QStringLiteral("in.txt")), "\xEF\xBB\xBFone\r\ntwo\r\n");
    const auto load = [&](const char* object, const char* property, const QString& file) {
        run(action(ctLoadFromFile, QLatin1String(object), QStringLiteral("[Constant String]"),
                   QLatin1String(property), file));
    };
    const auto save = [&](const char* object, const char* property, const QString& file) {
        run(action(ctSaveToFile, QLatin1String(object), QStringLiteral("[Constant String]"),
                   QLatin1String(property), file));
    };
    load("Memo", "[Text]", QStringLiteral("\\in.txt"));
    EXPECT_EQ(block<MemoBlock>(memo).Lines, QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(view.changes, 1);
    // Saving writes LF line ends, the last line included. A name without an extension gets ".txt".
    save("Memo", "[Text]", path(QStringLiteral("notes.log")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("notes.log"))), QByteArray("one\ntwo\n"));
    save("Memo", "[Text]", path(QStringLiteral("notes")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("notes.txt"))));

    TAuObject& list = add(otComboBox, QStringLiteral("Combo"));
    // [Values] takes the file's two lines, while an unknown property leaves Items empty.
    load("Combo", "[Values]", path(QStringLiteral("in.txt")));
    EXPECT_EQ(block<ComboBoxBlock>(list).Values.size(), 2);
    load("Combo", "[Other]", path(QStringLiteral("in.txt")));
    EXPECT_TRUE(block<ComboBoxBlock>(list).Items.isEmpty());

    TAuObject& text = add(otMultilineText, QStringLiteral("Text"));
    // A multiline text joins the lines with "\n", with no trailing break.
    load("Text", "[Text]", path(QStringLiteral("in.txt")));
    EXPECT_EQ(block<MultilineTextBlock>(text).Text, QStringLiteral("one\ntwo"));

    TAuObject& rich = add(otRichText, QStringLiteral("Rich"));
    block<RichTextBlock>(rich).Document = "{\\rtf1 doc}";
    // The rich document is written byte for byte, and ".rtf" is added to the name.
    save("Rich", "[RichText]", path(QStringLiteral("doc")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("doc.rtf"))), QByteArray("{\\rtf1 doc}"));

    // The name must evaluate to a text; a file that cannot be read ends the list.
    run(action(ctLoadFromFile, QStringLiteral("Memo"), QStringLiteral("[Constant Integer]"),
               QStringLiteral("[Text]"), QStringLiteral("5")));
    EXPECT_TRUE(host.errors.isEmpty());
    load("Memo", "[Text]", path(QStringLiteral("absent.txt")));
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_EQ(block<MemoBlock>(memo).Lines.size(), 2);
}

TEST_F(FileCommandsTest, LoadAndSavePicturesWithTheirExtension) {
    TAuObject& image = add(otImage, QStringLiteral("Image"));
    // Saving adds the extension of the picture's class, ".png" here. Loading sets the class from
    // the file. A file that is not a picture raises an error and keeps the loaded picture.
    block<ImageBlock>(image).Picture = TPicture{QStringLiteral("TPngImage"), pngBytes()};
    const auto act = [&](TCommandType c, const QString& file) {
        run(action(c, QStringLiteral("Image"), QStringLiteral("[Constant String]"), QStringLiteral("[Image]"),
                   file));
    };
    act(ctSaveToFile, path(QStringLiteral("pic")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("pic.png"))), pngBytes());
    block<ImageBlock>(image).Picture = {};
    act(ctLoadFromFile, path(QStringLiteral("pic.png")));
    EXPECT_EQ(block<ImageBlock>(image).Picture.ClassName, QStringLiteral("TPngImage"));
    writeFile(path(QStringLiteral("junk.png")), "not a picture");
    act(ctLoadFromFile, path(QStringLiteral("junk.png")));
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_EQ(block<ImageBlock>(image).Picture.Data, pngBytes());

    // A data-bound image saves its field's picture.
    TAuObject& data = add(otDBTable, QStringLiteral("Data"));
    MemoryDataSet& ds = attach<MemoryDataSet>(data);
    MemoryField& pic = ds.addField(QStringLiteral("Pic"), FieldType::Blob);
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    bitmap.save(&buffer, "BMP");
    pic.value = buffer.data();
    TAuObject& dbImage = add(otDBImage, QStringLiteral("DBImage"));
    block<DBImageBlock>(dbImage).DataSetName = QStringLiteral("Data");
    block<DBImageBlock>(dbImage).DataField = QStringLiteral("Pic");
    run(action(ctSaveToFile, QStringLiteral("DBImage"), QStringLiteral("[Constant String]"),
               QStringLiteral("[Image]"), path(QStringLiteral("out"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("out.bmp"))), buffer.data());
}

TEST_F(FileCommandsTest, DatasetBlobsReportMissingAndWrongFields) {
    TAuObject& query = add(otDBQuery, QStringLiteral("Query"));
    MemoryDataSet& ds = attach<MemoryDataSet>(query);
    MemoryField& blob = ds.addField(QStringLiteral("Blob"), FieldType::Blob);
    ds.addField(QStringLiteral("Num"), FieldType::Integer, 1);
    writeFile(path(QStringLiteral("bytes.bin")), QByteArray("\x00\x01\x02", 3));
    const auto act = [&](TCommandType c, const char* field, const QString& file) {
        run(action(c, QStringLiteral("Query"), QStringLiteral("[Constant String]"), QLatin1String(field),
                   file));
    };
    // The field's own edit-state exception reaches the action engine as an error. Once editing,
    // the bytes load exactly.
    act(ctLoadFromFile, "Blob", path(QStringLiteral("bytes.bin")));
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Dataset not in edit or insert mode")});
    ds.editing = true;
    act(ctLoadFromFile, "Blob", path(QStringLiteral("bytes.bin")));
    EXPECT_EQ(blob.asBytes(), QByteArray("\x00\x01\x02", 3));
    // Saving a blob keeps the name as given, with no extension added.
    act(ctSaveToFile, "Blob", path(QStringLiteral("copy")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("copy"))), QByteArray("\x00\x01\x02", 3));
    act(ctLoadFromFile, "Nope", path(QStringLiteral("bytes.bin")));
    act(ctSaveToFile, "Num", path(QStringLiteral("n")));
    // A missing field and a field that is not a blob each raise an information box, with the field
    // name in quotes, not an error.
    EXPECT_EQ(host.calls.filter(QStringLiteral("box ")),
              QStringList({QStringLiteral("box Information: Field can not be found. \"Nope\""),
                           QStringLiteral("box Information: The field is not Blob field. \"Num\"")}));

    // A report exports straight into the file, a name without extension
    // taking the format's; loading into a report does nothing.
    add(otReport, QStringLiteral("Report"));
    run(action(ctSaveToFile, QStringLiteral("Report"), QStringLiteral("[Constant String]"),
               QStringLiteral("[ExportPDF]"), QStringLiteral("\\out.pdf")));
    run(action(ctSaveToFile, QStringLiteral("Report"), QStringLiteral("[Constant String]"),
               QStringLiteral("[ExportText]"), QStringLiteral("\\plain")));
    run(action(ctLoadFromFile, QStringLiteral("Report"), QStringLiteral("[Constant String]"),
               QStringLiteral("[ExportText]"), QStringLiteral("\\in.txt")));
    EXPECT_TRUE(fileBytes(path(QStringLiteral("out.pdf"))).startsWith("%PDF"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("plain.txt"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("in.txt"))));
}

TEST_F(FileCommandsTest, ObjectsSaveIntoFilesAndLoadIntoContainers) {
    // The panel's children are written to a file, and loading them into the group box replaces its
    // old children with them.
    TAuObject& panel = add(otPanel, QStringLiteral("Panel"));
    add(otEdit, QStringLiteral("Inner"), &panel);
    run(action(ctSaveToFile, QStringLiteral("Panel"), QStringLiteral("[Constant String]"),
               QStringLiteral("[Objects]"), path(QStringLiteral("objects.bin"))));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("objects.bin"))));

    TAuObject& box = add(otGroupBox, QStringLiteral("Box"));
    add(otMemo, QStringLiteral("Old"), &box);
    ASSERT_NE(form.findObject(QStringLiteral("Box.Old")), nullptr);
    run(action(ctLoadChildObjects, QStringLiteral("\\objects.bin"), QStringLiteral("Box")));
    EXPECT_EQ(form.findObject(QStringLiteral("Box.Old")), nullptr);
    ASSERT_NE(form.findObject(QStringLiteral("Box.Inner")), nullptr);
    EXPECT_EQ(form.findObject(QStringLiteral("Box.Inner"))->Parent, &box);

    // Only containers take objects, and only from a file that exists.
    TAuObject& memo = add(otMemo, QStringLiteral("Memo"));
    run(action(ctLoadChildObjects, QStringLiteral("\\objects.bin"), QStringLiteral("Memo")));
    EXPECT_TRUE(memo.Objects.empty());
    run(action(ctLoadChildObjects, QStringLiteral("\\absent.bin"), QStringLiteral("Box")));
    EXPECT_NE(form.findObject(QStringLiteral("Box.Inner")), nullptr);
    EXPECT_TRUE(host.calls.isEmpty());
}

// The data-bound image and rich text load and save through their live
// controls, bound to a table of a SQLite file.
class DataControlFiles : public WithGuiApp, public FileCommandsTest {
  protected:
    // One row of nulls gives the controls a current record to edit. db is declared before ds, so
    // ds is destroyed first.
    DataControlFiles() {
        db = openSqlite(path(QStringLiteral("data.db")));
        execAll(*db, {"CREATE TABLE notes (id INTEGER PRIMARY KEY, pic BLOB, body BLOB)",
                      "INSERT INTO notes VALUES (1, NULL, NULL)"});
        ds.setConnection(db.get());
        ds.setTableName(QStringLiteral("notes"));
        EXPECT_TRUE(ds.open()) << ds.lastError().toStdString();
        writeFile(path(QStringLiteral("pic.png")), pngBytes());
        writeFile(path(QStringLiteral("notes.txt")), "first\r\nsecond");
    }
    // The controls go before the dataset they follow.
    ~DataControlFiles() override { root.Objects.clear(); }

    // Adds an object of the block's kind and sets its data field. A live control is then created
    // under parent and bound to the dataset, which is unbound when given nullptr. The dynamic_cast
    // to a reference throws std::bad_cast if the control has another class.
    template <class Control, class Block>
    Control& control(const QString& name, const char* field, data::Dataset* dataset) {
        TAuObject& object = add(Block().kind(), name);
        block<Block>(object).DataField = QLatin1String(field);
        EXPECT_TRUE(CreateObjectControl(object, &parent, context, true));
        EXPECT_TRUE(bindDataControl(*controlOf(object), dataset, nullptr));
        return dynamic_cast<Control&>(*object.Control);
    }
    void file(TCommandType command, const char* object, const char* property, const QString& name) {
        run(action(command, QLatin1String(object), QStringLiteral("[Constant String]"),
                   QLatin1String(property), name));
    }
    // The body field's value in the current record.
    QVariant body() { return ds.findField(QStringLiteral("body"))->value(); }

    std::unique_ptr<data::DBConnection> db;
    data::Dataset ds;
    QWidget parent;
    NoForm context;
    // Boxes from the controls go to the context's sink, apart from the host's recorded calls.
    RecordingSink& sink = context.boxes;
};

TEST_F(DataControlFiles, ImageAndRichTextLoadAndSaveThroughTheirControls) {
    AuDBImage& loose = control<AuDBImage, DBImageBlock>(QStringLiteral("Loose"), "pic", nullptr);
    AuDBImage& image = control<AuDBImage, DBImageBlock>(QStringLiteral("Image"), "pic", &ds);
    AuDBRichText& rich = control<AuDBRichText, DBRichTextBlock>(QStringLiteral("Rich"), "body", &ds);

    // Unbound, the image only shows the picture.
    file(ctLoadFromFile, "Loose", "[Image]", path(QStringLiteral("pic.png")));
    EXPECT_EQ(loose.picture().size(), QSize(2, 2));
    EXPECT_EQ(ds.state(), data::DatasetState::Browse);
    EXPECT_TRUE(ds.findField(QStringLiteral("pic"))->isNull());

    // Bound, loading puts the dataset into edit state. The field then holds bitmap bytes starting
    // with "BM", although the file was a PNG.
    file(ctLoadFromFile, "Image", "[Image]", path(QStringLiteral("pic.png")));
    EXPECT_EQ(ds.state(), data::DatasetState::Edit);
    const QByteArray pic = ds.findField(QStringLiteral("pic"))->value().toByteArray();
    EXPECT_TRUE(pic.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(pic).size(), QSize(2, 2));
    EXPECT_EQ(image.picture().size(), QSize(2, 2));

    // The rich text's line loader reads a text file as plain text; the field
    // holds the control's rich text, not the file's bytes.
    file(ctLoadFromFile, "Rich", "[RichText]", path(QStringLiteral("notes.txt")));
    EXPECT_EQ(rich.editor()->toPlainText(), QStringLiteral("first\nsecond"));
    ASSERT_TRUE(isRtf(body().toByteArray())) << body().toByteArray().toStdString();
    file(ctSaveToFile, "Rich", "[RichText]", path(QStringLiteral("copy")));
    const QByteArray copy = fileBytes(path(QStringLiteral("copy.rtf")));
    EXPECT_TRUE(isRtf(copy));
    QTextDocument back;
    readRtf(copy, back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("first\nsecond"));
    // Posting must succeed, so the edited row is accepted by the table.
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();

    // A file that can not be read or written ends the list with its error.
    file(ctLoadFromFile, "Rich", "[RichText]", path(QStringLiteral("absent.rtf")));
    file(ctSaveToFile, "Rich", "[RichText]", path(QStringLiteral("no/such/folder/doc")));
    ASSERT_EQ(host.errors.size(), 2);
    EXPECT_TRUE(
        host.errors[0].startsWith(QStringLiteral("Cannot open file \"") + path(QStringLiteral("absent.rtf"))))
        << host.errors[0].toStdString();
    EXPECT_TRUE(host.errors[1].startsWith(QStringLiteral("Cannot create file \"")))
        << host.errors[1].toStdString();

    // A closed dataset refuses the edit state: its error reaches the action engine, not a box.
    host.errors.clear();
    ds.close();
    file(ctLoadFromFile, "Image", "[Image]", path(QStringLiteral("pic.png")));
    file(ctLoadFromFile, "Rich", "[RichText]", path(QStringLiteral("notes.txt")));
    ASSERT_FALSE(ds.lastError().isEmpty());
    EXPECT_EQ(host.errors, QStringList({ds.lastError(), ds.lastError()}));
    EXPECT_TRUE(image.picture().isNull());
    EXPECT_TRUE(rich.editor()->toPlainText().isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

} // namespace
