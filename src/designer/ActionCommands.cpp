/*
 * Describes every action command for the action editor. It gives the command's name, up to five
 * parameter rows (caption, which action field the row edits, and where its choices come from), an
 * optional option caption and, for the variable commands, a function that picks the row captions
 * from the chosen operation. The entries are built once, sorted by command value and looked up by
 * index. From the table and an action's fields, the public functions build the panel rows, the
 * one-line settings text, the commands each context offers and a new action's default values.
 */
#include "designer/ActionCommands.h"

#include "actions/CommandSets.h"

#include <algorithm>

namespace dovetrel {

namespace {

using W = std::vector<const char*>;

// Paired with kShowCmdValues by position: the ShowCmd row shows the word at index i and stores the
// value at index i, so "SW_MAXIMIZE" stores 3.
const W kShowCmdWords = {"SW_HIDE",   "SW_MAXIMIZE",       "SW_MINIMIZE",      "SW_RESTORE",
                         "SW_SHOW",   "SW_SHOWDEFAULT",    "SW_SHOWMINIMIZED", "SW_SHOWMINNOACTIVE",
                         "SW_SHOWNA", "SW_SHOWNOACTIVATE", "SW_SHOWNORMAL"};
const std::vector<int> kShowCmdValues = {0, 3, 6, 9, 5, 10, 2, 7, 8, 4, 1};

// The stored OptionInt is the index in this list; for example, Delete is stored as 9, and
// actionSettingsText reads the same index back.
const W kDataSetOps = {"Open",   "Close",  "First",  "Last", "Prior",  "Next",   "Edit",
                       "Append", "Insert", "Delete", "Post", "Cancel", "Refresh"};
const W kMessageIcons = {"WARNING[OK]", "INFORMATION[OK]", "STOP[OK]", "QUESTION[YES,NO]",
                         "QUESTION[YES,NO,CANCEL]"};
const W kComparisons = {"Target = Source", "Target > Source",  "Target >= Source",
                        "Target < Source", "Target <= Source", "Target <> Source"};
const W kDialogs = {"[Open Dialog]",         "[Save Dialog]",           "[Open Picture Dialog]",
                    "[Save Picture Dialog]", "[Open Text File Dialog]", "[Save Text File Dialog]",
                    "[Color Dialog]",        "[Font Dialog]",           "[Select Directory]"};
const W kSlideShowOps = {"Play", "Stop", "First", "Last", "Prior", "Next"};
const W kMediaOps = {"Play", "Pause", "Stop", "Close"};

const W kFileAndDirOps = {"GetSpecialFolder",    "CreateDir",           "DirExists",
                          "FileExists",          "GetFolderNames",      "GetFileNames",
                          "RemoveDir",           "DeleteFile",          "Copy",
                          "IniFileReadString",   "IniFileReadInteger",  "IniFileReadFloat",
                          "IniFileReadBoolean",  "IniFileReadColor",    "IniFileReadDateTime",
                          "IniFileWriteString",  "IniFileWriteInteger", "IniFileWriteFloat",
                          "IniFileWriteBoolean", "IniFileWriteColor",   "IniFileWriteDateTime"};
const W kStringOps = {"Part", "Delete", "Length", "LowerCase", "UpperCase", "Pos", "Replace", "Trim"};
const W kColorOps = {"GetRed", "GetGreen", "GetBlue", "SetRed", "SetGreen", "SetBlue"};
const W kDateTimeOps = {"Now",           "FormatDateTime", "GetYear",   "GetMonth",       "GetDay",
                        "GetHour",       "GetMinute",      "GetSecond", "GetMillisecond", "SetYear",
                        "SetMonth",      "SetDay",         "SetHour",   "SetMinute",      "SetSecond",
                        "SetMillisecond"};
const W kRegistryOps = {"ReadString",   "ReadInteger",   "ReadFloat",    "ReadBoolean", "ReadColor",
                        "ReadDateTime", "WriteString",   "WriteInteger", "WriteFloat",  "WriteBoolean",
                        "WriteColor",   "WriteDateTime", "CreateKey",    "DeleteKey",   "DeleteValue",
                        "KeyExists",    "ValueExists"};
const W kShellOps = {"ShellExecute", "FindExecutable", "FindWindow", "SetForegroundWindow"};
const W kApplicationOps = {"GetApplicationDirectory", "GetParamCount", "GetParamStr", "Minimize", "Restore"};
// OptionInt indexes this list. actionSettingsText later replaces the X, Y and Z in the chosen
// formula with the three variable names.
const W kArithmeticOps = {"[X.String = Y.String + Z.String]",    "[X.Integer = Y.Integer + Z.Integer]",
                          "[X.Float = Y.Float + Z.Float]",       "[X.Float = Y.Float + Z.Integer]",
                          "[X.Float = Y.Integer + Z.Float]",     "[X.Float = Y.Integer + Z.Integer]",
                          "[X.Integer = Y.Integer - Z.Integer]", "[X.Float = Y.Float - Z.Float]",
                          "[X.Float = Y.Float - Z.Integer]",     "[X.Float = Y.Integer - Z.Float]",
                          "[X.Float = Y.Integer - Z.Integer]",   "[X.Integer = Y.Integer * Z.Integer]",
                          "[X.Float = Y.Float * Z.Float]",       "[X.Float = Y.Float * Z.Integer]",
                          "[X.Float = Y.Integer * Z.Float]",     "[X.Float = Y.Integer * Z.Integer]",
                          "[X.Integer = Y.Integer / Z.Integer]", "[X.Float = Y.Float / Z.Float]",
                          "[X.Float = Y.Float / Z.Integer]",     "[X.Float = Y.Integer / Z.Float]",
                          "[X.Float = Y.Integer / Z.Integer]"};

W labels(std::initializer_list<const char*> texts) {
    return W(texts);
}

// The single caption used by operations that take only one variable.
const W kVariableObject = {"Variable Object:"};

// For example, operation 8 (Copy) has two captions, and the ini operations 9 to 20 have four. An
// out-of-range operation gives no captions, so panelRows leaves only the Action row.
W fileAndDirRows(int op) {
    if (op >= 0 && op <= 7) return kVariableObject;
    if (op == 8) return labels({"Source Variable:", "Target Variable:"});
    if (op >= 9 && op <= 20) return labels({"File Name:", "Section:", "Ident:", "Value:"});
    return {};
}

W stringRows(int op) {
    // Part and Delete (0 and 1) take two rows, Pos (5) two, Replace (6) three, and Length,
    // LowerCase, UpperCase and Trim one each.
    if (op == 0 || op == 1) return labels({"String and Index:", "Count:"});
    if (op == 5) return labels({"Substring and Result:", "String:"});
    if (op == 6) return labels({"String:", "OldPattern:", "NewPattern:"});
    return op >= 0 && op <= 7 ? kVariableObject : W();
}

W colorRows(int op) {
    return op >= 0 && op <= 5 ? kVariableObject : W();
}

W dateTimeRows(int op) {
    return op >= 0 && op <= 15 ? kVariableObject : W();
}

W registryRows(int op) {
    // CreateKey, DeleteKey and KeyExists take only the key. DeleteValue and ValueExists take two
    // rows. The read and write operations 0 to 11 take three.
    if (op == 12 || op == 13 || op == 15) return labels({"Key:"});
    if (op == 14) return labels({"Key:", "Value Name:"});
    if (op == 16) return labels({"Key and Result:", "Value Name:"});
    return op >= 0 && op <= 11 ? labels({"Key:", "Value Name:", "Value:"}) : W();
}

W shellRows(int op) {
    if (op == 0) return labels({"Operation and ShowCmd:", "File:", "Parameters:", "Directory and Result:"});
    if (op == 1) return labels({"File:", "Directory:", "Result:"});
    // FindWindow and SetForegroundWindow (2 and 3) take a single variable.
    return op >= 2 && op <= 3 ? kVariableObject : W();
}

W applicationRows(int op) {
    return op >= 0 && op <= 2 ? kVariableObject : W();
}

W arithmeticRows(int op) {
    return op >= 0 && op <= 20 ? labels({"Variable Object X:", "Variable Object Y:", "Variable Object Z:"})
                               : W();
}

constexpr ParamField P1 = ParamField::Param1, P2 = ParamField::Param2, P3 = ParamField::Param3,
                     P4 = ParamField::Param4, OI = ParamField::OptionInt;

// A row that picks from a list; extras is passed through to the row unchanged.
ParamRow pick(const char* caption, ParamField field, ParamList list, uint8_t extras = 0) {
    return {.caption = caption, .field = field, .list = list, .extras = extras};
}
// A row whose value can also be typed, with an optional list of suggestions.
ParamRow text(const char* caption, ParamField field, ParamList list = ParamList::None) {
    return {.caption = caption, .field = field, .list = list, .typed = true};
}
// A fixed word choice. When values are given, they pair with the words by position, as in the
// ShowCmd and Output rows.
ParamRow words(const char* caption, ParamField field, W choices, std::vector<int> values = {}) {
    return {.caption = caption,
            .field = field,
            .list = ParamList::Words,
            .words = std::move(choices),
            .values = std::move(values)};
}
// A typed file or folder row; it always edits Param1.
ParamRow file(const char* caption, Picker picker) {
    return {.caption = caption, .field = P1, .typed = true, .picker = picker};
}

CommandEntry variableCommand(TCommandType command, const char* name, W ops, W (*rows)(int)) {
    // Row 0 holds the operation in OptionInt. The captions of the variable rows stay empty here
    // and are filled in by panelRows from `rows`.
    CommandEntry e{command, name, {words("Action:", OI, std::move(ops))}};
    // Rows 2 to 5 carry Param1 to Param4; their captions follow the operation.
    const ParamField fields[] = {P1, P2, P3, P4};
    for (size_t i = 0; i < 4; ++i)
        e.rows[i + 1] = pick("", fields[i], ParamList::Variables);
    e.operationRows = rows;
    return e;
}

// Entries may be pushed in any order because entries() sorts them. Commands such as CloseForm and
// Exit carry no rows at all.
std::vector<CommandEntry> buildEntries() {
    const ParamRow reportRow = pick("Report:", P1, ParamList::Reports);
    const ParamRow formRow = pick("Form Name:", P1, ParamList::Forms);
    std::vector<CommandEntry> e;
    e.push_back({ctDatabase,
                 "Database",
                 {pick("Database:", P1, ParamList::Connections), words("Action:", OI, {"Open", "Close"})}});
    e.push_back({ctDataSet,
                 "DataSet",
                 {pick("DataSet:", P1, ParamList::Datasets), words("Action:", OI, kDataSetOps)}});
    e.push_back({ctDataSetLocate,
                 "DataSetLocate",
                 {pick("DataSet Object:", P1, ParamList::Datasets),
                  text("Key Field:", P3, ParamList::TargetProperties),
                  pick("Key Value Object:", P2, ParamList::ValueObjects, exTyped),
                  text("Key Value:", P4, ParamList::CompareProperties)},
                 "Partial Key"});
    e.push_back({ctExecuteSQL, "ExecuteSQL", {pick("DBQuery:", P1, ParamList::Queries)}});
    e.push_back({ctDBGridNextPage, "DBGridNextPage", {pick("DBGrid:", P1, ParamList::Grids)}});
    e.push_back({ctDBGridPriorPage, "DBGridPriorPage", {pick("DBGrid:", P1, ParamList::Grids)}});
    e.push_back({ctPreviewPreport, "PreviewReport", {reportRow}});
    // "Printer" is the first word but stores 1; "PDF File" stores 0.
    e.push_back({ctPrintReport,
                 "PrintReport (or ExportReport)",
                 {reportRow, words("Output:", OI,
                                   {"Printer", "PDF File (.pdf)", "RichText File (.rtf)", "Excel File (.xls)",
                                    "Text File (.txt)"},
                                   {1, 0, 2, 3, 4})}});
    e.push_back({ctPrinterSetup, "PrinterSetup", {reportRow}});
    e.push_back({ctCloseForm, "CloseForm"});
    e.push_back({ctExit, "Exit"});
    e.push_back({ctShowForm, "ShowForm", {formRow}});
    e.push_back({ctShowFormModal, "ShowFormModal", {formRow}});
    {
        ParamRow icons = words("Icon and Buttons:", OI, kMessageIcons);
        // The icon row is marked desktopOnly, and nestedHeaders also gives a web page's message
        // box no Yes and No lists.
        icons.desktopOnly = true;
        e.push_back({ctMessage,
                     "ShowMessage",
                     {pick("Message Object:", P1, ParamList::ValueObjects, exConstantString),
                      text("Message String:", P3, ParamList::TargetProperties), icons}});
    }
    e.push_back({ctShellExecute,
                 "ShellExecute",
                 {pick("File Object:", P1, ParamList::ValueObjects, exConstantString),
                  text("File Name String:", P3, ParamList::TargetProperties),
                  text("Parameters:", P2, ParamList::Variables),
                  words("Operation:", P4, {"open", "print", "explore"}),
                  words("ShowCmd:", OI, kShowCmdWords, kShowCmdValues)}});
    e.push_back({ctSetPropertyValue,
                 "SetPropertyValue",
                 {pick("Target Object:", P1, ParamList::ValueObjects, exOtherForms),
                  text("Target Property(Field):", P3, ParamList::TargetProperties),
                  pick("Source Object:", P2, ParamList::ValueObjects,
                       exConstant | exTyped | exOperators | exGlobal | exOtherForms),
                  text("Source Property(Field):", P4, ParamList::SourceProperties)}});
    e.push_back({ctIfThenElse,
                 "IfThenElse",
                 {pick("Target Object:", P1, ParamList::ValueObjects, exConstant | exTyped | exOtherForms),
                  text("Target Property(Field):", P3, ParamList::CompareProperties),
                  pick("Source Object:", P2, ParamList::ValueObjects, exConstant | exTyped | exOtherForms),
                  text("Source Property(Field):", P4, ParamList::CompareProperties),
                  words("If:", OI, kComparisons)}});
    e.push_back({ctLoop, "Loop", {pick("Counter(VariableInteger):", P1, ParamList::Variables)}});
    // The two file commands share one row layout and differ only in command, name and the list of
    // objects offered.
    for (const auto& [command, name, objects] :
         {std::tuple{ctLoadFromFile, "LoadFromFile", ParamList::LoadObjects},
          std::tuple{ctSaveToFile, "SaveToFile", ParamList::SaveObjects}})
        e.push_back({command,
                     name,
                     {pick("Object:", P1, objects), text("Property(Field):", P3, ParamList::FileProperties),
                      pick("File Variable(Label):", P2, ParamList::Variables, exConstantString),
                      text("File Name:", P4, ParamList::FileVariable)}});
    {
        ParamRow filter = text("File Filter:", P3);
        // The filter row is enabled for these two dialog types only; actionSettingsText adds the
        // filter under the same condition.
        filter.enabledFor = {"[Open Dialog]", "[Save Dialog]"};
        e.push_back({ctDialog,
                     "Dialog",
                     {words("Dialog Type:", P1, kDialogs), filter,
                      pick("Variable Object (Label):", P2, ParamList::Variables)},
                     "VariableBoolean return result state (OK or Cancel)"});
    }
    {
        ParamRow label = text("Label:", P3);
        // The label row is enabled only for these two targets, which are also the only targets
        // whose settings text includes Param3.
        label.enabledFor = {"[MainForm]", "[ParentForm]"};
        e.push_back({ctDoCustomActions,
                     "DoCustomActions",
                     {pick("CustomActions Object:", P1, ParamList::Variables, exOtherForms), label}});
    }
    e.push_back({ctSetFocus, "SetFocus", {pick("Object:", P1, ParamList::FocusObjects)}});
    e.push_back({ctOpenRunFile,
                 "OpenRunFile",
                 {file("File Name:", Picker::File), text("Parameter:", P2), text("Default Directory:", P3)},
                 "Wait for the process to finish executing"});
    e.push_back({ctVisitWebsite, "VisitWebsite", {text("Website URL:", P1)}});
    e.push_back({ctSendEmail, "SendEmail", {text("Email Address:", P1)}});
    e.push_back({ctPrintDocument, "PrintDocument", {file("File Name:", Picker::File)}});
    e.push_back({ctBrowse, "Browse", {file("Folder Name:", Picker::Folder)}});
    e.push_back({ctPlaySound, "PlaySound", {file("File Name:", Picker::File)}, "Loop"});
    e.push_back({ctStopSound, "StopSound"});
    e.push_back({ctPlayBackMusic, "PlayBackMusic", {file("File Name:", Picker::File)}, "Loop"});
    e.push_back({ctStopBackMusic, "StopBackMusic"});
    e.push_back(
        {ctSlideShow,
         "SlideShow",
         {pick("SlideShow Object:", P1, ParamList::SlideShows), words("Action:", OI, kSlideShowOps)}});
    e.push_back(
        {ctMediaPlayer,
         "MediaPlayer",
         {pick("MediaPlayer Object:", P1, ParamList::MediaPlayers), words("Action:", OI, kMediaOps)}});
    e.push_back(
        {ctLoadChildObjects,
         "LoadObjects",
         {file("File Name:", Picker::ObjectsFile), pick("Parent Object:", P2, ParamList::LoadParents)}});
    e.push_back({ctGoToForm, "GotoForm", {formRow}, "Keep form size and menu bar"});
    e.push_back(variableCommand(ctFileAndDir, "FileAndDir", kFileAndDirOps, fileAndDirRows));
    e.push_back(variableCommand(ctString, "String", kStringOps, stringRows));
    e.push_back(variableCommand(ctColor, "Color", kColorOps, colorRows));
    e.push_back(variableCommand(ctDateTime, "DateTime", kDateTimeOps, dateTimeRows));
    e.push_back(variableCommand(ctRegistry, "Registry", kRegistryOps, registryRows));
    e.push_back(variableCommand(ctShell, "Shell", kShellOps, shellRows));
    e.push_back(variableCommand(ctApplication, "Application", kApplicationOps, applicationRows));
    e.push_back(variableCommand(ctArithmetic, "Arithmetic", kArithmeticOps, arithmeticRows));
    return e;
}

const std::vector<CommandEntry>& entries() {
    static const std::vector<CommandEntry> table = [] {
        // commandEntry indexes by command value. After sorting, entry i therefore describes
        // command i only while the command values run from 0 with exactly one entry each.
        std::vector<CommandEntry> e = buildEntries();
        // Looked up by command value: each entry sits at its own index.
        std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.command < b.command; });
        return e;
    }();
    return table;
}

QString word(const W& list, int index) {
    // An index outside the list gives an empty string instead of failing, so corrupt OptionInt
    // values still produce readable text.
    return index >= 0 && size_t(index) < list.size() ? QLatin1String(list[size_t(index)]) : QString();
}

} // namespace

const CommandEntry& commandEntry(int command) {
    const std::vector<CommandEntry>& table = entries();
    // An out-of-range command gets a default-constructed entry. It is static, so the returned
    // reference stays valid.
    static const CommandEntry unknown{};
    return command >= 0 && size_t(command) < table.size() ? table[size_t(command)] : unknown;
}

// Copies the entry's rows, keeps row 0 and gives the rows after it the captions for the action's
// operation; rows beyond the caption count are cleared. Example: Registry with OptionInt 14 gets
// "Key:" and "Value Name:" on rows 1 and 2, and rows 3 and 4 become empty.
std::array<ParamRow, 5> panelRows(const TAuAction& action) {
    const CommandEntry& entry = commandEntry(action.Command);
    std::array<ParamRow, 5> rows = entry.rows;
    if (entry.operationRows) {
        const std::vector<const char*> captions = entry.operationRows(action.OptionInt);
        for (size_t i = 1; i < rows.size(); ++i) {
            if (i - 1 < captions.size())
                rows[i].caption = captions[i - 1];
            else
                rows[i] = {};
        }
    }
    return rows;
}

std::vector<TCommandType> offeredCommands(ActionContext context) {
    // Project-level lists offer only the two form-showing commands.
    if (context == ActionContext::Project) return {ctShowFormModal, ctShowForm};
    static const std::vector<TCommandType> desktop = {
        ctSetPropertyValue, ctIfThenElse,    ctLoop,     ctDoCustomActions, ctSetFocus,    ctLoadFromFile,
        ctSaveToFile,       ctDialog,        ctMessage,  ctShellExecute,    ctExit,        ctDataSet,
        ctExecuteSQL,       ctDataSetLocate, ctDatabase, ctPreviewPreport,  ctPrintReport, ctPrinterSetup,
        ctShowFormModal,    ctShowForm,      ctGoToForm, ctCloseForm};
    if (context == ActionContext::Desktop) return desktop;
    static const std::vector<TCommandType> web = {
        ctSetPropertyValue, ctIfThenElse,    ctLoop,           ctDoCustomActions,
        ctSetFocus,         ctMessage,       ctExit,           ctDataSet,
        ctExecuteSQL,       ctDataSetLocate, ctDBGridNextPage, ctDBGridPriorPage,
        ctShowFormModal,    ctCloseForm,     ctVisitWebsite};
    // The web list keeps its order but drops any command the web page cannot run.
    std::vector<TCommandType> offered;
    for (TCommandType command : web)
        if (WebPageRunsCommand(command)) offered.push_back(command);
    return offered;
}

QString commandName(int command) {
    return QLatin1String(commandEntry(command).name);
}

// Builds the one-line description shown for an action, from the command's fields and its operation
// words.
QString actionSettingsText(const TAuAction& a) {
    const QString name = commandName(a.Command);
    const QString dot = QStringLiteral(".");
    switch (a.Command) {
    case ctDatabase:
        return a.Param1 + dot + word({"Open", "Close"}, a.OptionInt);
    case ctDataSet:
        return a.Param1 + dot + word(kDataSetOps, a.OptionInt);
    case ctDataSetLocate:
        return a.Param1 + QStringLiteral(".Locate(") + a.Param3 + QStringLiteral(", ") + a.Param2 + dot +
               a.Param4 + (a.OptionBool ? QStringLiteral(", [PartialKey]") : QString()) + QStringLiteral(")");
    case ctExecuteSQL:
        return a.Param1 + QStringLiteral(".ExecuteSQL");
    case ctDBGridNextPage:
        return a.Param1 + QStringLiteral(".NextPage");
    case ctDBGridPriorPage:
        return a.Param1 + QStringLiteral(".PriorPage");
    case ctPreviewPreport:
        return a.Param1 + QStringLiteral(".Preview");
    case ctPrinterSetup:
        return a.Param1 + QStringLiteral(".PrinterSetup");
    case ctPrintReport: {
        // The index is the stored OptionInt. ".ExportPDF" at 0 and ".Print" at 1 agree with the
        // Output row, which stores 0 for PDF and 1 for Printer. An unknown value gives just a dot.
        const QString out = word({".ExportPDF", ".Print", ".ExportRichText", ".ExportExcel", ".ExportText",
                                  ".ExportWMF", ".ExportCSV"},
                                 a.OptionInt);
        return a.Param1 + (out.isEmpty() ? dot : out);
    }
    case ctCloseForm:
        return QStringLiteral("[Form].Close");
    case ctExit:
        return QStringLiteral("[Application].Exit");
    case ctShowForm:
        return a.Param1 + QStringLiteral(".Show");
    case ctShowFormModal:
        return a.Param1 + QStringLiteral(".ShowModal");
    case ctMessage:
        return QStringLiteral("ShowMessage(") + a.Param1 + dot + a.Param3 + QStringLiteral(", ") +
               word(kMessageIcons, a.OptionInt) + QStringLiteral(")");
    case ctShellExecute:
        return QStringLiteral("ShellExecute([") + a.Param4 + QStringLiteral("], ") + a.Param1 + dot +
               a.Param3 + (a.Param2.isEmpty() ? QString() : QStringLiteral(", Parameters: ") + a.Param2) +
               QStringLiteral(")");
    case ctSetPropertyValue:
        return a.Param1 + dot + a.Param3 + QStringLiteral(" = ") + a.Param2 + dot + a.Param4;
    case ctIfThenElse: {
        const QString op = word({" = ", " > ", " >= ", " < ", " <= ", " <> "}, a.OptionInt);
        // An unknown comparison leaves two spaces between the operands.
        return QStringLiteral("If ") + a.Param1 + dot + a.Param3 +
               (op.isEmpty() ? QStringLiteral("  ") : op) + a.Param2 + dot + a.Param4;
    }
    case ctLoop:
        return QStringLiteral("Loop Count ") + a.Param1;
    case ctLoadFromFile:
    case ctSaveToFile: {
        const bool load = a.Command == ctLoadFromFile;
        return (load ? QStringLiteral("Load ") : QStringLiteral("Save ")) + a.Param1 + dot + a.Param3 +
               (load ? QStringLiteral(" From File ") : QStringLiteral(" To File ")) + a.Param2 + dot +
               a.Param4;
    }
    case ctDialog: {
        QString s = a.Param1 + QStringLiteral(" -> ") + a.Param2;
        if ((a.Param1 == QLatin1String("[Open Dialog]") || a.Param1 == QLatin1String("[Save Dialog]")) &&
            !a.Param3.isEmpty())
            s += QStringLiteral(", File Filter: ") + a.Param3;
        if (a.OptionBool) s += QStringLiteral(", VariableBoolean for result (OK or Cancel)");
        return s;
    }
    case ctDoCustomActions:
        if (a.Param1 == QLatin1String("[MainForm]") || a.Param1 == QLatin1String("[ParentForm]"))
            return a.Param1 + dot + a.Param3 + QStringLiteral(".DoCustomActions");
        return a.Param1 + QStringLiteral(".DoCustomActions");
    case ctSetFocus:
        return a.Param1 + QStringLiteral(".SetFocus");
    case ctOpenRunFile:
        return name + QStringLiteral(" ") + a.Param1 + QStringLiteral(", ") + a.Param2 +
               QStringLiteral(", ") + a.Param3 + (a.OptionBool ? QStringLiteral(" [Wait]") : QString());
    case ctStopSound:
    case ctStopBackMusic:
        return name;
    case ctSlideShow:
        return a.Param1 + word({".Play", ".Stop", ".First", ".Last", ".Prior", ".Next"}, a.OptionInt);
    case ctMediaPlayer:
        return a.Param1 + word({".Play", ".Pause", ".Stop", ".Close"}, a.OptionInt);
    case ctLoadChildObjects:
        return a.Param2 + QStringLiteral(".LoadObjects From ") + a.Param1;
    case ctArithmetic: {
        // "[X.Integer = Y.Integer + Z.Integer]" with the variables' names for X, Y and Z.
        QString formula = word(kArithmeticOps, a.OptionInt);
        if (formula.isEmpty()) return name;
        // Drops the brackets and splits on spaces. Only tokens such as "X.Integer" are rewritten;
        // "=", "+" and the other one-character tokens are kept. Example: Param1 "Total", Param2
        // "A", Param3 "B" and OptionInt 1 give "Total.Integer = A.Integer + B.Integer".
        QStringList tokens = formula.mid(1, formula.size() - 2).split(u' ');
        for (QString& token : tokens) {
            if (token.size() < 2 || token[1] != u'.') continue;
            const char16_t v = token[0].unicode();
            // Any other letter maps to Param3; the formulas only contain X, Y and Z.
            const QString& param = v == u'X' ? a.Param1 : v == u'Y' ? a.Param2 : a.Param3;
            token = param + token.mid(1);
        }
        return tokens.join(u' ');
    }
    case ctFileAndDir:
    case ctString:
    case ctColor:
    case ctDateTime:
    case ctRegistry:
    case ctShell:
    case ctApplication: {
        const CommandEntry& entry = commandEntry(a.Command);
        // These commands are all built by variableCommand, so operationRows is set. The caption
        // count decides how many parameters are listed; for example, String with Replace (6) gives
        // "String.Replace " followed by Param1, Param2 and Param3 separated by commas.
        const size_t used = entry.operationRows(a.OptionInt).size();
        const QString params[] = {a.Param1, a.Param2, a.Param3, a.Param4};
        QStringList inUse;
        for (size_t i = 0; i < used && i < 4; ++i)
            inUse << params[i];
        return name + dot + word(entry.rows[0].words, a.OptionInt) + QStringLiteral(" ") +
               inUse.join(QStringLiteral(", "));
    }
    default:
        // For example, VisitWebsite, SendEmail and PrintDocument read as the command name followed
        // by Param1.
        return name + QStringLiteral(" ") + a.Param1;
    }
}

// Each pair holds a nested list's heading and its short name. Commands without nested lists, and
// web message boxes, return none.
std::vector<NestedHeader> nestedHeaders(TCommandType command, bool web) {
    switch (command) {
    case ctIfThenElse:
        return {{"Then Actions", "Then"}, {"Else Actions", "Else"}};
    case ctLoop:
        return {{"Loop Actions", "Loop"}};
    case ctMessage:
        // A web page's message box has only an OK button.
        if (web) return {};
        return {{"Yes Button Actions", "Yes Button"}, {"No Button Actions", "No Button"}};
    default:
        return {};
    }
}

TAuAction newAction(bool projectList) {
    TAuAction a;
    // OptionInt 1 is the default for a new action as for commandDefaults; for ShowFormModal and
    // SetPropertyValue it is simply the starting value.
    a.Command = projectList ? ctShowFormModal : ctSetPropertyValue;
    a.OptionInt = 1;
    return a;
}

TAuAction commandDefaults(TCommandType command) {
    TAuAction a;
    a.Command = command;
    // For PrintReport, 1 is the stored value of "Printer" in the Output row, so that is the
    // default output.
    a.OptionInt = 1;
    switch (command) {
    case ctDatabase:
    case ctDataSet:
    case ctIfThenElse:
    case ctSlideShow:
    case ctMediaPlayer:
        // These commands start at the first word of their operation or comparison list.
        a.OptionInt = 0;
        break;
    case ctDataSetLocate:
    case ctDialog:
    case ctGoToForm:
        a.OptionBool = true;
        break;
    case ctMessage:
        a.Param1 = QStringLiteral("[Constant String]");
        break;
    case ctShellExecute:
        a.Param1 = QStringLiteral("[Constant String]");
        a.Param4 = QStringLiteral("open");
        break;
    default:
        // This covers the variable commands through enum order, relying on them lying between
        // ctFileAndDir and ctArithmetic; each starts at operation 0.
        if (command >= ctFileAndDir && command <= ctArithmetic) a.OptionInt = 0;
        break;
    }
    return a;
}

const std::vector<const char*>& showCommandWords() {
    return kShowCmdWords;
}

const std::vector<int>& showCommandValues() {
    return kShowCmdValues;
}

QString fieldText(const TAuAction& action, ParamField field) {
    switch (field) {
    case ParamField::Param1:
        return action.Param1;
    case ParamField::Param2:
        return action.Param2;
    case ParamField::Param3:
        return action.Param3;
    case ParamField::Param4:
        return action.Param4;
    case ParamField::OptionInt:
        // OptionInt is shown as decimal text.
        return QString::number(action.OptionInt);
    case ParamField::None:
        break;
    }
    return {};
}

void setFieldText(TAuAction& action, ParamField field, const QString& text) {
    switch (field) {
    case ParamField::Param1:
        action.Param1 = text;
        break;
    case ParamField::Param2:
        action.Param2 = text;
        break;
    case ParamField::Param3:
        action.Param3 = text;
        break;
    case ParamField::Param4:
        action.Param4 = text;
        break;
    case ParamField::OptionInt:
        // QString::toInt gives 0 for text that is not a number, so such text stores operation 0.
        action.OptionInt = text.toInt();
        break;
    case ParamField::None:
        break;
    }
}

} // namespace dovetrel
