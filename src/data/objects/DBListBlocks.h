// The data-bound kinds that offer a list of choices: list box, combo box,
// radio group and the two lookup kinds. DataSetName and ListDataSetName are
// object paths of dataset objects, bound once the whole form is loaded.
#pragma once

#include "data/objects/DBControlBlocks.h"

namespace dovetrel {

namespace data {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TDropDownAlign : uint8_t { daLeft, daRight, daCenter };

} // namespace data

struct DBListBoxBlock final : KindBlock<otDBListBox> {
    uint8_t BorderStyle = data::bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

struct DBComboBoxBlock final : KindBlock<otDBComboBox> {
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    int32_t DropDownCount = 8;
    TFontData Font;
    QStringList Items;
    bool ReadOnly = false;
    uint8_t Style = data::csDropDownList;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

struct DBRadioGroupBlock final : KindBlock<otDBRadioGroup> {
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    QStringList Items;
    bool ReadOnly = false;
    bool TabStop = true;
    QStringList Values; // the field value stored for each item, by position

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct DBLookupListBoxBlock final : KindBlock<otDBLookupListBox> {
    uint8_t BorderStyle = data::bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    QString KeyField;
    QString ListField;
    int32_t ListFieldIndex = 0;
    QString ListDataSetName;  // the dataset object that supplies the list
    int16_t NullValueKey = 0; // a keyboard shortcut value, 0: none
    bool ReadOnly = false;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

struct DBLookupComboBoxBlock final : KindBlock<otDBLookupComboBox> {
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    uint8_t DropDownAlign = data::daLeft;
    int32_t DropDownRows = 7;
    int32_t DropDownWidth = 0; // 0: the control's width
    TFontData Font;
    QString KeyField;
    QString ListField;
    int32_t ListFieldIndex = 0;
    QString ListDataSetName;
    int16_t NullValueKey = 0;
    bool ReadOnly = false;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
