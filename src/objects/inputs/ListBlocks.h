// otListBox, otComboBox and otColorBox: the lists to pick one entry from.
#pragma once

#include "objects/inputs/InputBlocks.h"

#include <QStringList>

namespace dovetrel {

// Values holds one value text per item: an item's value is Values[index]
// when there is one, else the item's text. The dataset names are stored and
// edited in the designer only.
struct ListBoxBlock final : KindBlock<otListBox> {
    QStringList Items;
    QStringList Values;
    QString DataSetName;
    QString ItemField;
    QString ValueField;
    TFontData Font;
    // Applied before ItemIndex; with multi-select on, the indexed item is also
    // marked selected.
    bool MultiSelect = false;
    // Applied after the items; -1 selects none.
    int32_t ItemIndex = -1;
    TColor Color = clWindow;
    uint8_t BorderStyle = InputBorder::bsSingle;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

// The text of a combo box cannot be typed: it shows a drop-down list only.
struct ComboBoxBlock final : KindBlock<otComboBox> {
    QStringList Items;
    QStringList Values;
    QString DataSetName;
    QString ItemField;
    QString ValueField;
    TFontData Font;
    int32_t DropDownCount = 8;
    // Applied after the items; -1 selects none.
    int32_t ItemIndex = -1;
    TColor Color = clWindow;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

struct ColorBoxBlock final : KindBlock<otColorBox> {
    // The style is a set, one bit per member.
    enum TColorBoxStyle : uint8_t {
        cbStandardColors = 1 << 0,
        cbExtendedColors = 1 << 1,
        cbSystemColors = 1 << 2,
        cbIncludeNone = 1 << 3,
        cbIncludeDefault = 1 << 4,
        cbCustomColor = 1 << 5,
        cbPrettyNames = 1 << 6,
        cbCustomColors = 1 << 7,
    };

    TColor Color = clWindow;
    int32_t DropDownCount = 8;
    TFontData Font;
    int32_t ItemHeight = 16;
    TColor Selected = clBlack;
    // A new box offers a custom colour and pretty names on top of the
    // platform's standard, extended and system colours.
    uint8_t Style = cbStandardColors | cbExtendedColors | cbSystemColors | cbCustomColor | cbPrettyNames;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
