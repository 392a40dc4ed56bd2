// The single-field data-bound kinds: navigator, text, edit, memo, check box,
// rich text and image. DataSetName is the object path of the otDBQuery or
// otDBTable object whose data source the control uses; it is bound once the
// whole form is loaded, not when the block is read.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

namespace data {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

extern const EnumNames kAlignmentNames;
extern const EnumNames kBorderStyleNames;

// Bits of a navigator's visible-button set.
enum TNavigateBtn : uint8_t {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
inline constexpr int16_t kAllNavigateButtons = (1 << (nbRefresh + 1)) - 1;

} // namespace data

struct DBNavigatorBlock final : KindBlock<otDBNavigator> {
    bool ConfirmDelete = true;
    QString DataSetName;
    QStringList Hints;
    bool TabStop = false;
    int16_t VisibleButtons = data::kAllNavigateButtons; // bit n: TNavigateBtn n

    void fields(FieldVisitor& v) override;
};

struct DBTextBlock final : KindBlock<otDBText> {
    uint8_t Alignment = data::taLeftJustify;
    bool AutoSize = false;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    bool Transparent = false;
    bool WordWrap = false;

    void fields(FieldVisitor& v) override;
};

struct DBEditBlock final : KindBlock<otDBEdit> {
    bool AutoSize = true; // "AutoHeight" in the designer
    uint8_t BorderStyle = data::bsSingle;
    uint8_t CharCase = data::ecNormal;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    int32_t MaxLength = 0; // 0: no limit
    bool ReadOnly = false;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

struct DBMemoBlock final : KindBlock<otDBMemo> {
    uint8_t Alignment = data::taLeftJustify;
    bool AutoDisplay = true;
    uint8_t BorderStyle = data::bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    int32_t MaxLength = 0;
    bool ReadOnly = false;
    uint8_t ScrollBars = data::ssVertical;
    bool TabStop = true;
    bool WordWrap = true;

    void fields(FieldVisitor& v) override;
};

struct DBCheckBoxBlock final : KindBlock<otDBCheckBox> {
    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    uint8_t Alignment = data::taRightJustify; // only left (0) and right (1)
    QString Caption;
    TColor Color = clBtnFace;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    bool ReadOnly = false;
    bool TabStop = true;
    bool WordWrap = false;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct DBRichTextBlock final : KindBlock<otDBRichText> {
    uint8_t Alignment = data::taLeftJustify;
    bool AutoDisplay = true;
    uint8_t BorderStyle = data::bsSingle;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    bool HideScrollBars = true;
    bool HideSelection = true;
    bool ReadOnly = false;
    uint8_t ScrollBars = data::ssNone;
    bool TabStop = true;
    bool WordWrap = true;

    void fields(FieldVisitor& v) override;
};

struct DBImageBlock final : KindBlock<otDBImage> {
    bool AutoDisplay = true;
    uint8_t BorderStyle = data::bsSingle;
    bool Center = true;
    TColor Color = clWindow;
    QString DataField;
    QString DataSetName;
    TFontData Font;
    bool QuickDraw = true;
    bool ReadOnly = false;
    bool Stretch = false;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
