/*
 * Creates the stored block for each data-bound kind and registers this family's rows in the kind
 * table. Every row names makeDataBlock as its factory, so each kind added to the table needs a
 * case in its switch. isDatasetKind picks out the two kinds whose objects hold a dataset.
 */
#include "data/objects/DataBlocks.h"

#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"

namespace dovetrel {

// Each case returns a new block with the defaults its struct declares, e.g. a DBGridBlock with ten
// web rows and the default option bits.
std::unique_ptr<ObjectBlock> makeDataBlock(TObjectType kind) {
    switch (kind) {
    case otDBQuery:
        return std::make_unique<DBQueryBlock>();
    case otDBTable:
        return std::make_unique<DBTableBlock>();
    case otDBNavigator:
        return std::make_unique<DBNavigatorBlock>();
    case otDBGrid:
        return std::make_unique<DBGridBlock>();
    case otDBText:
        return std::make_unique<DBTextBlock>();
    case otDBEdit:
        return std::make_unique<DBEditBlock>();
    case otDBMemo:
        return std::make_unique<DBMemoBlock>();
    case otDBListBox:
        return std::make_unique<DBListBoxBlock>();
    case otDBComboBox:
        return std::make_unique<DBComboBoxBlock>();
    case otDBRadioGroup:
        return std::make_unique<DBRadioGroupBlock>();
    case otDBCheckBox:
        return std::make_unique<DBCheckBoxBlock>();
    case otDBLookupListBox:
        return std::make_unique<DBLookupListBoxBlock>();
    case otDBLookupComboBox:
        return std::make_unique<DBLookupComboBoxBlock>();
    case otDBRichText:
        return std::make_unique<DBRichTextBlock>();
    case otDBImage:
        return std::make_unique<DBImageBlock>();
    // Any kind outside this family, or one added to the table without a case, gives nullptr.
    default:
        return nullptr;
    }
}

// Only these kinds have dataset blocks. The engine registers record-count rows and blob file
// transfer for exactly these two.
bool isDatasetKind(TObjectType kind) {
    return kind == otDBQuery || kind == otDBTable;
}

// using enum lets the rows name NameList and KindGroup members without qualification. The two
// dataset kinds are in the Front group, DBText is Graphic and the rest are Windowed. Each row's
// last braced list holds its NameList members; only DBQuery carries DBQuery and only DBGrid
// carries DBGrid. One add call takes all fifteen rows.
void registerDataKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otDBQuery, "otDBQuery", "DBQuery", Front, 4063, 4064, 0, 24, 24, makeDataBlock, false, {DataSet, DBQuery, SQLParam, LoadObject, SaveObject, SetValue}},
        {otDBTable, "otDBTable", "DBTable", Front, 4061, 4062, 0, 24, 24, makeDataBlock, false, {DataSet, SQLParam, LoadObject, SaveObject, SetValue}},
        {otDBNavigator, "otDBNavigator", "DBNavigator", Windowed, 4059, 4060, 0, 289, 25, makeDataBlock, false, {SetFocusDesktop}},
        {otDBGrid, "otDBGrid", "DBGrid", Windowed, 4056, 4058, 0, 289, 193, makeDataBlock, false, {DBGrid, SetFocusDesktop, SetValue}},
        {otDBText, "otDBText", "DBText", Graphic, 4053, 4054, 0, 97, 17, makeDataBlock, false, {SetValue}},
        {otDBEdit, "otDBEdit", "DBEdit", Windowed, 4051, 4052, 0, 97, 21, makeDataBlock, false, {SetFocus, SetValue}},
        {otDBMemo, "otDBMemo", "DBMemo", Windowed, 4049, 4050, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocus, SetValue}},
        {otDBListBox, "otDBListBox", "DBListBox", Windowed, 4045, 4046, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocus, SetValue}},
        {otDBComboBox, "otDBComboBox", "DBComboBox", Windowed, 4043, 4044, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocus, SetValue}},
        {otDBRadioGroup, "otDBRadioGroup", "DBRadioGroup", Windowed, 4041, 4042, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocusDesktop, SetValue}},
        {otDBCheckBox, "otDBCheckBox", "DBCheckBox", Windowed, 4047, 4048, 0, 97, 17, makeDataBlock, false, {SetFocus, SetValue}},
        {otDBLookupListBox, "otDBLookupListBox", "DBLookupListBox", Windowed, 4039, 4040, 0, 193, 193, makeDataBlock, false, {SetFocus, SetValue}},
        {otDBLookupComboBox, "otDBLookupComboBox", "DBLookupComboBox", Windowed, 4037, 4038, 0, 193, 193, makeDataBlock, false, {SetFocus, SetValue}},
        {otDBRichText, "otDBRichText", "DBRichText", Windowed, 4035, 4036, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocus, SetValue}},
        {otDBImage, "otDBImage", "DBImage", Windowed, 4033, 4034, 0, 193, 193, makeDataBlock, false, {LoadObject, SaveObject, SetFocusDesktop, SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
