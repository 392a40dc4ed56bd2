// The form commands on forms without windows: a test form records what the
// commands ask of its window, and a probe command records which form ran it.
#include "actions/FormCommands.h"
#include "actions/ActionHost.h"
#include "actions/FormWindow.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/RoleState.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "support/TestHost.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// A single object serves as both the form and its window. The window calls closeSoon and
// goToFormSoon only record the request, so each test can count what the form commands asked for.
// The main, parent and modal fields are wired up by the fixture.
class TestForm final : public ActionForm, public FormWindow {
  public:
    TestForm(QString name, RunContext& run) : name(std::move(name)), runRef(run) {}
    TAuObject* findObject(const QString& path) override { return GetAuObjectFromName(root, path); }
    ActionForm* mainForm() override { return main; }
    ActionForm* parentForm() override { return parent; }
    ActionHost& host() override { return *hostRef; }
    RunContext& run() override { return runRef; }
    FormWindow* window() override { return this; }
    // Counts close requests instead of closing, so a test can check which of several linked forms
    // was asked to close.
    void closeSoon() override { ++closeRequests; }
    // Keeps every request in call order as an (index, keepSize) pair, e.g. {2, true} for going to
    // "Third" with the option set.
    void goToFormSoon(int index, bool keepSize) override { goTos.push_back({index, keepSize}); }
    bool openedModally() const override { return modal; }

    // Each dotted prefix is looked up as the parent, so "Box.Custom" places "Custom" under the
    // existing "Box". The enclosing objects must therefore be added first.
    TAuObject* add(TObjectType kind, const QString& path) {
        TAuObject* parent = &root;
        const QStringList parts = path.split(u'.');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            parent = GetAuObjectFromName(root, parts.mid(0, i + 1).join(u'.'));
        auto object = NewAuObject();
        object->ObjectType = kind;
        object->ObjectName = parts.last();
        // The block is chosen by kind, and variable() relies on it being a SimpleTextBlock. Only
        // otSimpleText objects can be read or set as counters.
        object->Block = CreateObjectBlock(kind);
        return parent->appendChild(std::move(object));
    }
    // The dynamic_cast on a reference throws std::bad_cast when the named object's block is not a
    // SimpleTextBlock.
    SimpleTextBlock& variable(const QString& path) {
        return dynamic_cast<SimpleTextBlock&>(*findObject(path)->Block);
    }

    QString name;
    RunContext& runRef;
    TAuObject root;
    ActionForm* main = nullptr;
    ActionForm* parent = nullptr;
    ActionHost* hostRef = nullptr;
    bool modal = false;
    int closeRequests = 0;
    std::vector<std::pair<int, bool>> goTos;
};

// Shared by every probe call; each test or case clears it before the actions run, so it holds only
// that run's entries.
QStringList g_log;

// Logs "form:Param1", with the counter named by Param2 when there is one.
bool probe(ActionForm* form, const TAuAction& action) {
    // Assumes every non-null form handed to a handler is a TestForm; a null form is logged as "-".
    auto* test = static_cast<TestForm*>(form);
    QString entry = (test ? test->name : QStringLiteral("-")) + u':' + action.Param1;
    // The counter is read when the probe runs, so inside a loop it shows that pass's value, e.g.
    // "Main:pass=3" on the first of three passes.
    if (!action.Param2.isEmpty()) entry += u'=' + QString::number(test->variable(action.Param2).IntegerValue);
    g_log << entry;
    return true;
}

// Sets the variable named by Param1 to OptionInt.
bool setCounter(ActionForm* form, const TAuAction& action) {
    static_cast<TestForm*>(form)->variable(action.Param1).IntegerValue = action.OptionInt;
    return true;
}

// The project-level runner of these tests: Exit sets the stop flag; a
// "modal form" (ShowFormModal naming "stops") sets it while it is up.
QStringList g_runnerLog;
// Each call logs "<command number>:<form name>". The stop flag it raises stays set until a test
// clears it, which is why the Exit test resets it per case.
bool testRunner(RunContext& run, const TAuAction& action, ActionForm* form) {
    g_runnerLog << QStringLiteral("%1:%2")
                       .arg(int(action.Command))
                       .arg(form ? static_cast<TestForm*>(form)->name : QStringLiteral("-"));
    if (action.Command == ctExit || (action.Command == ctShowFormModal && action.Param1 == "stops"))
        run.stop = true;
    return true;
}

// These reuse two grid command slots. SetUp empties the table before installing them, so those
// slots reach only the probe and the counter setter.
constexpr TCommandType kProbe = ctDBGridNextPage;
constexpr TCommandType kSetCounter = ctDBGridPriorPage;

// Param3 holds the object path for DoCustomActions, and OptionBool arrives at the window as
// keepSize for GoToForm.
TAuAction act(TCommandType command, const QString& p1 = {}, const QString& p3 = {}, bool option = false) {
    TAuAction a;
    a.Command = command;
    a.Param1 = p1;
    a.Param3 = p3;
    a.OptionBool = option;
    return a;
}

TAuAction say(const QString& text, const QString& counter = {}) {
    TAuAction a = act(kProbe, text);
    a.Param2 = counter;
    return a;
}

TAuAction setTo(const QString& counter, int value) {
    TAuAction a = act(kSetCounter, counter);
    a.OptionInt = value;
    return a;
}

TAuAction loopOn(const QString& counter, TAuActions body) {
    TAuAction a = act(ctLoop, counter);
    a.Actions1 = std::move(body);
    return a;
}

class FormCommandsTest : public ::testing::Test {
  protected:
    // The command table and role state are process-wide, so both are saved here and restored in
    // TearDown. Project forms are added in the order Main, Second, Third, giving indices 0, 1 and
    // 2.
    void SetUp() override {
        savedTable = commandTable();
        savedRole = roleState();
        roleState().DesignerRole = false;
        // Only the commands under test: no other family's handler runs here.
        commandTable() = CommandTable{};
        registerFormCommands(commandTable());
        commandTable().set(kProbe, probe);
        commandTable().set(kSetCounter, setCounter);
        runContext.runner = testRunner;
        g_log.clear();
        g_runnerLog.clear();
        for (const char* name : {"Main", "Second", "Third"}) {
            project.Forms.push_back(std::make_unique<TFormData>());
            project.Forms.back()->FormName = QLatin1String(name);
        }
        // The hierarchy is: main is its own main form; child is a modeless form under main; modal
        // was opened modally by child.
        main.main = &main;
        child.main = &main;
        child.parent = &main;
        modal.main = &main;
        modal.parent = &child;
        modal.modal = true;
    }
    // Restores the global table and role changed by SetUp and by cases that switch DesignerRole,
    // so later tests start from the saved state.
    void TearDown() override {
        commandTable() = savedTable;
        roleState() = savedRole;
    }
    CommandTable savedTable;
    RoleState savedRole;
    test::TestHost host;
    StderrMessageSink messages;
    TAutoRunProject project;
    // Members are built in declaration order. The context must follow project, host and messages,
    // and the forms must follow the context they hold by reference.
    RunContext runContext{project, host, messages};
    TestForm main{QStringLiteral("Main"), runContext};
    TestForm child{QStringLiteral("Child"), runContext};
    TestForm modal{QStringLiteral("Modal"), runContext};
};

// The counter is decremented after each pass and the loop continues while it is above zero. In the
// set-to-0 case the trace is: 2 → one pass sets 0 → decrement gives -1 → stop.
TEST_F(FormCommandsTest, LoopCountsItsVariableDownToZero) {
    struct Case {
        const char* name;
        int start;
        TAuActions body;
        QStringList log;
        int end;
    };
    const Case cases[] = {
        {"three passes see 3, 2, 1", 3, {say("pass", "N")}, {"Main:pass=3", "Main:pass=2", "Main:pass=1"}, 0},
        {"zero runs no pass", 0, {say("pass")}, {}, 0},
        {"below zero runs no pass", -2, {say("pass")}, {}, -2},
        {"a body that sets 0 runs once", 2, {say("pass"), setTo("N", 0)}, {"Main:pass"}, -1},
    };
    // Added once and shared by all cases; each case resets the start value.
    main.add(otSimpleText, QStringLiteral("N"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        main.variable("N").IntegerValue = c.start;
        EXPECT_TRUE(RunActions(&main, {loopOn("N", c.body)}));
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(main.variable("N").IntegerValue, c.end);
    }

    // Raising the count inside the body extends the loop: 1 -> set 3 on the
    // first pass, so passes see 1 (then 3-1=2), 2, 1.
    g_log.clear();
    main.variable("N").IntegerValue = 1;
    TAuAction raise = act(ctLoop, "N");
    raise.Actions1 = {say("pass", "N")};
    // The inner loop on "Once" runs its body only on the first outer pass. There it lifts N to 3
    // and drops Once to 0, and its own decrement then leaves Once at -1.
    TAuAction once = loopOn("Once", {setTo("N", 3), setTo("Once", 0)});
    main.add(otSimpleText, QStringLiteral("Once"));
    main.variable("Once").IntegerValue = 1;
    raise.Actions1.push_back(once);
    RunActions(&main, {raise});
    EXPECT_EQ(g_log, (QStringList{"Main:pass=1", "Main:pass=2", "Main:pass=1"}));
}

TEST_F(FormCommandsTest, LoopWithoutBodyOrCounterDoesNothing) {
    main.add(otPanel, QStringLiteral("Panel"));
    main.add(otSimpleText, QStringLiteral("N"));
    main.variable("N").IntegerValue = 2;
    // An empty body does nothing even when the counter is missing.
    EXPECT_FALSE(DoAction(&main, loopOn("Missing", {})));
    EXPECT_FALSE(DoAction(&main, loopOn("N", {})));
    EXPECT_EQ(main.variable("N").IntegerValue, 2);
    EXPECT_FALSE(DoAction(&main, loopOn("Missing", {say("pass")})));
    // A panel has no counter value, so a loop naming it is refused like a missing name.
    EXPECT_FALSE(DoAction(&main, loopOn("Panel", {say("pass")})));
    EXPECT_TRUE(g_log.isEmpty());
}

TEST_F(FormCommandsTest, DoCustomActionsRunsTheVariablesListOnTheCallingForm) {
    main.add(otPanel, QStringLiteral("Box"));
    // The log prefix in the expected results is the calling form's name, not the owner's. The
    // variable's OnMouseUp list runs on the form that issued the command.
    main.add(otSimpleText, QStringLiteral("Box.Custom"))->OnMouseUpActions = {say("main custom")};
    child.add(otSimpleText, QStringLiteral("Custom"))->OnMouseUpActions = {say("child custom")};
    modal.add(otSimpleText, QStringLiteral("Own"))->OnMouseUpActions = {say("own custom")};
    // Has a main form but no parent, for the "[ParentForm]" case that finds nothing.
    TestForm orphan{QStringLiteral("Orphan"), runContext};
    orphan.main = &main;

    struct Case {
        const char* name;
        TestForm* form;
        TAuAction action;
        bool designer;
        QStringList log;
    };
    const Case cases[] = {
        {"own variable", &modal, act(ctDoCustomActions, "Own"), false, {"Modal:own custom"}},
        {"main form's variable, names resolved here",
         &modal,
         act(ctDoCustomActions, "[MainForm]", " Box . Custom "),
         false,
         {"Modal:main custom"}},
        {"parent form's variable",
         &modal,
         act(ctDoCustomActions, "[ParentForm]", "Custom"),
         false,
         {"Modal:child custom"}},
        {"no parent form", &orphan, act(ctDoCustomActions, "[ParentForm]", "Custom"), false, {}},
        {"pseudo-name without a path is an object name",
         &modal,
         act(ctDoCustomActions, "[MainForm]", ""),
         false,
         {}},
        {"pseudo-names are not honoured in the designer",
         &modal,
         act(ctDoCustomActions, "[MainForm]", "Box.Custom"),
         true,
         {}},
        {"not a variable", &main, act(ctDoCustomActions, "Box"), false, {}},
        {"missing object", &main, act(ctDoCustomActions, "Nothing"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        // Set per case because the designer case must not carry over to the next one.
        roleState().DesignerRole = c.designer;
        DoAction(c.form, c.action);
        EXPECT_EQ(g_log, c.log);
    }
}

TEST_F(FormCommandsTest, CloseAndGoToFormArmTheWindowAndTheListGoesOn) {
    // Close and go-to only arm the window, so the probes after them still run. "Nowhere" is not a
    // project form and records no request.
    RunActions(&child, {act(ctCloseForm), say("after close"), act(ctGoToForm, "Third", {}, true),
                        act(ctGoToForm, "Nowhere"), act(ctGoToForm, "Main"), say("after go-to")});
    EXPECT_EQ(child.closeRequests, 1);
    // "Third" is index 2 with the option set; "Main" is index 0 without it.
    EXPECT_EQ(child.goTos, (std::vector<std::pair<int, bool>>{{2, true}, {0, false}}));
    EXPECT_EQ(g_log, (QStringList{"Child:after close", "Child:after go-to"}));

    // The designer (and its preview) never switches forms.
    roleState().DesignerRole = true;
    DoAction(&child, act(ctGoToForm, "Second"));
    EXPECT_EQ(child.goTos.size(), 2u);
}

// The runner only raises the stop flag; the form commands choose whom to close. A modal form
// closes itself, a modeless form closes the main form, and in the designer the running form closes
// itself.
TEST_F(FormCommandsTest, ExitClosesTheModalFormFirstThenTheMainForm) {
    struct Case {
        const char* name;
        TestForm* form;
        TAuAction action;
        bool designer;
        int mainCloses, childCloses, modalCloses;
    };
    const Case cases[] = {
        {"exit on the main form", &main, act(ctExit), false, 1, 0, 0},
        {"exit on a modeless form closes the main form", &child, act(ctExit), false, 1, 0, 0},
        {"exit on a modal form closes that form", &modal, act(ctExit), false, 0, 0, 1},
        {"a modal form that returned with the flag set closes its modal opener", &modal,
         act(ctShowFormModal, "stops"), false, 0, 0, 1},
        {"and a modeless opener closes the main form", &child, act(ctShowFormModal, "stops"), false, 1, 0, 0},
        {"in the designer the running form closes itself", &child, act(ctExit), true, 0, 1, 0},
        {"without the flag nothing closes", &child, act(ctShowForm, "Second"), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each case because the runner leaves it set after Exit or the "stops" modal.
        runContext.stop = false;
        roleState().DesignerRole = c.designer;
        main.closeRequests = child.closeRequests = modal.closeRequests = 0;
        g_log.clear();
        // The probes before and after bracket the command, showing the list runs to its end before
        // any close happens.
        RunActions(c.form, {say("before"), c.action, say("after")});
        // The actions after Exit still run; the closing comes later.
        EXPECT_EQ(g_log, (QStringList{c.form->name + ":before", c.form->name + ":after"}));
        EXPECT_EQ(main.closeRequests, c.mainCloses);
        EXPECT_EQ(child.closeRequests, c.childCloses);
        EXPECT_EQ(modal.closeRequests, c.modalCloses);
    }
}

TEST_F(FormCommandsTest, FormIndependentCommandsGoToTheProjectRunner) {
    int count = 0;
    // Each command that isProjectCommand accepts must reach the runner exactly once, tagged with
    // the calling form. The count pins how many such commands exist.
    for (int command = 0; command < kCommandTypeCount; ++command) {
        if (!isProjectCommand(command)) continue;
        ++count;
        g_runnerLog.clear();
        DoAction(&child, act(TCommandType(command)));
        EXPECT_EQ(g_runnerLog, QStringList{QStringLiteral("%1:Child").arg(command)}) << command;
    }
    EXPECT_EQ(count, 13);
    g_runnerLog.clear();
    // Form commands are handled locally and must never reach the runner.
    for (TCommandType command : {ctCloseForm, ctLoop, ctGoToForm, ctDoCustomActions, ctMessage})
        DoAction(&child, act(command));
    EXPECT_TRUE(g_runnerLog.isEmpty());
}

TEST_F(FormCommandsTest, FindProjectFormAndTrimmedPaths) {
    // The lookup is exact: case and surrounding spaces must match, and -1 means no such form.
    EXPECT_EQ(findProjectForm(project, QStringLiteral("Second")), 1);
    EXPECT_EQ(findProjectForm(project, QStringLiteral("second")), -1);
    EXPECT_EQ(findProjectForm(project, QStringLiteral(" Second")), -1);
    // Only the space around each dotted segment is trimmed; inner spaces such as in "Edit 1" are
    // kept.
    EXPECT_EQ(trimmedObjectPath(QStringLiteral(" Panel1 .  Edit 1 ")), QStringLiteral("Panel1.Edit 1"));
}

} // namespace
