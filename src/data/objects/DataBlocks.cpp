#include "data/objects/DataBlocks.h"

#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"

namespace dovetrel {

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
    default:
        return nullptr;
    }
}

} // namespace dovetrel
