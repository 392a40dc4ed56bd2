// The action editor: a nested list built through the dialog down to its
// stored bytes, every command's panel writing the fields it names, what each
// kind of project is offered, the table's insert, delete, move and command
// change, copy and paste through the private clipboard type, the
// inspector's action rows (objects, form, project, menu items) and the
// window's lists as undo steps, and renames of objects and forms that carry
// into the actions that name them.
#include "designer/ActionEditor.h"
#include "data/engine/LiveDataSet.h"
#include "designer/ActionClipboard.h"
#include "designer/DesignerFixture.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyInspector.h"
#include "designer/editors/MenuEditorDialog.h"
#include "model/FormStream.h"
#include "model/ObjectRecord.h"
#include "model/ProjectFile.h"
#include "model/Stream.h"
#include "model/StreamPrimitives.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The stored form of actions, written out by hand: an Int32 count, then per
// action its version 0, the command byte, four strings (Int32 length, UTF-16
// code units), the flag byte, OptionInt and the two nested lists.
class Bytes {
  public:
    // Writes four little-endian bytes, as the stored form expects for counts, versions and
    // OptionInt.
    Bytes& i32(int32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    // Keeps only the low eight bits of `v`. This is enough for the command and flag bytes.
    Bytes& byte(int v) {
        m_data.append(char(v));
        return *this;
    }
    // The length is the number of UTF-16 code units, not bytes, and no terminator follows. For
    // example, "yes" is the length 3 followed by six bytes.
    Bytes& str(const QString& s) {
        i32(int32_t(s.size()));
        for (QChar c : s) {
            char b[2];
            qToLittleEndian(c.unicode(), b);
            m_data.append(b, 2);
        }
        return *this;
    }
    // An action up to its flag and option; its lists follow.
    Bytes& action(int command, const QString& p1, const QString& p2, const QString& p3, const QString& p4,
                  bool flag, int32_t option) {
        // The version 0 comes first. The caller must follow with the two nested lists, each
        // written as a count and then its actions.
        return i32(0).byte(command).str(p1).str(p2).str(p3).str(p4).byte(flag ? 1 : 0).i32(option);
    }
    QByteArray data() const { return m_data; }

  private:
    QByteArray m_data;
};

// Adds a connection named "Conn1" to the project, so lists of connections have an entry to offer.
class ActionEditorTest : public DesignerFixture {
  protected:
    void SetUp() override {
        DesignerFixture::SetUp();
        TDBConnectionData connection;
        connection.DBConnectionName = QStringLiteral("Conn1");
        window->project().Connections.push_back(connection);
    }
    // ActionNames is built from the current root and project. Tests build it again after changing
    // the project type so that the new type is seen.
    ActionNames names() { return ActionNames(&root(), window->project(), sink); }
    // Picks the entry as the user does in a closed drop-down.
    static void pick(QComboBox* box, const QString& text) {
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }
    // Only an editable box accepts typed text. A fixed list must be set through `pick`.
    static void type(QComboBox* box, const QString& text) {
        ASSERT_TRUE(box->isEditable());
        box->setEditText(text);
    }
    // The view is flat: nested lists appear as further top-level rows, and their depth shows only
    // in the text indentation.
    static QStringList column(const ActionEditor& editor, int c) {
        QStringList texts;
        for (int row = 0; row < editor.view()->topLevelItemCount(); ++row)
            texts << editor.view()->topLevelItem(row)->text(c);
        return texts;
    }
    // Writes through the same WriteActionList that saving uses, with messages silenced, so the
    // result can be compared with the hand-built bytes.
    static QByteArray stored(const TAuActions& list) {
        QuietMessageSink quiet;
        StreamWriter s(quiet);
        EXPECT_TRUE(WriteActionList(s, list));
        return s.takeData();
    }
};

} // namespace

TEST_F(ActionEditorTest, BuildsNestedListsThroughTheDialogDownToTheStoredBytes) {
    ASSERT_NE(add(otEdit, {20, 20}), nullptr);
    ASSERT_NE(add(otSimpleText, {20, 80}), nullptr);
    const ActionNames n = names();
    // The editor starts empty and is not a project list, so the desktop commands are offered.
    ActionEditor editor({}, false, n, sink, QStringLiteral("Actions (OnClick)"));
    EXPECT_EQ(editor.windowTitle(), "Actions (OnClick)");
    EXPECT_FALSE(editor.changed());

    // With nothing selected, Add appends at the top level. The new action is a SetPropertyValue
    // until another command is picked.
    editor.addAction();
    // IfThenElse brings its Then and Else header rows with it.
    pick(editor.commandBox(), "IfThenElse");
    pick(editor.paramBox(1), "Edit1");
    type(editor.paramBox(2), "[Text]");
    pick(editor.paramBox(3), "[Constant String]");
    type(editor.paramBox(4), "yes");
    // This comparison is stored as OptionInt 5, as the expected bytes below show.
    pick(editor.paramBox(5), "Target <> Source");

    editor.selectRow(1); // "Then Actions": the new action opens the Then list
    editor.addAction();
    // The new action goes right after the Then header, as the first of the Then list.
    EXPECT_EQ(editor.selectedRow(), 2);
    pick(editor.commandBox(), "Loop");
    pick(editor.paramBox(1), "Label1");
    // The rows are now: If, Then, Loop, Loop Actions, Else. Row 3 is the Loop's header.
    editor.selectRow(3); // "Loop Actions"
    // The Loop's body keeps the default SetPropertyValue, so only its fields are set.
    editor.addAction();
    pick(editor.paramBox(1), "Label1");
    type(editor.paramBox(2), "[VariableInteger]");
    pick(editor.paramBox(3), "[Constant Integer]");
    type(editor.paramBox(4), "1");

    // After the body was added, the rows are: If, Then, Loop, Loop Actions, SetPropertyValue,
    // Else. Row 5 is the Else header.
    editor.selectRow(5); // "Else Actions"
    editor.addAction();
    pick(editor.commandBox(), "ShowMessage");
    type(editor.paramBox(2), "no");
    // QUESTION[YES,NO] adds a Yes and a No button list under the message, stored as OptionInt 3.
    pick(editor.paramBox(3), "QUESTION[YES,NO]");
    editor.selectRow(7); // "Yes Button Actions"
    editor.addAction();
    pick(editor.commandBox(), "Exit");

    editor.selectRow(0); // after the If's whole subtree, at the top level
    editor.addAction();
    // The If's subtree fills rows 0 to 9, so the action added after it lands on row 10.
    EXPECT_EQ(editor.selectedRow(), 10);
    pick(editor.commandBox(), "CloseForm");
    EXPECT_TRUE(editor.changed());

    EXPECT_EQ(
        column(editor, 0),
        QStringList({"IfThenElse", "Then Actions", "Loop", "Loop Actions", "SetPropertyValue", "Else Actions",
                     "ShowMessage", "Yes Button Actions", "Exit", "No Button Actions", "CloseForm"}));
    // Each nesting level indents the settings text by two more spaces. The header rows show their
    // own captions.
    EXPECT_EQ(column(editor, 1),
              QStringList({"If Edit1.[Text] <> [Constant String].yes", "  Then", "  Loop Count Label1",
                           "    Loop", "    Label1.[VariableInteger] = [Constant Integer].1", "  Else",
                           "  ShowMessage([Constant String].no, QUESTION[YES,NO])", "    Yes Button",
                           "    [Application].Exit", "    No Button", "[Form].Close"}));

    Bytes expected;
    expected.i32(2);
    // For IfThenElse, Param2 holds the source object and Param3 the target field, so the stored
    // order differs from the order of the panel rows.
    expected.action(16, "Edit1", "[Constant String]", "[Text]", "yes", false, 5).i32(1);
    {
        expected.action(17, "Label1", "", "", "", false, 1).i32(1);
        // The Loop's body action has two empty lists. The count after it closes the Loop's second
        // list.
        expected.action(15, "Label1", "[Constant Integer]", "[VariableInteger]", "1", false, 1).i32(0).i32(0);
        expected.i32(0);
    }
    // The If's Else list holds one action: the message, with one action in its Yes list and none
    // in its No list.
    expected.i32(1);
    {
        expected.action(13, "[Constant String]", "", "no", "", false, 3).i32(1);
        expected.action(10, "", "", "", "", false, 1).i32(0).i32(0);
        expected.i32(0);
    }
    expected.action(9, "", "", "", "", false, 1).i32(0).i32(0);
    // Hex strings make a failing comparison show where the bytes part.
    EXPECT_EQ(hex(stored(editor.list())), hex(expected.data()));

    // Through DoEditActions the caller's list is replaced only on OK with changes.
    TAuActions list;
    // A zero-delay timer fires once exec() is running, when the editor is the active modal widget.
    // Rejecting after an edit must leave the caller's list untouched.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->addAction();
        dialog->reject();
    });
    EXPECT_FALSE(DoEditActions(list, false, QStringLiteral("Actions (OnClick)"), n, sink, nullptr));
    EXPECT_TRUE(list.empty());
    // Accepting after an edit makes DoEditActions return true and replace the list with the single
    // new default action.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->addAction();
        dialog->accept();
    });
    EXPECT_TRUE(DoEditActions(list, false, QStringLiteral("Actions (OnClick)"), n, sink, nullptr));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Command, ctSetPropertyValue);
}

TEST_F(ActionEditorTest, TableMovesDeletesAndChangesCommandsWithinTheirOwnList) {
    TAuAction ifThen = commandDefaults(ctIfThenElse);
    ifThen.Actions1 = {commandDefaults(ctExit), commandDefaults(ctCloseForm)};
    ifThen.Actions2 = {commandDefaults(ctLoop)};
    ifThen.Actions2[0].Actions1 = {commandDefaults(ctExit)};
    // An ActionTable is the flat row model behind the editor. The false argument makes it a
    // non-project table.
    ActionTable table(false);
    table.append({commandDefaults(ctShowForm), ifThen});
    // ShowForm, If, Then, Exit, CloseForm, Else, Loop, Loop Actions, Exit
    ASSERT_EQ(table.size(), 9);
    // subtreeEnd gives the row just past a subtree. The If covers rows 1 to 8, and the Loop nested
    // in Else covers rows 6 to 8, so both end at 9.
    EXPECT_EQ(table.subtreeEnd(1), 9);
    EXPECT_EQ(table.subtreeEnd(6), 9);
    // Rebuilding the nested list from the rows gives back exactly the list that was appended.
    EXPECT_EQ(table.list(), (TAuActions{commandDefaults(ctShowForm), ifThen}));

    // Up and down stay inside the nested list; a header is a wall.
    EXPECT_EQ(table.moveUp(3), -1);
    EXPECT_EQ(table.moveDown(4), -1);
    EXPECT_EQ(table.moveDown(3), 4);
    EXPECT_EQ(table.list()[1].Actions1[0].Command, ctCloseForm);
    // A whole subtree moves past another.
    EXPECT_EQ(table.moveUp(1), 0);
    EXPECT_EQ(table.list()[0].Command, ctIfThenElse);
    EXPECT_EQ(table.moveDown(0), 1);
    EXPECT_EQ(table.list()[1].Command, ctIfThenElse);

    // Adding with a Then action selected puts the new one after it, in the Then list.
    const int added = table.insert(3, newAction(false));
    EXPECT_EQ(added, 4);
    ASSERT_EQ(table.list()[1].Actions1.size(), 3u);
    EXPECT_EQ(table.list()[1].Actions1[1].Command, ctSetPropertyValue);

    EXPECT_FALSE(table.remove(2)); // a header
    // The rows are now ShowForm, If, Then, CloseForm, new, Exit, Else, Loop, Loop Actions, Exit.
    // Removing row 7 takes the Loop and its body, which leaves Else empty.
    ASSERT_TRUE(table.remove(7));  // the Loop with its body
    EXPECT_TRUE(table.list()[1].Actions2.empty());

    // Another command drops the nested rows of the old one.
    table.setCommand(1, ctSetPropertyValue);
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.list(), (TAuActions{commandDefaults(ctShowForm), commandDefaults(ctSetPropertyValue)}));
}

TEST_F(ActionEditorTest, NewActionsAndCommandChangesStartFromTheCommandsDefaults) {
    const TAuAction plain = newAction(false);
    EXPECT_EQ(plain.Command, ctSetPropertyValue);
    EXPECT_EQ(plain.OptionInt, 1);
    // An action added to a project list starts as ShowFormModal, the first of the two commands a
    // project offers.
    EXPECT_EQ(newAction(true).Command, ctShowFormModal);
    // These commands default OptionInt to 0. Other defaults are 1, as the Loop and new actions
    // show.
    for (TCommandType zero :
         {ctDatabase, ctDataSet, ctIfThenElse, ctSlideShow, ctMediaPlayer, ctFileAndDir, ctArithmetic})
        EXPECT_EQ(commandDefaults(zero).OptionInt, 0) << int(zero);
    for (TCommandType flagged : {ctDataSetLocate, ctDialog, ctGoToForm})
        EXPECT_TRUE(commandDefaults(flagged).OptionBool) << int(flagged);
    EXPECT_EQ(commandDefaults(ctLoop).OptionInt, 1);
    EXPECT_EQ(commandDefaults(ctMessage).Param1, "[Constant String]");
    EXPECT_EQ(commandDefaults(ctShellExecute).Param4, "open");
}

// Each command's panel: its rows' captions in order, the field each row
// writes, and its check box. Rows are filled as a user would: a word row
// takes its second word (a variable command's row 1 takes the operation
// given), an editable row a typed text, a pick list its last entry.
struct PanelCase {
    TCommandType command;
    std::vector<const char*> captions;
    const char* fields; // per row: '1'..'4' Param1..Param4, 'I' OptionInt
    int second = 1;     // the OptionInt of a word row's second word, or the operation
    const char* check = nullptr;
};

// One entry for each command type. The count is checked against kCommandTypeCount before use.
const PanelCase kPanels[] = {
    {ctDatabase, {"Database:", "Action:"}, "1I"},
    {ctDataSet, {"DataSet:", "Action:"}, "1I"},
    {ctDataSetLocate,
     {"DataSet Object:", "Key Field:", "Key Value Object:", "Key Value:"},
     "1324",
     1,
     "Partial Key"},
    {ctExecuteSQL, {"DBQuery:"}, "1"},
    {ctDBGridNextPage, {"DBGrid:"}, "1"},
    {ctDBGridPriorPage, {"DBGrid:"}, "1"},
    {ctPreviewPreport, {"Report:"}, "1"},
    {ctPrintReport, {"Report:", "Output:"}, "1I", 0},
    {ctPrinterSetup, {"Report:"}, "1"},
    {ctCloseForm, {}, ""},
    {ctExit, {}, ""},
    {ctShowForm, {"Form Name:"}, "1"},
    {ctShowFormModal, {"Form Name:"}, "1"},
    {ctMessage, {"Message Object:", "Message String:", "Icon and Buttons:"}, "13I"},
    {ctShellExecute,
     {"File Object:", "File Name String:", "Parameters:", "Operation:", "ShowCmd:"},
     "1324I",
     3},
    {ctSetPropertyValue,
     {"Target Object:", "Target Property(Field):", "Source Object:", "Source Property(Field):"},
     "1324"},
    {ctIfThenElse,
     {"Target Object:", "Target Property(Field):", "Source Object:", "Source Property(Field):", "If:"},
     "1324I"},
    {ctLoop, {"Counter(VariableInteger):"}, "1"},
    {ctLoadFromFile, {"Object:", "Property(Field):", "File Variable(Label):", "File Name:"}, "1324"},
    {ctSaveToFile, {"Object:", "Property(Field):", "File Variable(Label):", "File Name:"}, "1324"},
    {ctDialog,
     {"Dialog Type:", "File Filter:", "Variable Object (Label):"},
     "132",
     1,
     "VariableBoolean return result state (OK or Cancel)"},
    {ctDoCustomActions, {"CustomActions Object:", "Label:"}, "13"},
    {ctSetFocus, {"Object:"}, "1"},
    {ctOpenRunFile,
     {"File Name:", "Parameter:", "Default Directory:"},
     "123",
     1,
     "Wait for the process to finish executing"},
    {ctVisitWebsite, {"Website URL:"}, "1"},
    {ctSendEmail, {"Email Address:"}, "1"},
    {ctPrintDocument, {"File Name:"}, "1"},
    {ctBrowse, {"Folder Name:"}, "1"},
    {ctPlaySound, {"File Name:"}, "1", 1, "Loop"},
    {ctStopSound, {}, ""},
    {ctPlayBackMusic, {"File Name:"}, "1", 1, "Loop"},
    {ctStopBackMusic, {}, ""},
    {ctSlideShow, {"SlideShow Object:", "Action:"}, "1I"},
    {ctMediaPlayer, {"MediaPlayer Object:", "Action:"}, "1I"},
    {ctLoadChildObjects, {"File Name:", "Parent Object:"}, "12"},
    {ctGoToForm, {"Form Name:"}, "1", 1, "Keep form size and menu bar"},
    {ctFileAndDir, {"Action:", "File Name:", "Section:", "Ident:", "Value:"}, "I1234", 9},
    {ctString, {"Action:", "String:", "OldPattern:", "NewPattern:"}, "I123", 6},
    {ctColor, {"Action:", "Variable Object:"}, "I1", 3},
    {ctDateTime, {"Action:", "Variable Object:"}, "I1", 1},
    {ctRegistry, {"Action:", "Key and Result:", "Value Name:"}, "I12", 16},
    {ctShell,
     {"Action:", "Operation and ShowCmd:", "File:", "Parameters:", "Directory and Result:"},
     "I1234",
     0},
    {ctApplication, {"Action:"}, "I", 4},
    {ctArithmetic, {"Action:", "Variable Object X:", "Variable Object Y:", "Variable Object Z:"}, "I123", 16},
};

TEST_F(ActionEditorTest, EveryCommandsPanelWritesItsRowsToTheirFields) {
    // One object of each kind the pick lists name.
    const TObjectType kinds[] = {otEdit,   otSimpleText, otPanel,     otDBQuery,
                                 otDBGrid, otReport,     otSlideShow, otMediaPlayer};
    int x = 10;
    for (TObjectType kind : kinds) {
        ASSERT_NE(add(kind, {x, 10}), nullptr) << int(kind);
        x += 60;
    }
    const ActionNames n = names();
    // The table must cover every command, so a newly added command fails here until it has a case.
    ASSERT_EQ(std::size(kPanels), size_t(kCommandTypeCount));
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(commandName(c.command).toStdString());
        ActionEditor editor({commandDefaults(c.command)}, false, n, sink,
                            QStringLiteral("Actions (OnClick)"));
        editor.selectRow(0);
        EXPECT_EQ(editor.commandBox()->currentText(), commandName(c.command));
        // Maps a field letter to the action's current value. Any letter other than 1 to 4 reads
        // OptionInt as a decimal number.
        const auto field = [&](char f) -> QString {
            const TAuAction& a = *editor.table().action(0);
            switch (f) {
            case '1':
                return a.Param1;
            case '2':
                return a.Param2;
            case '3':
                return a.Param3;
            case '4':
                return a.Param4;
            default:
                return QString::number(a.OptionInt);
            }
        };
        for (size_t i = 0; i < c.captions.size(); ++i) {
            const int row = int(i) + 1;
            QComboBox* box = editor.paramBox(row);
            const char f = c.fields[i];
            if (f == 'I') {
                // An "Action:" first row picks the entry at `second`. Any other option row picks
                // entry 1. Both must store `second`: a ctString row 1 at entry 6 stores 6, and the
                // print Output row at entry 1 stores 0.
                const int index = row == 1 && c.captions[0] == std::string("Action:") ? c.second : 1;
                ASSERT_GT(box->count(), index) << row;
                box->setCurrentIndex(index);
                EXPECT_EQ(field(f), QString::number(c.second)) << row;
            } else if (box->isEditable()) {
                box->setEditText(QStringLiteral("v%1").arg(row));
                EXPECT_EQ(field(f), QStringLiteral("v%1").arg(row)) << row;
            } else {
                ASSERT_GT(box->count(), 0) << row;
                box->setCurrentIndex(box->count() - 1);
                EXPECT_EQ(field(f), box->itemText(box->count() - 1)) << row;
            }
            // The captions follow the operation chosen in row 1.
            EXPECT_EQ(editor.paramLabel(row)->text(), QLatin1String(c.captions[i])) << row;
        }
        // Rows past the command's captions show the dash placeholder and are disabled, up to the
        // fifth row.
        for (size_t row = c.captions.size() + 1; row <= 5; ++row) {
            EXPECT_EQ(editor.paramLabel(int(row))->text(), "-- -- -- --") << row;
            EXPECT_FALSE(editor.paramBox(int(row))->isEnabled()) << row;
        }
        // The check box is visible only for commands whose case names its caption. Toggling it
        // must flip OptionBool.
        EXPECT_EQ(!editor.checkBox()->isHidden(), c.check != nullptr);
        if (c.check) {
            EXPECT_EQ(editor.checkBox()->text(), c.check);
            const bool was = editor.table().action(0)->OptionBool;
            editor.checkBox()->setChecked(!was);
            EXPECT_EQ(editor.table().action(0)->OptionBool, !was);
        }
        // Every edit above marks the editor changed. Only commands with no rows and no check box
        // may stay unchanged.
        EXPECT_TRUE(editor.changed() || (c.captions.empty() && !c.check));
    }
}

TEST_F(ActionEditorTest, ListsOfferTheFormsObjectsAndTheEnginesNames) {
    TAuObject* panel = add(otPanel, {10, 10});
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(add(otSimpleText, {300, 200}), nullptr);
    const ActionNames n = names();
    // Param1 is the target object and Param2 the source object, so the source property row lists
    // the names of "[Global]".
    TAuAction set = commandDefaults(ctSetPropertyValue);
    set.Param1 = QStringLiteral("Label1");
    set.Param2 = QStringLiteral("[Global]");
    ActionEditor editor({set}, false, n, sink, QString());
    editor.selectRow(0);
    const QStringList targets = editor.rowChoices(1);
    // The target list names the form's objects and ends with the two form references.
    EXPECT_EQ(targets.mid(targets.size() - 2), QStringList({"[ParentForm]", "[MainForm]"}));
    EXPECT_TRUE(targets.contains("Panel1"));
    // The source object list ends with the constant forms, then "[Global]" and the two form
    // references.
    EXPECT_EQ(editor.rowChoices(3).mid(editor.rowChoices(3).indexOf("[Constant]")),
              QStringList({"[Constant]", "[Constant String]", "[Constant Integer]", "[Constant Float]",
                           "[Constant Boolean]", "[Constant String + ]", "[Constant Integer + ]",
                           "[Constant Integer - ]", "[Constant Integer * ]", "[Constant Integer / ]",
                           "[Constant Float + ]", "[Constant Float - ]", "[Constant Float * ]",
                           "[Constant Float / ]", "[Global]", "[ParentForm]", "[MainForm]"}));
    // A variable's writable names for the target; its conversions only as a source.
    const QStringList writable = editor.rowChoices(2);
    EXPECT_TRUE(writable.contains("[VariableInteger]"));
    EXPECT_TRUE(writable.contains("[Caption]"));
    EXPECT_FALSE(writable.contains("[VariableStringToInteger]"));
    // The fourth row lists the source properties of the "[Global]" chosen as the source object.
    EXPECT_EQ(editor.rowChoices(4).first(), "[DateTime Now]");
    EXPECT_TRUE(editor.rowChoices(4).contains("[User Name]"));

    // A web project reads only the time and a random number through "[Global]".
    window->project().ApplicationType = atWebStandAlone;
    // The names are built again after the project type changes, because ActionNames reads the
    // project when it is built.
    const ActionNames web = names();
    EXPECT_EQ(web.properties(ParamList::SourceProperties, "[Global]"),
              QStringList({"[DateTime Now]", "[Random]"}));
    EXPECT_EQ(web.properties(ParamList::CompareProperties, "[Constant]"),
              QStringList({"False", "True", "Null"}));
}

TEST_F(ActionEditorTest, EachContextOffersItsCommandsAndAWebMessageHasNoButtonsLists) {
    // Turns the commands a context offers into their display names, in offered order.
    const auto offered = [](ActionContext context) {
        QStringList words;
        for (TCommandType c : offeredCommands(context))
            words << commandName(c);
        return words;
    };
    EXPECT_EQ(offered(ActionContext::Project), QStringList({"ShowFormModal", "ShowForm"}));
    EXPECT_EQ(offered(ActionContext::Desktop), QStringList({"SetPropertyValue",
                                                            "IfThenElse",
                                                            "Loop",
                                                            "DoCustomActions",
                                                            "SetFocus",
                                                            "LoadFromFile",
                                                            "SaveToFile",
                                                            "Dialog",
                                                            "ShowMessage",
                                                            "ShellExecute",
                                                            "Exit",
                                                            "DataSet",
                                                            "ExecuteSQL",
                                                            "DataSetLocate",
                                                            "Database",
                                                            "PreviewReport",
                                                            "PrintReport (or ExportReport)",
                                                            "PrinterSetup",
                                                            "ShowFormModal",
                                                            "ShowForm",
                                                            "GotoForm",
                                                            "CloseForm"}));
    EXPECT_EQ(offered(ActionContext::Web),
              QStringList({"SetPropertyValue", "IfThenElse", "Loop", "DoCustomActions", "SetFocus",
                           "ShowMessage", "Exit", "DataSet", "ExecuteSQL", "DataSetLocate", "DBGridNextPage",
                           "DBGridPriorPage", "ShowFormModal", "CloseForm", "VisitWebsite"}));

    const ActionNames desktop = names();
    // A project editor offers only its two commands and starts a new action as ShowFormModal.
    ActionEditor project({}, true, desktop, sink, QString());
    project.addAction();
    EXPECT_EQ(project.commandBox()->currentText(), "ShowFormModal");
    EXPECT_EQ(project.commandBox()->count(), 2);

    window->project().ApplicationType = atWebStandAlone;
    const ActionNames web = names();
    ActionEditor editor({}, false, web, sink, QString());
    editor.addAction();
    // The web list has the 15 commands shown above.
    EXPECT_EQ(editor.commandBox()->count(), 15);
    pick(editor.commandBox(), "ShowMessage");
    // In the web editor, ShowMessage adds no button list rows, and its third row stays empty.
    EXPECT_EQ(editor.table().size(), 1);
    EXPECT_EQ(editor.paramLabel(3)->text(), "-- -- -- --");
    // A message's lists that the web editor does not show stay in the action.
    TAuAction message = commandDefaults(ctMessage);
    message.Actions1 = {commandDefaults(ctExit)};
    // A message loaded with an action in its first list shows no row for it, yet `list()` still
    // returns the action with that list.
    ActionEditor kept({message}, false, web, sink, QString());
    EXPECT_EQ(kept.table().size(), 1);
    EXPECT_EQ(kept.list(), TAuActions{message});
}

TEST_F(ActionEditorTest, PanelRowsFollowTheirStoredValuesAndRow1) {
    const ActionNames n = names();
    TAuAction print = commandDefaults(ctPrintReport);
    TAuAction custom = commandDefaults(ctDoCustomActions);
    custom.Param1 = QStringLiteral("[MainForm]");
    TAuAction shell = commandDefaults(ctShellExecute);
    shell.OptionInt = 10;
    ActionEditor editor({print, custom, shell}, false, n, sink, QString());
    editor.selectRow(0);
    // OptionInt 1 shows as "Printer".
    EXPECT_EQ(editor.paramBox(2)->currentText(), "Printer"); // OptionInt 1
    EXPECT_FALSE(editor.changed());                          // showing is no edit
    // Entry 1 of the Output list stores 0, so a list index is not always equal to the stored
    // option. Param1 is empty, so the text begins with the dot.
    editor.paramBox(2)->setCurrentIndex(1);
    EXPECT_EQ(editor.table().action(0)->OptionInt, 0);
    EXPECT_EQ(editor.table().settingsText(0), ".ExportPDF");

    editor.selectRow(1);
    // With "[MainForm]" in Param1, the second row of DoCustomActions is enabled.
    EXPECT_TRUE(editor.paramBox(2)->isEnabled());
    editor.selectRow(2);
    // OptionInt 10 shows as "SW_SHOWDEFAULT", and the default Param4 shows as "open". The file is
    // empty, so nothing follows the dot in the text.
    EXPECT_EQ(editor.paramBox(5)->currentText(), "SW_SHOWDEFAULT");
    EXPECT_EQ(editor.paramBox(4)->currentText(), "open");
    EXPECT_EQ(editor.table().settingsText(2), "ShellExecute([open], [Constant String].)");

    TAuAction open = commandDefaults(ctOpenRunFile);
    ActionEditor files({open}, false, n, sink, QString());
    files.selectRow(0);
    ASSERT_FALSE(files.selectButton()->isHidden());
    // The picker is replaced so no real file dialog opens. Only the File picker returns a path,
    // and it goes into Param1.
    files.pathPicker = [](Picker picker, const QString&) {
        return picker == Picker::File ? QStringLiteral("/tmp/run.sh") : QString();
    };
    files.selectPath();
    EXPECT_EQ(files.table().action(0)->Param1, "/tmp/run.sh");
}

TEST_F(ActionEditorTest, CopyAndPasteCarryActionsWithTheirListsBetweenEditors) {
    const ActionNames n = names();
    TAuAction loop = commandDefaults(ctLoop);
    loop.Param1 = QStringLiteral("Label1");
    loop.Actions1 = {commandDefaults(ctExit)};
    ActionEditor from({commandDefaults(ctCloseForm), loop}, false, n, sink, QString());
    ActionEditor to({commandDefaults(ctShowForm)}, false, n, sink, QString());

    // Row 0 is CloseForm, so row 1 selects the Loop, which is copied together with its body.
    from.selectRow(1);
    from.copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(actionClipboardType().startsWith("application/x-dovetrel-v"));
    EXPECT_TRUE(actionClipboardType().endsWith("-actions"));
    ASSERT_TRUE(mime->hasFormat(actionClipboardType()));
    // The clipboard holds the same bytes that saving the one-action list writes.
    EXPECT_EQ(mime->data(actionClipboardType()), stored({loop}));

    // Pasting appends at the top level even with a nested row selected.
    to.selectRow(0);
    to.paste();
    EXPECT_EQ(to.list(), (TAuActions{commandDefaults(ctShowForm), loop}));
    // The selection moves to the last row, which is the end of the pasted Loop's subtree.
    EXPECT_EQ(to.selectedRow(), to.table().size() - 1);
    EXPECT_TRUE(to.changed());

    // copyAll takes both top-level actions. Row 2 of the target is the Loop Actions header, yet
    // the paste still appends at the top level.
    from.copyAll();
    to.selectRow(2);
    to.paste();
    EXPECT_EQ(to.list(), (TAuActions{commandDefaults(ctShowForm), loop, commandDefaults(ctCloseForm), loop}));

    // A block that does not read whole pastes nothing.
    QByteArray cut = stored({loop});
    // Dropping the last three bytes cuts the final count short, so reading fails and nothing is
    // pasted or marked changed.
    cut.chop(3);
    putActionsOnClipboard(cut);
    ActionEditor empty({}, false, n, sink, QString());
    empty.paste();
    EXPECT_EQ(empty.table().size(), 0);
    EXPECT_FALSE(empty.changed());

    from.copySettingsAsText();
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_GE(lines.size(), 6);
    // Header rows are copied too, with their indentation. A blank line, a dashed line and a
    // version line follow the rows.
    EXPECT_EQ(lines.mid(0, 5),
              QStringList({"[Form].Close", "Loop Count Label1", "  Loop", "  [Application].Exit", ""}));
    EXPECT_EQ(lines[5], "-----------------------------");
    EXPECT_TRUE(lines[6].startsWith("Dovetrel version "));
}

TEST_F(ActionEditorTest, ClearAsksFirst) {
    const ActionNames n = names();
    ActionEditor editor({commandDefaults(ctExit)}, false, n, sink, QString());
    // The answers are queued: No keeps the single action and Yes removes it. Both questions use
    // the same text.
    sink.answers << MessageAnswer::No;
    editor.clearActions();
    EXPECT_EQ(editor.table().size(), 1);
    sink.answers << MessageAnswer::Yes;
    editor.clearActions();
    EXPECT_EQ(editor.table().size(), 0);
    EXPECT_EQ(sink.messages.last(), "Clear: Delete all the actions?");
}

TEST_F(ActionEditorTest, InspectorRowsFormListsAndProjectListsAreUndoSteps) {
    TAuObject* edit = add(otEdit, {20, 20});
    ASSERT_NE(edit, nullptr);
    PropertyInspector& grid = window->inspector();
    const int onChange = grid.rowOf("OnChange");
    ASSERT_GE(onChange, 0);
    EXPECT_EQ(grid.valueText(grid.rowOf("OnClick")), "[None]");
    QString caption;
    // This stands in for the dialog. It records the caption, adds one Exit action and returns
    // true, as an OK after a change would.
    window->actionDialog = [&](TAuActions& list, bool, const QString& c) {
        caption = c;
        list.push_back(commandDefaults(ctExit));
        return true;
    };
    QUndoStack& undo = window->undoStack();
    const int steps = undo.count();
    grid.pickValue(onChange);
    EXPECT_EQ(caption, "Actions (OnChange)");
    // For an edit box, the OnChange row is stored in the object's OnMouseUpActions list.
    ASSERT_EQ(edit->OnMouseUpActions.size(), 1u);
    EXPECT_EQ(grid.valueText(onChange), "[Actions]");
    // Each edit through the row is one undo step, and undoing it empties the list again.
    EXPECT_EQ(undo.count(), steps + 1);
    undo.undo();
    EXPECT_TRUE(root().Objects[0]->OnMouseUpActions.empty());

    // With false, the form's OnShow list is edited, again as one undo step.
    EXPECT_TRUE(window->editFormActions(false));
    EXPECT_EQ(caption, "Actions (OnShow)");
    EXPECT_EQ(window->workingForm().settings().OnShowActions.size(), 1u);
    bool projectList = false;
    window->actionDialog = [&](TAuActions& list, bool project, const QString& c) {
        caption = c;
        projectList = project;
        list.push_back(commandDefaults(ctShowFormModal));
        return true;
    };
    // With true, the project's OnExit list is edited, and the dialog is told that it is a project
    // list.
    EXPECT_TRUE(window->editProjectActions(true));
    EXPECT_EQ(caption, "Actions (OnExit)");
    EXPECT_TRUE(projectList);
    EXPECT_EQ(window->project().OnExitActions.size(), 1u);
    // The undo order is reversed: the project step first, then the form step. The two redos bring
    // them back in the original order.
    undo.undo();
    EXPECT_TRUE(window->project().OnExitActions.empty());
    undo.undo();
    EXPECT_TRUE(window->workingForm().settings().OnShowActions.empty());
    undo.redo();
    undo.redo();
    EXPECT_EQ(window->project().OnExitActions.size(), 1u);

    // A dialog closed without changes is no step.
    window->actionDialog = [](TAuActions&, bool, const QString&) { return false; };
    const int now = undo.count();
    EXPECT_FALSE(window->editFormActions(true));
    EXPECT_EQ(undo.count(), now);
}

TEST_F(ActionEditorTest, RenamingAnObjectOffersToRenameItsReferencesAsOneUndoStep) {
    TAuObject* panel = add(otPanel, {20, 20});
    ASSERT_NE(panel, nullptr);
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    // An edit placed inside the panel becomes its child, so its path begins with "Panel1.".
    ASSERT_EQ(objectPath(*edit), "Panel1.Edit1");
    TAuObject* button = add(otStandardButton, {300, 300});
    ASSERT_NE(button, nullptr);
    TAuAction set = commandDefaults(ctSetPropertyValue);
    set.Param1 = QStringLiteral("Panel1.Edit1");
    set.Param3 = QStringLiteral("[Text]");
    set.Param2 = QStringLiteral("Panel1");
    set.Param4 = QStringLiteral("[Caption]");
    TAuAction focus = commandDefaults(ctSetFocus);
    focus.Param1 = QStringLiteral("Panel1.Edit1");
    TAuAction other = commandDefaults(ctSetFocus);
    // Param1 names the edit through the panel and Param2 names the panel itself. Both count as
    // references. The OnShow action names the edit the same way.
    other.Param1 = QStringLiteral("Panel10"); // another name that only begins the same
    TAuAction ifThen = commandDefaults(ctIfThenElse);
    // The matching actions sit inside an If's Then list, so the search has to enter nested lists.
    ifThen.Actions1 = {set, other};
    button->OnClickActions = {ifThen};
    window->workingForm().settings().OnShowActions = {focus};

    // Each usage gives where the action lives, its command name and its settings text. "Panel10"
    // is not listed.
    const QStringList usages = window->usagesOf(*panel);
    EXPECT_EQ(usages,
              QStringList({"[Form] (OnShow): SetFocus Panel1.Edit1.SetFocus",
                           "Button1 (OnClick): SetPropertyValue Panel1.Edit1.[Text] = Panel1.[Caption]"}));

    window->surface().select(panel);
    // The signal is emitted by hand so the inspector switches to the selected panel.
    emit window->surface().selectionChanged();
    window->findUsages();
    EXPECT_EQ(sink.messages.last(), "Find Usages: Actions that name \"Panel1\":\n\n" + usages.join(u'\n'));
    PropertyInspector& grid = window->inspector();
    QUndoStack& undo = window->undoStack();
    const int steps = undo.count();
    // The Yes is queued before typing, because the question comes up while the new name is
    // committed.
    sink.answers << MessageAnswer::Yes;
    auto* line = qobject_cast<QLineEdit*>(grid.editValue(grid.rowOf("Name")));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "Box");
    QTest::keyClick(line, Qt::Key_Return);
    // Processing events lets the work started by Return finish before the checks.
    QCoreApplication::processEvents();
    // The three parameters are the If's Param1 and Param2 and the OnShow Param1. Only the "Panel1"
    // part of "Panel1.Edit1" is replaced.
    EXPECT_EQ(sink.messages.last(), "Rename: 3 action parameter(s) name \"Panel1\". Change them to \"Box\"?");
    const TAuAction& renamed = button->OnClickActions[0].Actions1[0];
    EXPECT_EQ(renamed.Param1, "Box.Edit1");
    EXPECT_EQ(renamed.Param2, "Box");
    EXPECT_EQ(button->OnClickActions[0].Actions1[1].Param1, "Panel10");
    EXPECT_EQ(window->workingForm().settings().OnShowActions[0].Param1, "Box.Edit1");
    // The rename and all reference changes form a single undo step.
    EXPECT_EQ(undo.count(), steps + 1);

    undo.undo();
    // After the undo, the objects are looked up again by name before their fields are checked.
    TAuObject* again = GetAuObjectFromName(root(), "Button1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->OnClickActions[0].Actions1[0].Param1, "Panel1.Edit1");
    EXPECT_EQ(window->workingForm().settings().OnShowActions[0].Param1, "Panel1.Edit1");
    ASSERT_NE(GetAuObjectFromName(root(), "Panel1"), nullptr);

    // Declining keeps the references as they are.
    TAuObject* panelAgain = GetAuObjectFromName(root(), "Panel1");
    window->surface().select(panelAgain);
    emit window->surface().selectionChanged();
    sink.answers << MessageAnswer::No;
    line = qobject_cast<QLineEdit*>(grid.editValue(grid.rowOf("Name")));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "Frame");
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Declining still renames the panel, but the actions keep their old text.
    EXPECT_EQ(panelAgain->ObjectName, "Frame");
    EXPECT_EQ(GetAuObjectFromName(root(), "Button1")->OnClickActions[0].Actions1[0].Param1, "Panel1.Edit1");
}

TEST(ActionSettingsText, DescribesEachCommandAsTheListShowsIt) {
    const auto make = [](TCommandType command, const char* p1, const char* p2, const char* p3, const char* p4,
                         bool flag, int32_t option) {
        TAuAction a;
        a.Command = command;
        a.Param1 = QString::fromLatin1(p1);
        a.Param2 = QString::fromLatin1(p2);
        a.Param3 = QString::fromLatin1(p3);
        a.Param4 = QString::fromLatin1(p4);
        a.OptionBool = flag;
        a.OptionInt = option;
        return a;
    };
    // OptionInt picks the word shown after the object. An option with no word, such as 7 for a
    // database or 9 for a report, leaves the text ending at the dot, and IfThenElse option 6
    // leaves an empty operator between two spaces. The flag adds "[PartialKey]" to a locate and
    // the result part to a dialog. A dialog without the flag shows no file filter. DoCustomActions
    // adds Param3 only after "[MainForm]".
    const std::pair<TAuAction, const char*> cases[] = {
        {make(ctDatabase, "Conn1", "", "", "", false, 0), "Conn1.Open"},
        {make(ctDatabase, "Conn1", "", "", "", false, 7), "Conn1."},
        {make(ctDataSet, "Query1", "", "", "", false, 12), "Query1.Refresh"},
        {make(ctDataSetLocate, "Query1", "Edit1", "Id", "[Text]", true, 0),
         "Query1.Locate(Id, Edit1.[Text], [PartialKey])"},
        {make(ctDBGridPriorPage, "Grid1", "", "", "", false, 0), "Grid1.PriorPage"},
        {make(ctPrintReport, "Report1", "", "", "", false, 6), "Report1.ExportCSV"},
        {make(ctPrintReport, "Report1", "", "", "", false, 9), "Report1."},
        {make(ctShowFormModal, "Form2", "", "", "", false, 0), "Form2.ShowModal"},
        {make(ctMessage, "[Constant String]", "", "Hi", "", false, 9), "ShowMessage([Constant String].Hi, )"},
        {make(ctShellExecute, "[Constant String]", "-x", "a.txt", "print", false, 1),
         "ShellExecute([print], [Constant String].a.txt, Parameters: -x)"},
        {make(ctIfThenElse, "Edit1", "[Constant Integer]", "[Text]", "3", false, 4),
         "If Edit1.[Text] <= [Constant Integer].3"},
        {make(ctIfThenElse, "Edit1", "[Constant Integer]", "[Text]", "3", false, 6),
         "If Edit1.[Text]  [Constant Integer].3"},
        {make(ctSaveToFile, "Memo1", "[Constant String]", "[Text]", "a.txt", false, 0),
         "Save Memo1.[Text] To File [Constant String].a.txt"},
        {make(ctDialog, "[Open Dialog]", "Label1", "*.txt", "", true, 0),
         "[Open Dialog] -> Label1, File Filter: *.txt, VariableBoolean for result (OK or Cancel)"},
        {make(ctDialog, "[Color Dialog]", "Label1", "*.txt", "", false, 0), "[Color Dialog] -> Label1"},
        {make(ctDoCustomActions, "[MainForm]", "", "Panel1.Label1", "", false, 0),
         "[MainForm].Panel1.Label1.DoCustomActions"},
        {make(ctDoCustomActions, "Label1", "", "x", "", false, 0), "Label1.DoCustomActions"},
        {make(ctOpenRunFile, "a.sh", "-v", "/tmp", "", true, 1), "OpenRunFile a.sh, -v, /tmp [Wait]"},
        {make(ctVisitWebsite, "https://example.org", "", "", "", false, 1),
         "VisitWebsite https://example.org"},
        {make(ctStopBackMusic, "", "", "", "", false, 1), "StopBackMusic"},
        {make(ctMediaPlayer, "Player1", "", "", "", false, 1), "Player1.Pause"},
        {make(ctLoadChildObjects, "a.obs", "Panel1", "", "", false, 1), "Panel1.LoadObjects From a.obs"},
        {make(ctGoToForm, "Form3", "", "", "", true, 1), "GotoForm Form3"},
        {make(ctFileAndDir, "F", "S", "I", "V", false, 9), "FileAndDir.IniFileReadString F, S, I, V"},
        {make(ctFileAndDir, "X", "Y", "Z", "W", false, 2), "FileAndDir.DirExists X"},
        {make(ctString, "X", "Y", "Z", "W", false, 6), "String.Replace X, Y, Z"},
        {make(ctRegistry, "K", "N", "V", "", false, 14), "Registry.DeleteValue K, N"},
        {make(ctApplication, "X", "", "", "", false, 3), "Application.Minimize "},
        {make(ctArithmetic, "A", "B", "C", "", false, 1), "A.Integer = B.Integer + C.Integer"},
        {make(ctArithmetic, "A", "B", "C", "", false, 19), "A.Float = B.Integer / C.Float"},
    };
    for (const auto& [action, text] : cases)
        EXPECT_EQ(actionSettingsText(action), QLatin1String(text)) << text;
}

TEST_F(ActionEditorTest, MenuItemListsAreEditedInTheirPackedHint) {
    const ActionNames n = names();
    // The hint starts as the item's name alone.
    QString hint = QStringLiteral("MenuItem1");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->addAction();
        pick(dialog->commandBox(), "Exit");
        dialog->accept();
    });
    // The edited list is packed into the hint, and GetPackedName still returns the item's name
    // from the packed hint.
    ASSERT_TRUE(DoEditPackedActions(hint, QStringLiteral("Actions (OnClick)"), n, sink, nullptr));
    EXPECT_EQ(GetPackedName(hint), "MenuItem1");
    TAuActions unpacked;
    ASSERT_TRUE(UnpackActions(hint, unpacked, sink));
    EXPECT_EQ(unpacked, TAuActions{commandDefaults(ctExit)});
}

TEST_F(ActionEditorTest, DraggingMovesOrCopiesARowWithItsSubtree) {
    TAuAction ifThen = commandDefaults(ctIfThenElse);
    ifThen.Actions1 = {commandDefaults(ctExit)};
    const TAuAction show = commandDefaults(ctShowForm);
    const TAuAction close = commandDefaults(ctCloseForm);
    ActionTable table(false);
    // Rebuilds the six rows before each case, so every drop starts from the same table.
    const auto reset = [&] {
        table.clear();
        table.append({show, ifThen, close});
    };
    // 0 ShowForm, 1 If, 2 Then, 3 Exit, 4 Else, 5 CloseForm
    reset();
    // A drop is refused with -1 when it goes onto the source's own header, into its own subtree,
    // or when the source is a header.
    EXPECT_EQ(table.drop(1, 2, false), -1); // onto its own Then header
    EXPECT_EQ(table.drop(1, 3, true), -1);  // inside its own subtree
    EXPECT_EQ(table.drop(2, 0, false), -1); // a header does not move

    // Onto a header: first in that list, one indent deeper.
    EXPECT_EQ(table.drop(5, 4, false), 5);
    TAuAction expectedIf = ifThen;
    expectedIf.Actions2 = {close};
    EXPECT_EQ(table.list(), (TAuActions{show, expectedIf}));

    // Onto an action above the source: before it.
    reset();
    // A target above the source takes the dropped row before it, and the return is the target's
    // row.
    EXPECT_EQ(table.drop(5, 0, false), 0);
    EXPECT_EQ(table.list(), (TAuActions{close, show, ifThen}));

    // Onto an action below: after its subtree; the If moves with its lists.
    reset();
    // The If is dropped below CloseForm and lands after it, with its nested lists moving along.
    EXPECT_EQ(table.drop(1, 5, false), 5);
    EXPECT_EQ(table.list(), (TAuActions{show, close, ifThen}));

    // With the Control key: a copy before the target, the source stays.
    reset();
    // A copy of ShowForm goes before Exit inside Then, and the return is its new row. The original
    // ShowForm stays at the top.
    EXPECT_EQ(table.drop(0, 3, true), 3);
    expectedIf = ifThen;
    expectedIf.Actions1 = {show, commandDefaults(ctExit)};
    EXPECT_EQ(table.list(), (TAuActions{show, expectedIf, close}));

    const ActionNames n = names();
    ActionEditor editor({show, ifThen, close}, false, n, sink, QString());
    // The editor's drop marks the list changed and selects the row where CloseForm lands.
    editor.dropRows(5, 0, false);
    EXPECT_TRUE(editor.changed());
    EXPECT_EQ(editor.selectedRow(), 0);
    EXPECT_EQ(editor.list(), (TAuActions{close, show, ifThen}));
}

TEST_F(ActionEditorTest, TheInspectorsEllipsisOpensTheEditorOnTheFormsNames) {
    TAuObject* button = add(otStandardButton, {20, 20});
    ASSERT_NE(button, nullptr);
    QString title;
    QStringList targets;
    // Clicking the row's ellipsis runs the real editor modally, so the editor is answered from a
    // queued call that records its title and target list.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->addAction();
        targets = dialog->rowChoices(1);
        dialog->accept();
    });
    PropertyInspector& grid = window->inspector();
    grid.pickValue(grid.rowOf("OnClick"));
    EXPECT_EQ(title, "Actions (OnClick)");
    EXPECT_TRUE(targets.contains("Button1"));
    // Accepting after one Add stores exactly one default new action on the button.
    EXPECT_EQ(button->OnClickActions, TAuActions{newAction(false)});
    EXPECT_EQ(grid.valueText(grid.rowOf("OnClick")), "[Actions]");
}

TEST_F(ActionEditorTest, TheContextMenuEnablesWhatTheSelectedRowAllows) {
    const ActionNames n = names();
    ActionEditor editor({commandDefaults(ctLoop)}, false, n, sink, QString());
    // The clipboard is emptied first so that Paste starts disabled.
    QGuiApplication::clipboard()->clear();
    // Selects a row and emits the signal a right click sends, then collects the enabled items that
    // are not separators. The menu is hidden again after each call.
    const auto enabled = [&](int row) {
        editor.selectRow(row);
        emit editor.view()->customContextMenuRequested(QPoint(1, 1));
        QStringList on;
        for (QAction* item : editor.contextMenu()->actions())
            if (!item->isSeparator() && item->isEnabled()) on << item->text();
        editor.contextMenu()->hide();
        return on;
    };
    // Row 0 is the Loop action itself, so it can be deleted and copied.
    EXPECT_EQ(enabled(0), QStringList({"Add (Insert Below)", "Delete", "Clear...", "Copy", "Copy All",
                                       "Copy Settings As Text"}));
    // A header row is no action: nothing to delete or copy; now actions are on the clipboard.
    editor.copy();
    EXPECT_EQ(enabled(1),
              QStringList({"Add (Insert Below)", "Clear...", "Copy All", "Copy Settings As Text", "Paste"}));
}

TEST_F(ActionEditorTest, ADatasetsFieldListAsksForItsConnectionFirst) {
    ASSERT_NE(add(otDBQuery, {20, 20}), nullptr);
    // A form as loaded from its stream holds its datasets live.
    ASSERT_TRUE(restoreSnapshot(window->workingForm(), takeSnapshot(window->workingForm())));
    TAuObject* query = root().Objects[0].get();
    const ActionNames n = names();
    TAuAction locate = commandDefaults(ctDataSetLocate);
    locate.Param1 = objectPath(*query);
    ActionEditor editor({locate}, false, n, sink, QString());
    editor.selectRow(0);
    // The second row of DataSetLocate lists the key fields. The query has no database set, so the
    // editor reports that instead of listing columns.
    const QStringList keys = editor.rowChoices(2);
    ASSERT_NE(data::datasetObjectOf(*query), nullptr);
    ASSERT_FALSE(sink.messages.isEmpty()) << keys.join(u',').toStdString();
    EXPECT_EQ(sink.messages.last(), "Information: Database property of the DataSet is missing.");
    // Without fields the list still holds the dataset's own names.
    EXPECT_TRUE(keys.contains("[SQL]"));
    EXPECT_FALSE(keys.contains("[RecordCount]")); // read only: no key field to write
}

TEST_F(ActionEditorTest, TheFormAndProjectRowsEditTheirListsAsOneUndoStepEach) {
    // The real dialog is kept so it can be restored for the last part of the test.
    const auto realDialog = window->actionDialog;
    PropertyInspector& grid = window->inspector();
    QUndoStack& undo = window->undoStack();
    // Selecting the form makes the inspector show the form's rows.
    window->tree().selectForm(0);
    ASSERT_TRUE(grid.showsForm());
    EXPECT_EQ(grid.valueText(grid.rowOf("OnShow")), "[None]");
    EXPECT_EQ(grid.valueText(grid.rowOf("OnClose")), "[None]");

    QString caption;
    bool projectList = true;
    bool confirm = true;
    // Stands in for the dialog. While `confirm` is true it adds one ShowForm and returns true;
    // otherwise it returns false as a Cancel would.
    window->actionDialog = [&](TAuActions& list, bool project, const QString& c) {
        caption = c;
        projectList = project;
        if (!confirm) return false;
        list.push_back(commandDefaults(ctShowForm));
        return true;
    };
    const int steps = undo.count();
    grid.pickValue(grid.rowOf("OnClose"));
    EXPECT_EQ(caption, "Actions (OnClose)");
    EXPECT_FALSE(projectList);
    EXPECT_EQ(window->workingForm().settings().OnCloseActions.size(), 1u);
    EXPECT_EQ(grid.valueText(grid.rowOf("OnClose")), "[Actions]");
    EXPECT_EQ(undo.count(), steps + 1);
    undo.undo();
    EXPECT_TRUE(window->workingForm().settings().OnCloseActions.empty());
    EXPECT_EQ(grid.valueText(grid.rowOf("OnClose")), "[None]");
    // Cancel is no change and no step.
    confirm = false;
    grid.pickValue(grid.rowOf("OnShow"));
    EXPECT_EQ(caption, "Actions (OnShow)");
    EXPECT_TRUE(window->workingForm().settings().OnShowActions.empty());
    EXPECT_EQ(undo.count(), steps + 1);

    // Selecting the project item shows the project's OnStart and OnExit rows.
    window->tree().setCurrentItem(window->tree().projectItem());
    ASSERT_GE(grid.rowOf("OnStart"), 0);
    EXPECT_EQ(grid.valueText(grid.rowOf("OnExit")), "[None]");
    confirm = true;
    grid.pickValue(grid.rowOf("OnStart"));
    EXPECT_EQ(caption, "Actions (OnStart)");
    EXPECT_TRUE(projectList);
    EXPECT_EQ(window->project().OnStartActions, TAuActions{commandDefaults(ctShowForm)});
    EXPECT_EQ(grid.valueText(grid.rowOf("OnStart")), "[Actions]");
    // Pushing a new step discards the undone OnClose step, so the count stays one above the start.
    EXPECT_EQ(undo.count(), steps + 1); // the undone step was replaced
    undo.undo();
    EXPECT_TRUE(window->project().OnStartActions.empty());
    EXPECT_EQ(grid.valueText(grid.rowOf("OnStart")), "[None]");
    undo.redo();
    EXPECT_EQ(window->project().OnStartActions.size(), 1u);

    // The real editor, left with Cancel after an edit, changes nothing.
    window->actionDialog = realDialog;
    QString title;
    // The real editor is answered from a queued call: one Add, then reject. The project's OnExit
    // list must stay empty and no step is added.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->addAction();
        dialog->reject();
    });
    const int now = undo.count();
    grid.pickValue(grid.rowOf("OnExit"));
    EXPECT_EQ(title, "Actions (OnExit)");
    EXPECT_TRUE(window->project().OnExitActions.empty());
    EXPECT_EQ(undo.count(), now);
}

TEST_F(ActionEditorTest, TheMenuEditorsOnClickEditsTheItemsPackedList) {
    PropertyInspector& grid = window->inspector();
    QUndoStack& undo = window->undoStack();
    window->tree().selectForm(0);
    bool accept = true;
    QString title, marker;
    // Runs the menu editor without exec(). It makes a root item if there is none, selects it,
    // queues the answer to the action editor, clicks OnClick, and keeps the marker text.
    grid.dialogs.run = [&](QDialog& d) {
        auto& menu = static_cast<MenuEditorDialog&>(d);
        if (!menu.tree()->topLevelItem(0)) menu.addRootItem();
        menu.tree()->setCurrentItem(menu.tree()->topLevelItem(0));
        // The answer is queued before the click, because the click opens the action editor modally
        // and returns only when it closes.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ActionEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            dialog->addAction();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        menu.onClickButton()->click();
        marker = menu.onClickMarker()->text();
        return true;
    };
    const int steps = undo.count();
    grid.pickValue(grid.rowOf("MenuBarItems"));
    EXPECT_EQ(title, "Actions (OnClick)");
    EXPECT_EQ(marker, "[Actions]");
    const std::vector<TMenuItemData>& menu = window->workingForm().settings().MainMenu;
    ASSERT_EQ(menu.size(), 1u);
    TAuActions packed;
    // The item's hint carries both the packed action list and the item's own name.
    ASSERT_TRUE(UnpackActions(menu[0].Hint, packed, sink));
    EXPECT_EQ(packed, TAuActions{newAction(false)});
    EXPECT_EQ(GetPackedName(menu[0].Hint), "MenuItem1");
    EXPECT_EQ(undo.count(), steps + 1);

    // Cancel in the action editor leaves the item's list, and OK in the menu
    // editor without a change is no step.
    accept = false;
    title.clear();
    grid.pickValue(grid.rowOf("MenuBarItems"));
    EXPECT_EQ(title, "Actions (OnClick)");
    EXPECT_EQ(marker, "[Actions]");
    // No step is added when the action editor is cancelled and the menu is accepted without a
    // change.
    EXPECT_EQ(undo.count(), steps + 1);
    packed.clear();
    ASSERT_TRUE(UnpackActions(window->workingForm().settings().MainMenu[0].Hint, packed, sink));
    EXPECT_EQ(packed.size(), 1u);

    // One undo removes the menu item that the first run added.
    undo.undo();
    EXPECT_TRUE(window->workingForm().settings().MainMenu.empty());
}

TEST_F(ActionEditorTest, RenamingAFormRenamesTheActionsThatNameItInEveryFormAsOneStep) {
    // Form2 shows Form1 from a button; the project starts with Form1; Form1 names itself.
    window->addForm();
    ASSERT_EQ(window->loadedForm(), 1);
    TAuObject* button = add(otStandardButton, {20, 20});
    ASSERT_NE(button, nullptr);
    TAuAction show = commandDefaults(ctShowForm);
    show.Param1 = QStringLiteral("Form1");
    button->OnClickActions = {show};
    TAuAction other = show;
    other.Param1 = QStringLiteral("Form10"); // a name that only begins the same
    window->project().OnStartActions = {show, other};
    // Switching back to form 0 leaves Form2's button only in the project file, where `form2Click`
    // reads it.
    window->tree().selectForm(0);
    ASSERT_EQ(window->loadedForm(), 0);
    TAuAction gotoForm = commandDefaults(ctGoToForm);
    gotoForm.Param1 = QStringLiteral("Form1");
    window->workingForm().settings().OnShowActions = {gotoForm};

    // Reads Form2 from the project file, because only Form1 is loaded. It returns an empty string
    // when the button or its action is missing.
    const auto form2Click = [&] {
        TFormModel model;
        EXPECT_TRUE(ReadFormFromFile(*window->project().Forms[1], window->projectFile(), model, sink));
        const TAuObject* b = model.Root ? GetAuObjectFromName(*model.Root, "Button1") : nullptr;
        return b && !b->OnClickActions.empty() ? b->OnClickActions[0].Param1 : QString();
    };
    ASSERT_EQ(form2Click(), "Form1");
    // Renames the loaded form through its "FormName" row in the inspector, committing with Return.
    const auto rename = [&](const QString& name) {
        PropertyInspector& grid = window->inspector();
        auto* line = qobject_cast<QLineEdit*>(grid.editValue(grid.rowOf("FormName")));
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    QUndoStack& undo = window->undoStack();
    const int steps = undo.count();
    sink.answers << MessageAnswer::Yes;
    rename("Main");
    // The three parameters are the OnShow GotoForm, the first OnStart ShowForm and Form2's button.
    // "Form10" is left as it is.
    EXPECT_EQ(sink.messages.last(), "Rename: 3 action parameter(s) name \"Form1\". Change them to \"Main\"?");
    EXPECT_EQ(window->project().Forms[0]->FormName, "Main");
    EXPECT_EQ(window->workingForm().settings().OnShowActions[0].Param1, "Main");
    EXPECT_EQ(window->project().OnStartActions[0].Param1, "Main");
    EXPECT_EQ(window->project().OnStartActions[1].Param1, "Form10");
    // The rename also reaches Form2's stored button action.
    EXPECT_EQ(form2Click(), "Main");
    EXPECT_EQ(undo.count(), steps + 1);

    undo.undo();
    EXPECT_EQ(window->project().Forms[0]->FormName, "Form1");
    EXPECT_EQ(window->workingForm().settings().OnShowActions[0].Param1, "Form1");
    EXPECT_EQ(window->project().OnStartActions[0].Param1, "Form1");
    EXPECT_EQ(form2Click(), "Form1");
    undo.redo();
    EXPECT_EQ(window->project().Forms[0]->FormName, "Main");
    EXPECT_EQ(form2Click(), "Main");
    // The last undo brings back "Form1", so the declining part starts from the original names.
    undo.undo();

    // Declining renames the form alone.
    sink.answers << MessageAnswer::No;
    rename("Start");
    EXPECT_EQ(window->project().Forms[0]->FormName, "Start");
    EXPECT_EQ(window->project().OnStartActions[0].Param1, "Form1");
    EXPECT_EQ(form2Click(), "Form1");
}
