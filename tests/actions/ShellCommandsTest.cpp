/*
 * Tests for the shell-style actions: opening and running files, addresses, mail, printing, folder
 * browsing, variable-driven shell operations, application information, the common dialogs and
 * focus. Each test builds an action, runs it through the ActionTest fixture, and compares
 * `host.calls`, a text log of every request made to the host, with the exact expected strings.
 * Host switches such as `programsStart`, `urlsOpen`, `associations`, `windows`, `commandLine` and
 * the queued dialog answers are set before a run to choose which branch is taken. The fixture
 * points the program folder at a fresh temporary folder, so the backslash-relative paths in the
 * actions resolve inside it.
 */
#include "actions/ActionTestSupport.h"
#include "objects/inputs/EditBlocks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

class ShellCommandsTest : public ActionTest {
  protected:
    // Relative action paths such as "\\tools\\setup.sh" are resolved against ProgramFolder, so
    // pointing it at the temporary folder keeps every file a test creates reachable from those
    // paths.
    ShellCommandsTest() { roleState().ProgramFolder = dir.path(); }

    // Expected log strings are built from this helper rather than typed out, because the temporary
    // folder's location differs on every run.
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Documents handed to the desktop or printer appear in the log as file URLs, not as plain
    // paths, so expectations for those calls use this form.
    QString url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)).toString(); }
    // Parent folders are created first so nested names like "bin/tool" work. The owner execute bit
    // is what the tests use to separate a program that is run from a document that is opened,
    // whatever the extension. An ASSERT failure here returns only from this helper, not from the
    // test.
    void file(const QString& relative, bool executable = false) {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    // Each test gets its own folder, which is removed when the fixture is destroyed, so files
    // never leak between tests.
    QTemporaryDir dir;
};

TEST_F(ShellCommandsTest, OpenRunFileStartsProgramsWithArgumentsNotAShell) {
    file(QStringLiteral("tools/setup.sh"), true);
    // The parameters carry quotes and a shell separator on purpose. The expected log shows them
    // split into words, with "a b;" kept as one argument, and nothing handed to a shell. The
    // trailing true is the OptionBool that the next step turns off to switch waiting off.
    TAuAction open = action(ctOpenRunFile, QStringLiteral("\\tools\\setup.sh"),
                            QStringLiteral("-x \"a b\"; rm -rf ~"), QString(), {}, 1, true);
    run(open);
    // Waiting runs from the file's own folder; every word is one argument.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("run ") + path(QStringLiteral("tools/setup.sh")) +
                                      QStringLiteral("|-x,a b;,rm,-rf,~|") + path(QStringLiteral("tools")) +
                                      QStringLiteral("|wait")});
    host.calls.clear();
    // With waiting off and the folder given explicitly as Param3, the log ends in the same working
    // folder but with "nowait".
    open.OptionBool = false;
    open.Param3 = QStringLiteral("\\tools");
    run(open);
    EXPECT_EQ(host.calls.size(), 1);
    EXPECT_TRUE(host.calls[0].endsWith(QStringLiteral("|") + path(QStringLiteral("tools")) +
                                       QStringLiteral("|nowait")));

    // A program that does not start is reported.
    host.calls.clear();
    // When the host refuses to start the program, the failure becomes a message box. The box is
    // the last call in the log.
    host.programsStart = false;
    run(open);
    EXPECT_EQ(host.calls.last(),
              QStringLiteral("box Error: The operating system denied access to the specified file."));
}

TEST_F(ShellCommandsTest, OpenRunFileHandsDocumentsToTheDesktop) {
    // Without the execute bit an ".exe" is a document like any other.
    file(QStringLiteral("setup.exe"));
    // Without the execute bit, ".exe" is passed to the desktop as a URL, with no association
    // lookup.
    run(action(ctOpenRunFile, QStringLiteral("\\setup.exe")));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("open ") + url(QStringLiteral("setup.exe"))});

    // No handler: the associated program is tried, then the error is shown.
    host.calls.clear();
    // Refusing the URL makes the action fall back to an association lookup. When that finds
    // nothing as well, the result is a box.
    host.urlsOpen = false;
    run(action(ctOpenRunFile, QStringLiteral("\\setup.exe")));
    EXPECT_EQ(host.calls,
              QStringList({QStringLiteral("open ") + url(QStringLiteral("setup.exe")),
                           QStringLiteral("associated ") + path(QStringLiteral("setup.exe")),
                           QStringLiteral("box Error: There is no application associated with the "
                                          "given filename extension.")}));
    host.calls.clear();
    // With an association, the program runs with the file as its only argument, an empty working
    // folder, and no wait.
    host.associations[path(QStringLiteral("setup.exe"))] = QStringLiteral("/usr/bin/viewer");
    run(action(ctOpenRunFile, QStringLiteral("\\setup.exe")));
    EXPECT_EQ(host.calls.last(), QStringLiteral("run /usr/bin/viewer|") + path(QStringLiteral("setup.exe")) +
                                     QStringLiteral("||nowait"));

    host.calls.clear();
    // Three failing names yield only two boxes: a missing file in an existing folder, then a
    // missing folder. The empty name adds no box.
    run(action(ctOpenRunFile, QStringLiteral("\\missing.doc")));
    run(action(ctOpenRunFile, QStringLiteral("\\nofolder\\missing.doc")));
    run(action(ctOpenRunFile, QString()));
    EXPECT_EQ(host.calls.filter(QStringLiteral("box ")),
              QStringList({QStringLiteral("box Error: The specified file was not found."),
                           QStringLiteral("box Error: The specified path was not found.")}));
}

TEST_F(ShellCommandsTest, AddressesMailPrintingAndFolders) {
    file(QStringLiteral("doc.txt"));
    run(action(ctVisitWebsite, QStringLiteral("www.example.com")));
    run(action(ctVisitWebsite, QStringLiteral("https://example.com/a?b=1")));
    run(action(ctSendEmail, QStringLiteral("someone@example.com")));
    run(action(ctPrintDocument, QStringLiteral("\\doc.txt")));
    // "\\" names the program folder itself and keeps the trailing slash in the URL. No parameter
    // at all browses the folder without one.
    run(action(ctBrowse, QStringLiteral("\\")));
    run(action(ctBrowse));
    // An empty parameter to these three commands makes no host call, which is why the expected
    // list ends with the two explores.
    for (TCommandType c : {ctVisitWebsite, ctSendEmail, ctPrintDocument})
        run(action(c));
    EXPECT_EQ(host.calls,
              QStringList({QStringLiteral("open http://www.example.com"),
                           QStringLiteral("open https://example.com/a?b=1"),
                           QStringLiteral("open mailto:someone@example.com"),
                           QStringLiteral("print ") + url(QStringLiteral("doc.txt")),
                           QStringLiteral("explore ") + QUrl::fromLocalFile(dir.path() + u'/').toString(),
                           QStringLiteral("explore ") + QUrl::fromLocalFile(dir.path()).toString()}));

    // In the designer an unsaved project has no folder: Browse opens the
    // user's own folder, without a box.
    host.calls.clear();
    // In the designer, an unsaved project (empty ProjectFileName) makes Browse fall back to the
    // home folder, not the program folder.
    roleState().DesignerRole = true;
    roleState().ProjectFileName.clear();
    run(action(ctBrowse));
    EXPECT_EQ(host.calls,
              QStringList{QStringLiteral("explore ") + QUrl::fromLocalFile(QDir::homePath()).toString()});
}

TEST_F(ShellCommandsTest, ProjectListsUseTheHostTheyAreGiven) {
    // True means the command was one of the shell commands and was sent to the host passed in.
    // ctExit is not one of them, so it returns false and logs nothing.
    EXPECT_TRUE(DoShellProjectAction(action(ctSendEmail, QStringLiteral("a@b.c")), host, runContext));
    EXPECT_FALSE(DoShellProjectAction(action(ctExit), host, runContext));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("open mailto:a@b.c")});
}

TEST_F(ShellCommandsTest, ShellExecuteReportsNothing) {
    // Param2 naming an existing variable ("Params") is replaced by that variable's text, while
    // "plain words" is not a variable name and is used literally.
    SimpleTextBlock& params = addVariable(QStringLiteral("Params"));
    params.StringValue = QStringLiteral("--flag value");
    file(QStringLiteral("run.sh"), true);
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), QStringLiteral("Params"),
               path(QStringLiteral("run.sh")), QStringLiteral("open")));
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), QStringLiteral("plain words"),
               path(QStringLiteral("run.sh")), QStringLiteral("OPEN")));
    // A missing file and the unknown verb "edit" both produce no call and no box. The verb match
    // is case-insensitive, as "OPEN" shows.
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), {}, path(QStringLiteral("absent")),
               QStringLiteral("open")));
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), {}, path(QStringLiteral("run.sh")),
               QStringLiteral("edit")));
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("run ") + path(QStringLiteral("run.sh")) +
                                           QStringLiteral("|--flag,value||nowait"),
                                       QStringLiteral("run ") + path(QStringLiteral("run.sh")) +
                                           QStringLiteral("|plain,words||nowait")}));
    // Only in a run or a preview.
    host.calls.clear();
    // In the designer the command does nothing. With Preview also set it runs, and a URL target is
    // opened, not started as a program.
    roleState().DesignerRole = true;
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), {}, QStringLiteral("https://example.com"),
               QStringLiteral("open")));
    EXPECT_TRUE(host.calls.isEmpty());
    roleState().Preview = true;
    run(action(ctShellExecute, QStringLiteral("[Constant String]"), {}, QStringLiteral("https://example.com"),
               QStringLiteral("open")));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("open https://example.com")});
}

TEST_F(ShellCommandsTest, ShellOperationsOnVariables) {
    SimpleTextBlock& x = addVariable(QStringLiteral("X"));
    SimpleTextBlock& y = addVariable(QStringLiteral("Y"));
    SimpleTextBlock& z = addVariable(QStringLiteral("Z"));
    SimpleTextBlock& w = addVariable(QStringLiteral("W"));
    // Every op uses the same four variables. X, Y, Z and W mean different things per op, and the
    // op number travels in the action's integer parameter.
    const auto shell = [&](int op) {
        run(action(ctShell, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                   QStringLiteral("W"), op));
    };
    file(QStringLiteral("bin/tool"), true);
    x.StringValue = QStringLiteral("open");
    y.StringValue = QStringLiteral("\\bin\\tool");
    z.StringValue = QStringLiteral("a b");
    w.StringValue = QStringLiteral("\\bin");
    // Op 0 treats X as the verb, Y as the file, Z as the parameters and W as the folder, and
    // writes a result code into W. Values above 32 mean started. The two failures give 2 for a
    // missing file and 3 for a missing folder, and no box.
    shell(0);
    EXPECT_GT(w.IntegerValue, 32);
    EXPECT_EQ(host.calls.last(), QStringLiteral("run ") + path(QStringLiteral("bin/tool")) +
                                     QStringLiteral("|a,b|") + path(QStringLiteral("bin")) +
                                     QStringLiteral("|nowait"));
    y.StringValue = QStringLiteral("\\bin\\absent");
    shell(0);
    EXPECT_EQ(w.IntegerValue, 2);
    y.StringValue = QStringLiteral("\\nowhere\\absent");
    shell(0);
    EXPECT_EQ(w.IntegerValue, 3);
    EXPECT_TRUE(host.calls.filter(QStringLiteral("box ")).isEmpty());

    file(QStringLiteral("data/sheet.ods"));
    host.associations[path(QStringLiteral("data/sheet.ods"))] = QStringLiteral("/usr/bin/calc");
    x.StringValue = QStringLiteral("sheet.ods");
    y.StringValue = QStringLiteral("\\data");
    // Op 1 looks up the program associated with file X in folder Y and puts it in Z. Z is emptied
    // when the file is absent.
    shell(1);
    EXPECT_EQ(z.StringValue, QStringLiteral("/usr/bin/calc"));
    x.StringValue = QStringLiteral("absent.ods");
    shell(1);
    EXPECT_EQ(z.StringValue, QString());

    host.windows[QStringLiteral("Main Window")] = 7;
    x.StringValue = QStringLiteral("Main Window");
    // Op 2 finds a window by the title in X and stores its handle (or 0) in X.IntegerValue. Op 3
    // raises the window whose handle is in X.IntegerValue.
    shell(2);
    EXPECT_EQ(x.IntegerValue, 7);
    shell(3);
    EXPECT_EQ(host.calls.last(), QStringLiteral("raise 7"));
    x.StringValue = QStringLiteral("Nothing");
    shell(2);
    EXPECT_EQ(x.IntegerValue, 0);
}

TEST_F(ShellCommandsTest, ApplicationInformation) {
    SimpleTextBlock& x = addVariable(QStringLiteral("X"));
    // Op 0 gives the program folder, and op 1 the argument count without the program (three
    // entries give 2). Op 2 returns entry X.IntegerValue, where 0 is the program itself and
    // indexes out of range, including negative ones, give an empty string.
    host.commandLine = {QStringLiteral("/opt/app/run"), QStringLiteral("--first"), QStringLiteral("second")};
    const auto app = [&](int op) { run(action(ctApplication, QStringLiteral("X"), {}, {}, {}, op)); };
    app(0);
    EXPECT_EQ(x.StringValue, dir.path());
    app(1);
    EXPECT_EQ(x.IntegerValue, 2);
    for (const auto& [index, argument] :
         {std::pair{0, "/opt/app/run"}, std::pair{2, "second"}, std::pair{3, ""}, std::pair{-1, ""}}) {
        x.IntegerValue = index;
        app(2);
        EXPECT_EQ(x.StringValue, QString::fromUtf8(argument)) << index;
    }
    // Minimize (3) and restore (4) act on the application and need no variable.
    run(action(ctApplication, QString(), {}, {}, {}, 3));
    run(action(ctApplication, QString(), {}, {}, {}, 4));
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("minimize"), QStringLiteral("restore")}));
}

// Param1 carries the dialog kind and Param2 the variable, the filter goes in Param3, and storeOk
// is the OptionBool that decides whether BooleanValue records OK or Cancel.
class DialogTest : public ShellCommandsTest {
  protected:
    // The base fixture is built before this initializer runs, so addVariable already has a form to
    // add Y to.
    DialogTest() : y(addVariable(QStringLiteral("Y"))) {}
    void dialog(const char* kind, const QString& filter = {}, bool storeOk = true) {
        run(action(ctDialog, QLatin1String(kind), QStringLiteral("Y"), filter, {}, 0, storeOk));
    }
    SimpleTextBlock& y;
};

TEST_F(DialogTest, FileDialogsStartFromTheVariablesPath) {
    y.StringValue = QStringLiteral("/docs/a.txt");
    host.fileAnswers = {QStringLiteral("/docs/b.txt")};
    // The start folder and file name come from splitting Y's path. The text-file kinds supply
    // their own filter, and the chosen answer replaces Y's path.
    dialog("[Save Text File Dialog]");
    EXPECT_EQ(host.calls.last(),
              QStringLiteral("save dialog Plain and Rich Text Files (*.txt *.rtf);;Text Files "
                             "(*.txt);;Rich Text Files (*.rtf)|/docs|a.txt"));
    EXPECT_EQ(y.StringValue, QStringLiteral("/docs/b.txt"));
    EXPECT_TRUE(y.BooleanValue);

    // Cancel with the flag set: false, and the path stays.
    dialog("[Open Text File Dialog]");
    EXPECT_FALSE(y.BooleanValue);
    EXPECT_EQ(y.StringValue, QStringLiteral("/docs/b.txt"));

    y.BooleanValue = true;
    // A "Name|patterns|Name|patterns" filter becomes Qt's "Name (patterns);;…" form, with ";"
    // between patterns turned into spaces.
    dialog("[Open Dialog]", QStringLiteral("Data|*.csv;*.tsv|All|*.*"), false);
    EXPECT_EQ(host.calls.last(), QStringLiteral("open dialog Data (*.csv *.tsv);;All (*.*)|/docs|b.txt"));
    EXPECT_TRUE(y.BooleanValue); // left alone without the flag
    dialog("[Save Dialog]", QStringLiteral("Text|*.txt"));
    EXPECT_TRUE(host.calls.last().startsWith(QStringLiteral("save dialog Text (*.txt)|")));

    dialog("[Open Picture Dialog]");
    EXPECT_TRUE(host.calls.last().startsWith(QStringLiteral("open dialog All pictures (")));
    EXPECT_TRUE(host.calls.last().contains(QLatin1String("*.png")));
    dialog("[Save Picture Dialog]");
    EXPECT_TRUE(host.calls.last().startsWith(QStringLiteral("save dialog All pictures (")));
}

TEST_F(DialogTest, FontColorAndFolderDialogs) {
    // The font dialog writes the chosen font into Y and notifies an attached view exactly once.
    TAuObject& object = *form.findObject(QStringLiteral("Y"));
    RecordingView& view = attach<RecordingView>(object);
    TFontData chosen;
    chosen.Name = QStringLiteral("Serif");
    host.fontAnswers = {chosen};
    dialog("[Font Dialog]");
    EXPECT_EQ(y.Font.Name, QStringLiteral("Serif"));
    EXPECT_EQ(view.changes, 1);

    // The log shows the colour the dialog starts from as eight hex digits, and the picked colour
    // replaces ColorValue.
    y.ColorValue = clBtnFace;
    host.colorAnswers = {TColor(0x112233)};
    dialog("[Color Dialog]");
    EXPECT_EQ(host.calls.last(), QStringLiteral("color dialog 00F0F0F0"));
    EXPECT_EQ(y.ColorValue, 0x112233);

    // The flag that asks for a new-folder button is replaced by the answer.
    y.StringValue = QStringLiteral("/start");
    // BooleanValue set before the run asks for a new-folder button ("|new"). After the run it
    // holds whether a folder was chosen.
    y.BooleanValue = true;
    host.fileAnswers = {QStringLiteral("/chosen")};
    dialog("[Select Directory]");
    EXPECT_EQ(host.calls.last(), QStringLiteral("folder dialog /start|new"));
    EXPECT_EQ(y.StringValue, QStringLiteral("/chosen"));
    EXPECT_TRUE(y.BooleanValue);
    y.BooleanValue = false;
    dialog("[Select Directory]");
    EXPECT_EQ(host.calls.last(), QStringLiteral("folder dialog /chosen"));

    // The print dialog, an empty kind and an unknown variable all return without touching the
    // host.
    const qsizetype count = host.calls.size();
    dialog("[Print Dialog]");
    run(action(ctDialog, QString(), QStringLiteral("Y")));
    run(action(ctDialog, QStringLiteral("[Open Dialog]"), QStringLiteral("Missing")));
    EXPECT_EQ(host.calls.size(), count);
}

TEST_F(ShellCommandsTest, SetFocusOnlyOnVisibleEnabledControls) {
    TAuObject& panel = add(otPanel, QStringLiteral("Panel"));
    TAuObject& edit = add(otEdit, QStringLiteral("Edit"), &panel);
    add(otSimpleText, QStringLiteral("Label"));
    add(otScrollBar, QStringLiteral("Bar"));
    // Returns the focused object's name, or an empty string when nothing has focus, so a refused
    // request shows up as the previous name staying.
    const auto focus = [&](const char* name) {
        run(action(ctSetFocus, QLatin1String(name)));
        return form.focusedObject() ? form.focusedObject()->ObjectName : QString();
    };
    // A label never takes focus. A hidden or disabled edit, or one inside a hidden panel, leaves
    // focus on "Bar".
    EXPECT_EQ(focus("Label"), QString());
    EXPECT_EQ(focus("Bar"), QStringLiteral("Bar"));
    edit.Visible = false;
    EXPECT_EQ(focus("Panel.Edit"), QStringLiteral("Bar"));
    edit.Visible = true;
    edit.Enable = false;
    EXPECT_EQ(focus("Panel.Edit"), QStringLiteral("Bar"));
    edit.Enable = true;
    panel.Visible = false;
    EXPECT_EQ(focus("Panel.Edit"), QStringLiteral("Bar"));
    panel.Visible = true;
    EXPECT_EQ(focus("Panel.Edit"), QStringLiteral("Edit"));
}

} // namespace
