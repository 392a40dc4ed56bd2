/*
 * Checks the JSON form of a project against the binary project file. ProjectToJson writes a
 * project under field and enumeration names, reading stored forms from the given project file or
 * taking the in-memory records when the path is empty, and ProjectFromJson reads such a document
 * back, with file bytes compared before and after. buildRichProject fills the records with edge
 * values, while smallProjectJson and the edit helpers change one value at a path written in the
 * same syntax as the error messages, and each refusal must name that path. Block tests send a test
 * block holding every field kind through ObjectBlockToJson and ObjectBlockFromJson, and the colour
 * and double helpers are checked through JSON text.
 */
#include "model/json/ProjectJson.h"

#include "model/FileIo.h"
#include "model/KindTable.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"
#include "model/json/JsonCodec.h"
#include "objects/containers/PanelBlock.h"
#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace dovetrel;
using dovetrel::test::RecordingSink;

namespace {

// The read error code is discarded; a failed read is reported as a test failure naming the file,
// and the helper still returns the buffer.
QByteArray fileBytes(const QString& file) {
    QByteArray data;
    int error = 0;
    EXPECT_TRUE(fileio::readAll(file, data, error)) << file.toStdString();
    return data;
}

// then and otherwise fill Actions1 and Actions2, the branches a ctIfThenElse carries in
// buildRichProject; both default to empty lists.
TAuAction action(TCommandType command, const QString& param1, TAuActions then = {},
                 TAuActions otherwise = {}) {
    TAuAction a;
    a.Command = command;
    a.Param1 = param1;
    a.Actions1 = std::move(then);
    a.Actions2 = std::move(otherwise);
    return a;
}

// Packs a name and an action list into a menu hint string; the JSON shows such hints as objects
// with Name and Actions, while hints set directly, like "plain tip", stay strings.
QString packed(const QString& name, const TAuActions& list) {
    StderrMessageSink messages;
    QString hint;
    EXPECT_TRUE(PackActions(name, list, hint, messages));
    return hint;
}

// Each panel gets its own PanelBlock set up by initNew with the panel's name, and a distinct Left
// so siblings differ in position.
std::unique_ptr<TAuObject> panel(const QString& name, int left) {
    auto o = NewAuObject();
    o->ObjectName = name;
    o->ObjectType = otPanel;
    o->Left = left;
    auto block = std::make_unique<PanelBlock>();
    block->initNew(name);
    o->Block = std::move(block);
    return o;
}

// Valid only where the block really is a PanelBlock; callers use it on panel() objects and on form
// roots.
PanelBlock& panelBlock(TAuObject& o) {
    return static_cast<PanelBlock&>(*o.Block);
}

// The record is filled by StoreFormData from the model before it joins the project; an ASSERT
// failure here returns from this helper only, not from the calling test.
void addForm(TAutoRunProject& project, const QString& name, TFormModel& form) {
    StderrMessageSink messages;
    auto record = std::make_unique<TFormData>();
    record->FormName = name;
    ASSERT_TRUE(StoreFormData(*record, form, messages));
    project.Forms.push_back(std::move(record));
}

// A project that uses every record of the file: several forms, nested
// objects with popup menus and all six action lists, menus whose items carry
// packed actions, status panels, connections, an icon, pictures, and values
// at the edges of their encodings (unnamed enumeration members and set bits,
// odd colours, a NaN with a payload, lone surrogates).
void buildRichProject(TAutoRunProject& p) {
    // The reset project already holds one form, so Orders becomes forms[1] and the web form
    // forms[2] in the JSON.
    StderrMessageSink messages;
    ResetProject(p, true, false, messages);
    p.AppTitle = QStringLiteral("Sales \u00e9t\u00e9");
    p.AppFileDescription = QStringLiteral("Order entry");
    p.AppCompanyName = QStringLiteral("Velkora");
    p.AppLegalCopyright = QStringLiteral("(c) 2024");
    p.AppFileName = QStringLiteral("sales");
    p.AppOutputDir = QStringLiteral("\\out");
    p.AppFileVersionMajor = 2;
    p.AppFileVersionMinor = 3;
    p.AppFileVersionRelease = 4;
    p.AppFileVersionBuild = -5;
    p.AppIconFileStream = QByteArray("\0\0\1\0icon\xff", 9);
    p.OnStartActions = {action(ctIfThenElse, QStringLiteral("a=b"),
                               {action(ctShowForm, QStringLiteral("Orders"))},
                               {action(ctMessage, QStringLiteral("no"))}),
                        action(TCommandType(200), QStringLiteral("unknown command byte"))};
    p.OnExitActions = {action(ctExit, QString())};
    p.WebSessionTimeout = 30;
    // The largest 32-bit unsigned value; the JSON keeps it as an integer, and -1 is refused with
    // the range 0 to 4294967295.
    p.WebPort = 4294967295u;
    p.TerminateMessage = QStringLiteral("Bye");
    p.SecurityType = stUser;
    p.SecurityTitle = QStringLiteral("Log in");
    p.SplashScreenName = QStringLiteral("Splash");
    p.SplashScreenTime = 1500;
    p.ExitFormTime = -1;
    p.Reserved1 = 7;
    // The JSON writes this NaN as "NaN:" and its sixteen hex digits, so its exact bits come back
    // on import.
    p.Reserved2 = std::bit_cast<double>(uint64_t(0xFFF8000000000000ULL));
    p.Reserved3 = QStringLiteral("r");
    p.Connections = {
        {QStringLiteral("Main"), QStringLiteral("Data Source=shop.db"), dctAccess, 15, false, false},
        {QStringLiteral("Remote"), QStringLiteral("Provider=PG;Password=${PW}"), dctString, 99, true, true}};

    TFormModel orders = InitForm(QStringLiteral("Orders"), false);
    TFormSettings& f = orders.Settings;
    // Bits 0, 2 and 6 are set, and the JSON lists biSystemMenu, biMaximize and the plain number 6.
    f.BorderIcons = 0b1000101; // bit 6 has no name
    f.BorderStyle = 3;
    f.FormPositionType = fptWorkArea;
    f.FormPositionMargin = 12;
    f.FormPosition = fpBottomLeftCorner;
    f.FormWindowState = 2;
    // The JSON keeps this value as the number 9.
    f.FormStyle = 9; // no member has this number
    f.TransparentColor = true;
    f.TransparentColorValue = 0x00123456;
    f.FormAlpha = 80;
    f.FormFade = false;
    f.FormFadeInStep = 5;
    f.FormFadeOutStep = 7;
    f.Icon = {QStringLiteral("TIcon"), QByteArray("\0\0\1\0\1\0", 6)};
    f.OnShowActions = {action(ctSetFocus, QStringLiteral("Edit1"))};
    f.OnCloseActions = {action(ctCloseForm, QString())};
    TMenuItemData file;
    file.Caption = QStringLiteral("&File");
    // An empty list still packs to a hint that the JSON shows with Name File1 and an empty Actions
    // array.
    file.Hint = packed(QStringLiteral("File1"), {});
    TMenuItemData open;
    open.Caption = QStringLiteral("&Open");
    open.Hint =
        packed(QStringLiteral("Open1"),
               {action(ctShowForm, QStringLiteral("Form1"), {action(ctMessage, QStringLiteral("shown"))})});
    open.ShortCut = int16_t(0x4000 | 'O');
    open.Glyph = {QStringLiteral("TBitmap"), QByteArray("BM\x10\0\0\0", 6)};
    TMenuItemData damaged;
    damaged.Caption = QStringLiteral("Damaged");
    // This hint is not from PackActions and holds control characters, a lone high surrogate and a
    // NUL; the JSON must keep it as exactly this string.
    damaged.Hint = QStringLiteral("Bad") + QChar(1) + QChar(5) + QChar(0xD800) + QChar(0);
    damaged.RadioItem = true;
    damaged.GroupIndex = 3;
    damaged.Enabled = false;
    damaged.Default = true;
    damaged.Checked = true;
    damaged.AutoCheck = true;
    damaged.Visible = false;
    file.Items = {open, damaged};
    TMenuItemData help;
    help.Caption = QStringLiteral("Help");
    help.Hint = QStringLiteral("plain tip");
    f.MainMenu = {file, help};
    f.StatusBarHeight = 23;
    f.StatusBarFont.Name = QStringLiteral("Sans");
    // 0x15 sets bits 0, 2 and 4, which the JSON writes as fsBold, fsUnderline and the number 4.
    f.StatusBarFont.Style = 0x15; // bold, underline and an unnamed bit
    f.StatusPanels = {
        {0, QStringLiteral("Ready"), 120}, {2, QStringLiteral("\u20ac"), 60}, {7, QString(), 0}};
    f.FormPositionX = -10;
    f.FormPositionY = 20;
    f.Width = 800;
    f.Height = 600;

    PanelBlock& rootBlock = panelBlock(*orders.Root);
    rootBlock.Color = clWindow;
    rootBlock.PanelBack.Picture = {QStringLiteral("TPngImage"), QByteArray("\x89PNG\r\n\x1a\n", 8)};

    auto outer = panel(QStringLiteral("Panel1"), 8);
    // A lone low surrogate, the partner case of the damaged menu hint.
    outer->Hint = QStringLiteral("tip ") + QChar(0xDC00);
    outer->Align = 1;
    outer->Enable = false;
    outer->Visible = false;
    outer->Locked = true;
    outer->MoveHandle = true;
    // A negative cursor; the JSON reader accepts -32768 to 32767 here, so 40000 is refused in the
    // schema test.
    outer->Cursor = -21;
    // Each of the six lists gets one action with the next command number from ctPlaySound, so
    // every list is distinct; the JSON check finds ctMediaPlayer in OnMouseUpActions.
    for (int i = 0; i < 6; ++i)
        *outer->actionLists[i] = {action(TCommandType(ctPlaySound + i), QStringLiteral("list %1").arg(i))};
    TMenuItemData popupItem;
    popupItem.Caption = QStringLiteral("Copy");
    popupItem.Hint = packed(QStringLiteral("Copy1"), {action(ctString, QStringLiteral("copy"))});
    outer->PopupMenu = std::vector<TMenuItemData>{popupItem};
    PanelBlock& outerBlock = panelBlock(*outer);
    outerBlock.Color = clNone;
    outerBlock.BorderStyle = 1;
    // A value with its high byte set comes out as "0x02FF0000" rather than as a "#" colour.
    outerBlock.Font.Color = 0x02FF0000;
    outerBlock.PanelBack.Border = 200;
    // Written as "0x80000019" in the JSON, while some system colours, such as systemColor(30), get
    // names.
    outerBlock.PanelBack.GradientColor = systemColor(25);
    // Written as "#123456": the hex text lists the value's bytes from low to high.
    outerBlock.PanelBack.HighlightColor = 0x00563412;
    auto middle = panel(QStringLiteral("Panel2"), 16);
    auto inner = panel(QStringLiteral("Panel3"), 24);
    panelBlock(*inner).PanelBack.Caption = QString();
    middle->appendChild(std::move(inner));
    outer->appendChild(std::move(middle));
    orders.Root->appendChild(std::move(outer));
    // appendChild returns the child it took, so the tree view can be put inside Panel4.
    auto last = orders.Root->appendChild(panel(QStringLiteral("Panel4"), 300));
    // A kind whose block nests lists of records in lists.
    auto tree = NewAuObject();
    tree->ObjectName = QStringLiteral("TreeView1");
    tree->ObjectType = otTreeView;
    tree->Block = CreateObjectBlock(otTreeView);
    // Filled so its nested lists hold entries; the name check in RecordsAndValuesAreWrittenByName
    // reads Nodes[1].Nodes[0].
    test::fillNonDefault(*tree->Block);
    last->appendChild(std::move(tree));
    addForm(p, QStringLiteral("Orders"), orders);

    // The second argument makes a web form; its root colour comes out as "#FFFFFF".
    TFormModel web = InitForm(QStringLiteral("Web form"), true);
    addForm(p, QStringLiteral("WebForm"), web);
}

// A parse error is recorded as a test failure with Qt's message; the caller still gets
// document.object(), which is empty when the text holds no object.
QJsonObject parsed(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// Steps through a path such as "forms[1].root.Align": a name step looks the key up in an object, a
// "[n]" step indexes an array. A missing key or index gives Undefined, and further steps stay
// Undefined, so a wrong path fails the comparison instead of crashing.
QJsonValue at(const QJsonValue& root, const QString& path) {
    static const QRegularExpression step(QStringLiteral("[^.\\[\\]]+|\\[(\\d+)\\]"));
    QJsonValue node = root;
    for (auto it = step.globalMatch(path); it.hasNext();) {
        const auto m = it.next();
        node = m.captured(1).isEmpty() ? node.toObject().value(m.captured(0))
                                       : node.toArray().at(m.captured(1).toInt());
    }
    return node;
}

// Each test gets a fresh temporary folder for project files, a sink that records messages for the
// final empty checks, and an empty project.
class ProjectJson : public ::testing::Test {
  protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    RecordingSink sink;
    TAutoRunProject project;
};

} // namespace

// The JSON from memory, the JSON from the saved file and the JSON after an import must all match,
// and the file saved after the import must equal the first one byte for byte.
TEST_F(ProjectJson, ProjectFileToJsonAndBackIsByteIdentical) {
    buildRichProject(project);
    QByteArray fromMemory;
    ASSERT_TRUE(ProjectToJson(project, QString(), fromMemory, sink));
    ASSERT_TRUE(SaveProjectToFile(project, file("a.qmkprj"), QString(), sink));
    const QByteArray original = fileBytes(file("a.qmkprj"));

    // Forms read from the file give the same JSON as their in-memory copies.
    ASSERT_TRUE(LoadProjectFile(project, file("a.qmkprj"), sink));
    QByteArray json;
    ASSERT_TRUE(ProjectToJson(project, file("a.qmkprj"), json, sink));
    EXPECT_EQ(json, fromMemory);

    QString error;
    // ProjectFromJson replaces the project's content with what the JSON holds, so the next save
    // writes only what the document brought back.
    ASSERT_TRUE(ProjectFromJson(project, json, error)) << error.toStdString();
    ASSERT_TRUE(SaveProjectToFile(project, file("b.qmkprj"), QString(), sink));
    // Comparing hex text makes a mismatch print as readable digits.
    EXPECT_EQ(test::hex(fileBytes(file("b.qmkprj"))), test::hex(original));

    ASSERT_TRUE(LoadProjectFile(project, file("b.qmkprj"), sink));
    QByteArray again;
    ASSERT_TRUE(ProjectToJson(project, file("b.qmkprj"), again, sink));
    // Reloading the new file and exporting again closes the loop: the third JSON must equal the
    // second.
    EXPECT_EQ(again, json);
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

TEST_F(ProjectJson, StoredValuesThatTheProgramNeverWritesSurviveTheModelAndJson) {
    // Roots that do not fill their form and an application type byte
    // without a name, as another program may store them.
    ResetProject(project, false, false, sink);
    project.ApplicationType = TApplicationType(2);
    // Align 0 and 3 with Left 7 and Width 30 give roots that do not fill their form; the JSON
    // names them alNone and alLeft.
    for (uint8_t align : {uint8_t(0), uint8_t(3)}) {
        TFormModel form = InitForm(QStringLiteral("Form%1").arg(align), false);
        form.Root->Align = align;
        form.Root->Left = 7;
        form.Root->Width = 30;
        addForm(project, QStringLiteral("Form%1").arg(align), form);
    }
    ASSERT_TRUE(SaveProjectToFile(project, file("a.qmkprj"), QString(), sink));
    const QByteArray original = fileBytes(file("a.qmkprj"));

    // Every form decoded into the model and encoded again.
    ASSERT_TRUE(LoadProjectFile(project, file("a.qmkprj"), sink));
    EXPECT_EQ(project.ApplicationType, 2);
    // Every form is decoded with ReadFormFromFile and stored again with StoreFormData, so the
    // saved bytes come from the model and not from the loaded records.
    for (const auto& record : project.Forms) {
        TFormModel form;
        ASSERT_TRUE(ReadFormFromFile(*record, file("a.qmkprj"), form, sink));
        EXPECT_NE(form.Root->Align, 5) << record->FormName.toStdString();
        ASSERT_TRUE(StoreFormData(*record, form, sink));
    }
    ASSERT_TRUE(SaveProjectToFile(project, file("model.qmkprj"), file("a.qmkprj"), sink));
    EXPECT_EQ(test::hex(fileBytes(file("model.qmkprj"))), test::hex(original));

    ASSERT_TRUE(LoadProjectFile(project, file("a.qmkprj"), sink));
    QByteArray json;
    ASSERT_TRUE(ProjectToJson(project, file("a.qmkprj"), json, sink));
    const QJsonObject root = parsed(json);
    // The unnamed type byte is written as the number 2.
    EXPECT_EQ(at(root, QStringLiteral("ApplicationType")), 2);
    EXPECT_EQ(at(root, QStringLiteral("forms[0].root.Align")), QStringLiteral("alNone"));
    EXPECT_EQ(at(root, QStringLiteral("forms[1].root.Align")), QStringLiteral("alLeft"));
    QString error;
    ASSERT_TRUE(ProjectFromJson(project, json, error)) << error.toStdString();
    ASSERT_TRUE(SaveProjectToFile(project, file("json.qmkprj"), QString(), sink));
    EXPECT_EQ(test::hex(fileBytes(file("json.qmkprj"))), test::hex(original));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

// Enumerations and set bits are written by name, bytes as base64, pictures as class and data,
// colours by name or in hex, and packed hints as objects; unnamed values fall back to numbers.
TEST_F(ProjectJson, RecordsAndValuesAreWrittenByName) {
    buildRichProject(project);
    QByteArray json;
    ASSERT_TRUE(ProjectToJson(project, QString(), json, sink));
    const QJsonObject root = parsed(json);
    const struct {
        const char* path;
        QJsonValue expected;
    } cases[] = {
        {"AppIconFileStream", QStringLiteral("AAABAGljb27/")},
        {"WebPort", qint64(4294967295)},
        {"SecurityType", QStringLiteral("stUser")},
        {"Reserved2", QStringLiteral("NaN:FFF8000000000000")},
        {"OnStartActions[0].Command", QStringLiteral("ctIfThenElse")},
        {"OnStartActions[0].Actions1[0].Param1", QStringLiteral("Orders")},
        {"OnStartActions[1].Command", 200},
        {"connections[1].DBConnectionType", QStringLiteral("dctString")},
        {"forms[1].FormName", QStringLiteral("Orders")},
        {"forms[1].BorderIcons", QJsonArray{QStringLiteral("biSystemMenu"), QStringLiteral("biMaximize"), 6}},
        {"forms[1].FormPosition", QStringLiteral("fpBottomLeftCorner")},
        {"forms[1].FormStyle", 9},
        {"forms[1].Icon", QJsonObject{{QStringLiteral("class"), QStringLiteral("TIcon")},
                                      {QStringLiteral("data"), QStringLiteral("AAABAAEA")}}},
        {"forms[1].StatusBarFont.Style",
         QJsonArray{QStringLiteral("fsBold"), QStringLiteral("fsUnderline"), 4}},
        {"forms[1].StatusPanels[1].Alignment", QStringLiteral("taCenter")},
        {"forms[1].MainMenu[0].Hint.Name", QStringLiteral("File1")},
        {"forms[1].MainMenu[0].Hint.Actions", QJsonArray()},
        {"forms[1].MainMenu[0].Items[0].Hint.Actions[0].Command", QStringLiteral("ctShowForm")},
        {"forms[1].MainMenu[0].Items[0].Hint.Actions[0].Actions1[0].Param1", QStringLiteral("shown")},
        {"forms[1].MainMenu[0].Items[1].Hint",
         QStringLiteral("Bad") + QChar(1) + QChar(5) + QChar(0xD800) + QChar(0)},
        {"forms[1].MainMenu[1].Hint", QStringLiteral("plain tip")},
        {"forms[1].root.ObjectType", QStringLiteral("otPanel")},
        {"forms[1].root.Align", QStringLiteral("alClient")},
        {"forms[1].root.properties.Color", QStringLiteral("clWindow")},
        {"forms[1].root.objects[0].OnMouseUpActions[0].Command", QStringLiteral("ctMediaPlayer")},
        {"forms[1].root.objects[0].PopupMenu[0].Hint.Name", QStringLiteral("Copy1")},
        {"forms[1].root.objects[0].properties.Color", QStringLiteral("clNone")},
        {"forms[1].root.objects[0].properties.Font.Color", QStringLiteral("0x02FF0000")},
        {"forms[1].root.objects[0].properties.PanelBack.Border", 200},
        {"forms[1].root.objects[0].properties.PanelBack.BackImageStyle", QStringLiteral("psStretch")},
        {"forms[1].root.objects[0].properties.PanelBack.GradientColor", QStringLiteral("0x80000019")},
        {"forms[1].root.objects[0].properties.PanelBack.HighlightColor", QStringLiteral("#123456")},
        {"forms[1].root.objects[0].objects[0].objects[0].ObjectName", QStringLiteral("Panel3")},
        {"forms[1].root.objects[1].objects[0].ObjectType", QStringLiteral("otTreeView")},
        {"forms[2].root.properties.Color", QStringLiteral("#FFFFFF")},
    };
    // Each path is read with at() and printed when its value differs.
    for (const auto& c : cases)
        EXPECT_EQ(at(root, QString::fromLatin1(c.path)), c.expected) << c.path;
    // Only the prefix of the generated item name is checked.
    EXPECT_TRUE(
        at(root, QStringLiteral("forms[1].root.objects[1].objects[0].properties.Nodes[1].Nodes[0].Item.Name"))
            .toString()
            .startsWith(QStringLiteral("Item")));
    // Values the file derives are not part of the JSON.
    for (const char* derived : {"Position", "Length", "WebFormCaption", "WebFormColor",
                                "WebFormObjectsPosition", "WebFormActionsPosition", "ObjectInfo"})
        EXPECT_FALSE(
            root.value(QStringLiteral("forms")).toArray().at(0).toObject().contains(QLatin1String(derived)))
            << derived;
}

// After an import the derived record fields are rebuilt: the web caption and colour come from the
// form, and the objects position lies after the actions position, both above zero.
TEST_F(ProjectJson, ImportRecomputesWhatTheFileDerives) {
    buildRichProject(project);
    QByteArray json;
    ASSERT_TRUE(ProjectToJson(project, QString(), json, sink));
    QString error;
    ASSERT_TRUE(ProjectFromJson(project, json, error)) << error.toStdString();
    const TFormData& orders = *project.Forms[1];
    ASSERT_TRUE(orders.FormInfoData);
    EXPECT_EQ(orders.WebFormCaption, QStringLiteral("Orders"));
    EXPECT_EQ(orders.WebFormColor, clWindow);
    EXPECT_GT(orders.WebFormActionsPosition, 0);
    EXPECT_GT(orders.WebFormObjectsPosition, orders.WebFormActionsPosition);
    // Five: Panel1, its child Panel2 and grandchild Panel3, then Panel4 and the tree view inside
    // it.
    EXPECT_EQ(countObjects(orders.ObjectInfo), 5);
    EXPECT_EQ(orders.ObjectInfo.Objects[0]->Objects[0]->ObjectName, QStringLiteral("Panel2"));
}

// With a project file path the forms are read from that file, so a path that does not exist fails
// the export with one message.
TEST_F(ProjectJson, FormThatCannotBeReadFailsTheExport) {
    buildRichProject(project);
    ASSERT_TRUE(SaveProjectToFile(project, file("a.qmkprj"), QString(), sink));
    ASSERT_TRUE(LoadProjectFile(project, file("a.qmkprj"), sink));
    QByteArray json;
    EXPECT_FALSE(ProjectToJson(project, file("missing.qmkprj"), json, sink));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages[0].endsWith(QStringLiteral("/102)."))) << sink.messages[0].toStdString();
}

namespace {

// A document with one edit applied at a path of the error-message syntax.
struct Edit {
    // Set puts value at the last step; Remove deletes the key there, and only object steps act on
    // it, since an array step always assigns value.
    enum { Set, Remove } op;
    QJsonValue value;
};

// QJson values are copies, so each level takes a copy of its node, changes the child on the path
// and returns the changed copy for its parent to store. For steps "a", "[2]", "b" the array under
// a gets element 2 replaced by a copy whose key b holds the edit.
QJsonValue edited(const QJsonValue& node, const QStringList& steps, qsizetype i, const Edit& edit) {
    const QString& step = steps[i];
    const bool last = i + 1 == steps.size();
    if (step.startsWith(u'[')) {
        QJsonArray array = node.toArray();
        // "[12]" loses its brackets and gives 12.
        const int n = step.mid(1, step.size() - 2).toInt();
        array[n] = last ? edit.value : edited(array[n], steps, i + 1, edit);
        return array;
    }
    QJsonObject object = node.toObject();
    if (!last)
        object.insert(step, edited(object.value(step), steps, i + 1, edit));
    else if (edit.op == Edit::Remove)
        object.remove(step);
    else
        object.insert(step, edit.value);
    return object;
}

// Unlike at(), the regular expression keeps the brackets in each index step, which edited() needs
// to tell array steps from keys; "a.b[2]" gives "a", "b" and "[2]".
QByteArray withEdit(const QByteArray& json, const QString& path, const Edit& edit) {
    static const QRegularExpression step(QStringLiteral("[^.\\[]+|\\[\\d+\\]"));
    QStringList steps;
    for (auto it = step.globalMatch(path); it.hasNext();)
        steps << it.next().captured(0);
    return QJsonDocument(edited(parsed(json), steps, 0, edit).toObject()).toJson(QJsonDocument::Compact);
}

// One form whose main menu item holds a packed action, a panel whose popup menu repeats that item,
// one connection and one start action; the refusal tests edit this document.
QByteArray smallProjectJson(TAutoRunProject& p) {
    StderrMessageSink messages;
    ResetProject(p, true, false, messages);
    p.OnStartActions = {action(ctMessage, QStringLiteral("hi"))};
    p.Connections = {{QStringLiteral("Main"), QString(), dctAccess, 15, false, false}};
    TFormModel form = InitForm(QStringLiteral("Form1"), false);
    TMenuItemData item;
    item.Caption = QStringLiteral("Go");
    item.Hint = packed(QStringLiteral("Go1"), {action(ctGoToForm, QStringLiteral("Form1"))});
    form.Settings.MainMenu = {item};
    auto child = panel(QStringLiteral("Panel1"), 0);
    child->PopupMenu = std::vector<TMenuItemData>{item};
    form.Root->appendChild(std::move(child));
    EXPECT_TRUE(StoreFormData(*p.Forms[0], form, messages));
    QByteArray json;
    EXPECT_TRUE(ProjectToJson(p, QString(), json, messages));
    return json;
}

// OnStartActions with `levels` actions each nested in the previous one's Actions1.
QByteArray nestedActionsJson(const QByteArray& json, int levels) {
    // The first start action is the seed; each loop pass wraps the chain built so far in Actions1
    // of a new copy, so levels 3 gives three actions with two Actions1 links.
    QJsonObject action = parsed(json).value(QStringLiteral("OnStartActions")).toArray().at(0).toObject();
    QJsonObject nested = action;
    for (int i = 1; i < levels; ++i) {
        QJsonObject outer = action;
        outer.insert(QStringLiteral("Actions1"), QJsonArray{nested});
        nested = outer;
    }
    return withEdit(json, QStringLiteral("OnStartActions"), {Edit::Set, QJsonArray{nested}});
}

} // namespace

// Each case edits one value of the small document, which must then be refused with exactly the
// path and reason listed; AppTitle is set before every attempt and must still read "Kept" after,
// so a refused document changes nothing.
TEST_F(ProjectJson, DocumentsOffTheSchemaAreRefusedWithThePathOfTheBadValue) {
    const QByteArray json = smallProjectJson(project);
    const QString panel1 = QStringLiteral("forms[0].root.objects[0]");
    const QString picture = panel1 + QStringLiteral(".properties.PanelBack.Picture");
    // Integers must be JSON numbers without a fraction and within the field's range, keys must be
    // known, the derived Position included, colours must be text, so 255 as a number is refused,
    // and a picture needs both a class and data.
    const struct {
        QString path;
        Edit edit;
        QString error;
    } cases[] = {
        {panel1 + ".properties.Font.Size",
         {Edit::Set, QStringLiteral("8")},
         panel1 + ".properties.Font.Size: expected an integer"},
        {panel1 + ".properties.Font.Size",
         {Edit::Set, 8.5},
         panel1 + ".properties.Font.Size: expected an integer"},
        {panel1 + ".Cursor",
         {Edit::Set, 40000},
         panel1 + ".Cursor: expected an integer from -32768 to 32767"},
        {"WebPort", {Edit::Set, -1}, "WebPort: expected an integer from 0 to 4294967295"},
        {"forms[0].FormName", {Edit::Remove, {}}, "forms[0].FormName: missing"},
        {panel1 + ".properties.PanelBack.Layout",
         {Edit::Remove, {}},
         panel1 + ".properties.PanelBack.Layout: missing"},
        {"forms[0].root.Extra", {Edit::Set, 1}, "forms[0].root.Extra: unknown key"},
        {panel1 + ".properties.PanelBack.Extra",
         {Edit::Set, 1},
         panel1 + ".properties.PanelBack.Extra: unknown key"},
        {"Position", {Edit::Set, 0}, "Position: unknown key"},
        {panel1 + ".ObjectType",
         {Edit::Set, QStringLiteral("otNoSuch")},
         panel1 + ".ObjectType: unknown kind \"otNoSuch\""},
        {panel1 + ".Align",
         {Edit::Set, QStringLiteral("alMiddle")},
         panel1 + ".Align: unknown name \"alMiddle\""},
        {panel1 + ".properties.PanelBack.Border",
         {Edit::Set, QStringLiteral("pbbWavy")},
         panel1 + ".properties.PanelBack.Border: unknown name \"pbbWavy\""},
        {panel1 + ".properties.PanelBack.Border",
         {Edit::Set, 256},
         panel1 + ".properties.PanelBack.Border: expected an integer from 0 to 255"},
        {panel1 + ".properties.Color",
         {Edit::Set, QStringLiteral("#12345")},
         panel1 + ".properties.Color: expected a colour"},
        {panel1 + ".properties.Color",
         {Edit::Set, QStringLiteral("#0x1234")},
         panel1 + ".properties.Color: expected a colour"},
        {panel1 + ".properties.Color",
         {Edit::Set, QStringLiteral("clNoSuch")},
         panel1 + ".properties.Color: expected a colour"},
        {panel1 + ".properties.Color", {Edit::Set, 255}, panel1 + ".properties.Color: expected a colour"},
        {picture + ".class",
         {Edit::Set, QStringLiteral("TFooImage")},
         picture + ".class: unknown picture class \"TFooImage\""},
        {picture + ".class",
         {Edit::Set, QStringLiteral("TBitmap")},
         picture + ".data: a picture of a class needs data"},
        {panel1 + ".PopupMenu[0].Glyph.data",
         {Edit::Set, QStringLiteral("AAAA")},
         panel1 + ".PopupMenu[0].Glyph.data: picture data without a class"},
        {"AppIconFileStream",
         {Edit::Set, QStringLiteral("not base64!")},
         "AppIconFileStream: expected base64 data"},
        {"OnStartActions[0].Command",
         {Edit::Set, QStringLiteral("ctNoSuch")},
         "OnStartActions[0].Command: unknown name \"ctNoSuch\""},
        {"OnStartActions[0].OptionBool", {Edit::Set, 1}, "OnStartActions[0].OptionBool: expected a boolean"},
        {"OnStartActions[0].Actions2",
         {Edit::Set, QJsonObject()},
         "OnStartActions[0].Actions2: expected an array"},
        {"forms[0].MainMenu[0].Hint",
         {Edit::Set, 5},
         "forms[0].MainMenu[0].Hint: expected a string or an object"},
        {"forms[0].MainMenu[0].Hint.Actions[0].Param2",
         {Edit::Set, QJsonValue::Null},
         "forms[0].MainMenu[0].Hint.Actions[0].Param2: expected a string"},
        {"forms[0].MainMenu[0].Hint.Name",
         {Edit::Set, QStringLiteral("a\u0001b")},
         "forms[0].MainMenu[0].Hint.Name: a packed name holds U+0001"},
        {"connections[0].DBConnectionType",
         {Edit::Set, QStringLiteral("dctOdbc")},
         "connections[0].DBConnectionType: unknown name \"dctOdbc\""},
        {"forms[0].root.objects", {Edit::Set, QJsonObject()}, "forms[0].root.objects: expected an array"},
        {panel1, {Edit::Set, QJsonArray()}, panel1 + ": expected an object"},
        {"forms[0].BorderIcons[0]",
         {Edit::Set, QStringLiteral("biClose")},
         "forms[0].BorderIcons[0]: unknown name \"biClose\""},
        {"forms[0].StatusBarFont.Style",
         {Edit::Set, QJsonArray{9}},
         "forms[0].StatusBarFont.Style[0]: expected an integer from 0 to 7"},
        {"Reserved2", {Edit::Set, QStringLiteral("Nan")}, "Reserved2: expected a number"},
        {"Reserved2", {Edit::Set, QStringLiteral("NaN:7FF0000000000000")}, "Reserved2: expected a number"},
    };
    // The same small document is edited afresh for each case, since withEdit works on a parsed
    // copy.
    for (const auto& c : cases) {
        project.AppTitle = QStringLiteral("Kept");
        QString error;
        EXPECT_FALSE(ProjectFromJson(project, withEdit(json, c.path, c.edit), error)) << c.path.toStdString();
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(project.AppTitle, QStringLiteral("Kept")) << "a refused document leaves the project alone";
    }
    // None of the refusals goes through the message sink; they are reported through error only.
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

// Errors without a path concern the document as a whole; an empty object fails on the missing
// SecurityType.
TEST_F(ProjectJson, DocumentsThatAreNoProjectAreRefused) {
    QString error;
    EXPECT_FALSE(ProjectFromJson(project, "{\"AppTitle\": ", error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("JSON syntax error at offset "))) << error.toStdString();
    EXPECT_FALSE(ProjectFromJson(project, "[1, 2]", error));
    EXPECT_EQ(error, QStringLiteral("expected an object"));
    EXPECT_FALSE(ProjectFromJson(project, "{}", error));
    EXPECT_EQ(error, QStringLiteral("SecurityType: missing"));
}

// kMaxDepth nested actions are accepted and survive a save and load; one more level is refused at
// the innermost action, whose path has kMaxDepth Actions1 steps after OnStartActions[0].
TEST_F(ProjectJson, NestingIsBoundLikeTheFileReaders) {
    const QByteArray json = smallProjectJson(project);
    QString error;
    ASSERT_TRUE(ProjectFromJson(project, nestedActionsJson(json, NestingGuard::kMaxDepth), error))
        << error.toStdString();
    // What is accepted here, the project file reader accepts too.
    ASSERT_TRUE(SaveProjectToFile(project, file("deep.qmkprj"), QString(), sink));
    EXPECT_TRUE(LoadProjectFile(project, file("deep.qmkprj"), sink));

    EXPECT_FALSE(ProjectFromJson(project, nestedActionsJson(json, NestingGuard::kMaxDepth + 1), error));
    QString path = QStringLiteral("OnStartActions[0]");
    for (int i = 0; i < NestingGuard::kMaxDepth; ++i)
        path += QStringLiteral(".Actions1[0]");
    EXPECT_EQ(error, path + QStringLiteral(": nested too deeply"));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

namespace {

// Uses every kind of field and every list shape a block can have.
struct RowBlock final : SubBlock {
    // Fields are visited Width then Title, but a JSON object lists its keys sorted, so Rows
    // entries read Title, Width.
    int32_t Width = 0;
    QString Title;
    int writeRoutine() const override { return 4087; }
    int readRoutine() const override { return 4088; }
    void fields(FieldVisitor& v) override {
        v.i32("Width", Width);
        v.string("Title", Title);
    }
};

// Has no visitor of its own; cellList's lambdas visit its fields.
struct Cell {
    int32_t Left = 0;
    QString Text;
};

// Names for the Shape values 0 and 1; a name outside the list such as "shStar" is refused.
const EnumNames kShapeNames{{"shRect", "shCircle"}};

// One field for each visitor method, plus lists of records, of bare strings, of named cells and of
// cells with an unnamed field.
struct EveryFieldBlock final : KindBlock<otSplitter> {
    int32_t I32 = 0;
    uint32_t U32 = 0;
    int16_t I16 = 0;
    uint8_t Byte = 0;
    uint8_t Shape = 0;
    bool Flag = false;
    TColor Color = clBtnFace;
    double Real = 0;
    double When = 0;
    QString Text;
    QStringList Lines;
    TFontData Font;
    TPicture Picture;
    TAuActions Actions;
    QByteArray Blob;
    RowBlock Row;
    TListViewItem Item;
    TMenuItemData Menu;
    std::vector<RowBlock> Rows;
    std::vector<TListViewItem> Items;
    QStringList Names;
    std::vector<Cell> Cells;
    std::vector<Cell> Mixed;

    void fields(FieldVisitor& v) override {
        v.i32("I32", I32);
        v.u32("U32", U32);
        v.i16("I16", I16);
        v.u8("Byte", Byte);
        v.u8("Shape", Shape, &kShapeNames);
        v.boolean("Flag", Flag);
        v.color("Color", Color);
        v.f64("Real", Real);
        v.dateTime("When", When);
        v.string("Text", Text);
        v.lines("Lines", Lines);
        v.font("Font", Font);
        v.picture("Picture", Picture);
        v.actions("Actions", Actions);
        v.bytes("Blob", Blob);
        v.sub("Row", Row);
        v.listItem("Item", Item);
        v.menuItem("Menu", Menu);
        v.records("Rows", Rows);
        v.records("Items", Items);
        // A null name writes the element as a bare value, so Names is a JSON array of strings.
        cellList(v, "Names", Names, [](FieldVisitor& e, QString& name) { e.string(nullptr, name); });
        cellList(v, "Cells", Cells, [](FieldVisitor& e, Cell& c) {
            e.i32("Left", c.Left);
            e.string("Text", c.Text);
        });
        // An unnamed field among named ones gets the key "#0" here, as the keys check shows.
        cellList(v, "Mixed", Mixed, [](FieldVisitor& e, Cell& c) {
            e.i32(nullptr, c.Left);
            e.string("Text", c.Text);
        });
    }

    // count starts at the current size; the resize callback sizes the vector before the element
    // callback visits each index with the per-element lambda.
    template <class T, class F> static void cellList(FieldVisitor& v, const char* name, T& items, F each) {
        int32_t count = int32_t(items.size());
        v.list(
            name, count, 4, [&](int n) { items.resize(n); },
            [&](FieldVisitor& e, int i) { each(e, items[i]); });
    }
};

// Writes the object as text and parses it back, so checks see only what survives JSON text.
QJsonObject throughText(const QJsonObject& object) {
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
}

} // namespace

TEST_F(ProjectJson, BlockFieldListsRoundTripThroughJsonText) {
    EveryFieldBlock block;
    test::fillNonDefault(block);
    // Set after the fill: negative zero and infinity, which the JSON writes as the strings "-0"
    // and "Infinity".
    block.Real = -0.0;
    block.When = std::numeric_limits<double>::infinity();
    block.Menu.Hint = packed(QStringLiteral("M"), {action(ctBrowse, QStringLiteral("x"))});
    const QJsonObject json = throughText(ObjectBlockToJson(block));

    EXPECT_EQ(json.value(QStringLiteral("Names")).toArray().at(0), QJsonValue(block.Names[0]));
    EXPECT_EQ(json.value(QStringLiteral("Cells")).toArray().at(1).toObject().keys(),
              (QStringList{QStringLiteral("Left"), QStringLiteral("Text")}));
    EXPECT_EQ(json.value(QStringLiteral("Mixed")).toArray().at(0).toObject().keys(),
              (QStringList{QStringLiteral("#0"), QStringLiteral("Text")}));
    EXPECT_EQ(json.value(QStringLiteral("Rows")).toArray().at(0).toObject().keys(),
              (QStringList{QStringLiteral("Title"), QStringLiteral("Width")}));
    EXPECT_EQ(json.value(QStringLiteral("Real")), QJsonValue(QStringLiteral("-0")));
    EXPECT_EQ(json.value(QStringLiteral("When")), QJsonValue(QStringLiteral("Infinity")));

    EveryFieldBlock back;
    QString error;
    ASSERT_TRUE(ObjectBlockFromJson(json, back, error)) << error.toStdString();
    // Equal block bytes after the trip show every field came back; signbit then checks the sign of
    // zero directly, since -0.0 equals 0.0.
    EXPECT_EQ(test::hex(test::blockBytes(back)), test::hex(test::blockBytes(block)));
    EXPECT_TRUE(std::signbit(back.Real));

    const struct {
        const char* path;
        QJsonValue value;
        const char* error;
    } cases[] = {
        {"Rows[1].Width", QStringLiteral("1"), "Rows[1].Width: expected an integer"},
        {"Names[0]", 3, "Names[0]: expected a string"},
        {"Mixed[0]", 5, "Mixed[0]: expected an object"},
        {"Lines[0]", QStringLiteral("a\r\nb"), "Lines[0]: a line holds a line break"},
        {"Item.ListViewItems[0].Selected", QJsonValue::Null,
         "Item.ListViewItems[0].Selected: expected a boolean"},
        {"Shape", QStringLiteral("shStar"), "Shape: unknown name \"shStar\""},
    };
    for (const auto& c : cases) {
        // Each case starts from the good JSON text and a fresh target, so only the one edited
        // value is wrong.
        const QByteArray text = QJsonDocument(json).toJson();
        const QJsonObject bad = parsed(withEdit(text, QString::fromLatin1(c.path), {Edit::Set, c.value}));
        EveryFieldBlock target;
        EXPECT_FALSE(ObjectBlockFromJson(bad, target, error)) << c.path;
        EXPECT_EQ(error, QString::fromLatin1(c.error));
    }
}

// Colours with a name are written by name, plain RGB as "#" and six hex digits with the low byte
// first, and all others as "0x" and eight digits; each text must also read back to the same value.
TEST(JsonValues, ColoursAndDoublesSurviveJsonText) {
    const struct {
        TColor color;
        const char* text;
    } colours[] = {
        {0x00563412, "#123456"},
        {clBlack, "#000000"},
        {clBtnFace, "clBtnFace"},
        {clNone, "clNone"},
        {clInfoBk, "clInfoBk"},
        {systemColor(30), "clMenuBar"},
        {systemColor(31), "0x8000001F"},
        {0x01000000, "0x01000000"},
        {int32_t(0xFFFFFFFF), "0xFFFFFFFF"},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(json::colorJson(c.color), QJsonValue(QString::fromLatin1(c.text)));
        EXPECT_EQ(json::colorFrom(QString::fromLatin1(c.text), QString()), c.color) << c.text;
    }
    // Lower-case hex is accepted: "#abcdef" gives 0x00EFCDAB.
    EXPECT_EQ(json::colorFrom(QStringLiteral("#abcdef"), QString()), 0x00EFCDAB);

    // Includes negative zero, the smallest subnormal, the largest finite value, infinity, two NaNs
    // with different bits, and a value above 2 to the 53rd.
    const double doubles[] = {0.1,
                              -0.0,
                              1.0 / 3,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::bit_cast<double>(uint64_t(0xFFF8000000000001ULL)),
                              45000.75,
                              9007199254740993.0};
    for (double d : doubles) {
        const QJsonObject text = throughText(QJsonObject{{QStringLiteral("v"), json::doubleJson(d)}});
        const double back = json::doubleFrom(text.value(QStringLiteral("v")), QString());
        // Bits are compared because NaN never equals itself and -0.0 equals 0.0 under ==.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d)) << d;
    }
}
