// otStandardButton, otCheckBox and otRadioButton.
#pragma once

#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

struct StandardButtonBlock final : KindBlock<otStandardButton> {
    QString Caption;
    TFontData Font;
    bool Cancel = false;
    bool Default = false;
    bool TabStop = true;
    bool WordWrap = false;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

// The message fields and NeedCheck of both kinds are stored and edited in the
// designer; the runtime does not act on them. The value texts are what the
// box gives to an SQL parameter ("true" or "false" when the chosen one is empty).
struct CheckBoxBlock final : KindBlock<otCheckBox> {
    enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

    QString Caption;
    TFontData Font;
    uint8_t Alignment = CheckAlignment::taRightJustify;
    bool Checked = false;
    bool WordWrap = false;
    TColor Color = clBtnFace;
    bool TabStop = true;
    bool AllowGrayed = false;
    // Applied after Checked, so the state decides.
    uint8_t State = cbUnchecked;
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString GrayedValue = QStringLiteral("null");
    QString ErrorMessage = QStringLiteral("Please select the check box.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct RadioButtonBlock final : KindBlock<otRadioButton> {
    QString Caption;
    TFontData Font;
    uint8_t Alignment = CheckAlignment::taRightJustify;
    bool Checked = false;
    bool WordWrap = false;
    TColor Color = clBtnFace;
    // A radio button is a tab stop only while it is checked.
    bool TabStop = false;
    QString CheckedValue = QStringLiteral("true");
    QString UncheckedValue = QStringLiteral("false");
    QString ErrorMessage = QStringLiteral("Please select the radio button.");
    QString ErrorCaption = QStringLiteral("Invalid");
    bool NeedCheck = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

} // namespace dovetrel
