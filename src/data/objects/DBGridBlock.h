// otDBGrid: a data grid with its web settings and its customised columns.
#pragma once

#include "data/objects/DBControlBlocks.h"

#include <initializer_list>
#include <vector>

namespace dovetrel {

namespace data {

// Bits of the grid's 16-bit option set.
enum TDBGridOption : uint8_t {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect,
    dgTitleClick,
    dgTitleHotTrack
};

constexpr int16_t gridOptions(std::initializer_list<TDBGridOption> options) {
    int bits = 0;
    for (TDBGridOption o : options)
        bits |= 1 << o;
    return int16_t(bits);
}

inline constexpr int16_t kDefaultGridOptions =
    gridOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                 dgConfirmDelete, dgCancelOnExit, dgTitleClick, dgTitleHotTrack});

} // namespace data

// One customised column: routine numbers of its own, but no version word.
struct DBGridColumnBlock final : SubBlock {
    uint8_t Alignment = data::taLeftJustify;
    TColor Color = clWindow;
    int32_t DropDownRows = 7;
    QString FieldName;
    TFontData Font;
    QStringList PickList; // in a web project its first line is the click link field
    bool ReadOnly = false;
    int32_t Width = 64;
    uint8_t TitleAlignment = data::taLeftJustify;
    QString TitleCaption;
    TColor TitleColor = clBtnFace;
    TFontData TitleFont;

    bool hasVersion() const override { return false; }
    int writeRoutine() const override { return 4055; }
    int readRoutine() const override { return 4057; }
    void fields(FieldVisitor& v) override;
};

struct DBGridBlock final : KindBlock<otDBGrid> {
    int32_t WebRowLimit = 10; // rows per web page
    TColor WebRowCurrentColor = 0xFFFF00;
    TColor WebRowAlternateColor = 0xF2F2F2;
    TColor WebRollOverColor = clNone; // no roll-over highlight
    bool WebRowClick = false;
    bool WebFromStart = false;
    bool WebUseFrame = false;
    bool WebUseSize = true;
    bool WebGridLines = false;
    uint8_t BorderStyle = data::bsSingle;
    TColor Color = clWindow;
    QString DataSetName; // bound once the whole form is loaded
    TColor FixedColor = clBtnFace;
    TFontData Font;
    int16_t Options = data::kDefaultGridOptions; // bit n: TDBGridOption n
    bool ReadOnly = false;
    bool TabStop = true;
    TFontData TitleFont;
    // Empty: the grid shows its default columns, one per field. The columns
    // become customised once they are all read, when at least one was stored.
    std::vector<DBGridColumnBlock> Columns;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
