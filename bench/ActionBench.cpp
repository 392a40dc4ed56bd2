// Times the action engine on a Loop of 1,000,000 passes whose body runs three
// actions on a form of 300 objects: an Arithmetic on two variables, an
// IfThenElse on them and a SetPropertyValue into a label. Beside it, in the
// same run, the same loop in Lua 5.4, the reference for a small embedded
// interpreter. An argument gives another number of passes. Names are looked up as actions do it, by path on
// every action; the engine runs once with the form's name index and once walking the tree, which is what the
// index saves.
#include "actions/ActionHost.h"
#include "actions/FormCommands.h"
#include "actions/RunContext.h"
#include "actions/ValueCommands.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "runtime/FormSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kActionsPerPass = 3;
constexpr int kPanels = 30;
constexpr int kRuns = 3;
int kPasses = 1000000;

class QuietHost final : public ActionHost {
  public:
    MessageAnswer messageBox(const QString&, const QString&, MessageIcon, MessageButtons,
                             MessageAnswer defaultAnswer) override {
        return defaultAnswer;
    }
    void showError(const QString& message) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    }
};

// The same form without the index: every name walks the tree.
class TreeWalkForm final : public ActionForm {
  public:
    TreeWalkForm(TAuObject& root, RunContext& run) : m_root(root), m_run(run) {}
    TAuObject* findObject(const QString& path) override { return GetAuObjectFromName(m_root, path); }
    ActionForm* mainForm() override { return this; }
    ActionForm* parentForm() override { return nullptr; }
    ActionHost& host() override { return m_run.host(); }
    RunContext& run() override { return m_run; }

  private:
    TAuObject& m_root;
    RunContext& m_run;
};

TAuObject& addObject(TAuObject& parent, TObjectType kind, const QString& name) {
    auto o = NewAuObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    o->Block = CreateObjectBlock(kind);
    o->Block->initNew(name);
    return *parent.appendChild(std::move(o));
}

// 30 panels of 9 objects each. The objects the loop uses sit in the last
// panel, so a walk over the tree passes nearly every object to find them.
void buildForm(TAuObject& root) {
    const TObjectType kinds[] = {otEdit,    otSimpleText, otStandardButton, otMemo,    otCheckBox,
                                 otListBox, otImage,      otComboBox,       otGroupBox};
    for (int p = 1; p < kPanels; ++p) {
        TAuObject& panel = addObject(root, otPanel, QStringLiteral("Panel%1").arg(p));
        for (int c = 0; c < 9; ++c)
            addObject(panel, kinds[c], QStringLiteral("%1%2").arg(kindInfo(kinds[c]).displayName).arg(c + 1));
    }
    TAuObject& last = addObject(root, otPanel, QStringLiteral("Panel%1").arg(kPanels));
    const std::pair<TObjectType, const char*> lastObjects[] = {
        {otEdit, "Edit1"},      {otStandardButton, "Button1"}, {otMemo, "Memo1"},
        {otCheckBox, "Check1"}, {otSimpleText, "Counter"},     {otSimpleText, "Limit"},
        {otSimpleText, "Step"}, {otSimpleText, "Sum"},         {otSimpleText, "Label1"},
    };
    for (const auto& [kind, name] : lastObjects)
        addObject(last, kind, QLatin1String(name));
}

SimpleTextBlock& variable(TAuObject& root, const char* path) {
    return static_cast<SimpleTextBlock&>(*GetAuObjectFromName(root, QLatin1String(path))->Block);
}

TAuAction act(TCommandType command, const char* p1, const char* p2, const char* p3, const char* p4,
              int option) {
    return TAuAction{command,
                     QLatin1String(p1),
                     QLatin1String(p2),
                     QLatin1String(p3),
                     QLatin1String(p4),
                     false,
                     option,
                     {},
                     {}};
}

TAuAction loopAction() {
    TAuAction loop = act(ctLoop, "Panel30.Counter", "", "", "", 0);
    loop.Actions1 = {
        // Sum := Sum + Step
        act(ctArithmetic, "Panel30.Sum", "Panel30.Sum", "Panel30.Step", "", 1),
        // Sum > Limit, with empty Then and Else
        act(ctIfThenElse, "Panel30.Sum", "Panel30.Limit", "[VariableInteger]", "[VariableInteger]", 1),
        // Label1's caption := Sum as text
        act(ctSetPropertyValue, "Panel30.Label1", "Panel30.Sum", "[Caption]", "[VariableIntegerToString]", 0),
    };
    return loop;
}

// Best of the runs, in seconds.
double timeEngine(ActionForm& form, TAuObject& root) {
    const TAuAction loop = loopAction();
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        variable(root, "Panel30.Counter").IntegerValue = kPasses;
        variable(root, "Panel30.Sum").IntegerValue = 0;
        variable(root, "Panel30.Step").IntegerValue = 1;
        variable(root, "Panel30.Limit").IntegerValue = kPasses / 2;
        const auto start = Clock::now();
        RunEventActions(&form, {loop});
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        if (variable(root, "Panel30.Label1").Caption != QString::number(kPasses)) {
            std::fprintf(stderr, "the loop did not run its passes\n");
            return -1;
        }
    }
    return best;
}

// The same loop as a script would run it: objects in a table by path, each
// name looked up where it is used.
const char* kLuaScript = R"(
local form = {}
for p = 1, 30 do
  form["Panel" .. p] = { caption = "Panel" .. p }
  for c = 1, 9 do form["Panel" .. p .. ".Object" .. c] = { caption = "", integer = 0 } end
end
for c = 5, 9 do form["Panel30.Object" .. c] = nil end
for _, name in ipairs({ "Counter", "Limit", "Step", "Sum", "Label1" }) do
  form["Panel30." .. name] = { caption = "", integer = 0 }
end
local best = math.huge
for run = 1, 3 do
  form["Panel30.Counter"].integer = N
  form["Panel30.Sum"].integer = 0
  form["Panel30.Step"].integer = 1
  form["Panel30.Limit"].integer = N // 2
  local start = os.clock()
  while form["Panel30.Counter"].integer > 0 do
    form["Panel30.Sum"].integer = form["Panel30.Sum"].integer + form["Panel30.Step"].integer
    if form["Panel30.Sum"].integer > form["Panel30.Limit"].integer then else end
    form["Panel30.Label1"].caption = tostring(form["Panel30.Sum"].integer)
    form["Panel30.Counter"].integer = form["Panel30.Counter"].integer - 1
  end
  best = math.min(best, os.clock() - start)
end
assert(form["Panel30.Label1"].caption == tostring(N))
print(string.format("%.6f", best))
)";

std::optional<double> timeLua() {
    const QString lua = QStandardPaths::findExecutable(QStringLiteral("lua5.4"));
    if (lua.isEmpty()) return std::nullopt;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("loop.lua"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    file.write(kLuaScript);
    file.close();
    QProcess process;
    process.start(lua, {QStringLiteral("-e"), QStringLiteral("N = %1").arg(kPasses), script});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) return std::nullopt;
    bool ok = false;
    const double seconds = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(seconds) : std::nullopt;
}

double nsPerAction(double seconds) {
    return seconds * 1e9 / (double(kPasses) * kActionsPerPass);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) kPasses = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    registerValueCommands(commandTable());
    registerFormCommands(commandTable());
    QuietHost host;
    StderrMessageSink messages;
    const TAutoRunProject project;
    RunContext run(project, host, messages);
    FormSession indexed(run);
    TAuObject& root = *indexed.rootObject();
    buildForm(root);
    indexed.childObjectsReplaced(root);
    int objects = 0;
    forEachObject(root, [&](TAuObject&) { ++objects; });

    TreeWalkForm walking(root, run);
    const double engine = timeEngine(indexed, root);
    const double walk = timeEngine(walking, root);
    if (engine < 0 || walk < 0) return 1;
    std::printf("Loop of %d passes x %d actions on a form of %d objects (best of %d)\n", kPasses,
                kActionsPerPass, objects, kRuns);
    std::printf("  action engine, indexed names  : %8.1f ns per action  (%.3f s)\n", nsPerAction(engine),
                engine);
    std::printf("  action engine, tree-walk names: %8.1f ns per action  (%.3f s)\n", nsPerAction(walk), walk);
    const std::optional<double> lua = timeLua();
    if (!lua) {
        std::printf("  Lua 5.4: lua5.4 not found or failed; no reference\n");
        return 0;
    }
    std::printf("  Lua 5.4 (lua5.4 -e)          : %8.1f ns per action  (%.3f s)\n", nsPerAction(*lua), *lua);
    std::printf("  ratio engine / Lua            : %8.2f\n", engine / *lua);
    return 0;
}
