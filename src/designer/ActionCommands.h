// What the action editor knows of each of the 44 commands: its name, the
// rows of its parameter panel (caption, the field a row writes, what its
// list offers), its check box, the texts the action list shows, and the
// values a new action starts with. One table drives the panel, so every
// command's panel is a row of data rather than a dialog of its own.
#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace dovetrel {

// The action field a panel row shows and writes.
enum class ParamField : uint8_t { None, Param1, Param2, Param3, Param4, OptionInt };

// What a panel row's drop-down offers.
enum class ParamList : uint8_t {
    None,  // typed text only
    Words, // the row's own words
    Connections,
    Forms,
    Datasets,
    Queries,
    Grids,
    Reports,
    SlideShows,
    MediaPlayers,
    LoadParents,
    LoadObjects,
    SaveObjects,
    FocusObjects,
    Variables,
    ValueObjects,
    // The names the object of the row above has: those an assignment can
    // write, those a source can read, those a comparison can read, and those
    // LoadFromFile and SaveToFile move.
    TargetProperties,
    SourceProperties,
    CompareProperties,
    FileProperties,
    // "[VariableString]" when the row above names a variable.
    FileVariable,
};

// The pseudo-sources a list offers after its object names, in this order.
enum SourceExtra : uint8_t {
    exConstant = 1,       // "[Constant]"
    exTyped = 2,          // the four typed constants
    exConstantString = 4, // "[Constant String]" alone
    exOperators = 8,      // the operator constants
    exGlobal = 16,        // "[Global]"
    exOtherForms = 32,    // "[ParentForm]", "[MainForm]"
};

// The designer's picker behind "Select...".
enum class Picker : uint8_t { None, File, Folder, ObjectsFile };

struct ParamRow {
    const char* caption = nullptr; // nullptr: the command does not use the row
    ParamField field = ParamField::None;
    ParamList list = ParamList::None;
    bool typed = false; // text may be typed besides what the list offers
    uint8_t extras = 0; // SourceExtra bits
    std::vector<const char*> words = {};
    // The OptionInt each word stores; empty: the word's position. A word
    // list on a text field stores the word itself.
    std::vector<int> values = {};
    Picker picker = Picker::None;
    bool desktopOnly = false;
    // The row is enabled only while row 1 holds one of these.
    std::vector<const char*> enabledFor = {};
};

struct CommandEntry {
    TCommandType command = ctDatabase;
    const char* name = "";
    std::array<ParamRow, 5> rows = {};
    const char* check = nullptr; // the check box of OptionBool
    // The variable commands: the captions of rows 2 to 5 for an operation
    // (OptionInt); a row past the end is not used by it.
    std::vector<const char*> (*operationRows)(int operation) = nullptr;
};

// Every command has an entry, offered or not: actions arrive through
// templates, the clipboard and project files too.
const CommandEntry& commandEntry(int command);
// Rows 1 to 5 of the action's panel, with the variable commands' captions
// for its operation.
std::array<ParamRow, 5> panelRows(const TAuAction& action);

enum class ActionContext { Desktop, Web, Project };
// The commands the chooser offers for a list, in the chooser's order. A
// web project gets only what its pages run.
std::vector<TCommandType> offeredCommands(ActionContext context);

// The "Action Type" column and the "Settings" column (without indent).
QString commandName(int command);
QString actionSettingsText(const TAuAction& action);

// The nested lists a command shows in the editor: the header row's "Action
// Type" text and its settings word, first list first.
struct NestedHeader {
    const char* type;
    const char* word;
};
std::vector<NestedHeader> nestedHeaders(TCommandType command, bool web);

// "&Add...": the list's initial command, everything else empty, OptionInt 1.
TAuAction newAction(bool projectList);
// The action after choosing another command in row 0.
TAuAction commandDefaults(TCommandType command);

// The ShowCmd words and the show-command value each stores.
const std::vector<const char*>& showCommandWords();
const std::vector<int>& showCommandValues();

QString fieldText(const TAuAction& action, ParamField field);
void setFieldText(TAuAction& action, ParamField field, const QString& text);

} // namespace dovetrel
