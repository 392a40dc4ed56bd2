// otEdit, otMaskEdit and otSpinEdit: single-line text entry.
#pragma once

#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

// The fields that the three edit kinds store alike, in this order.
struct EditBoxFields {
    QString Text;
    TFontData Font;
    bool AutoSize = true;
    uint8_t CharCase = InputCharCase::ecNormal;
    // One UTF-16 code unit; 0 shows the text as typed.
    int16_t PasswordChar = 0;
    int32_t MaxLength = 0;
    TColor Color = clWindow;
    uint8_t BorderStyle = InputBorder::bsSingle;
    bool TabStop = true;

    void editBoxFields(FieldVisitor& v);
};

struct EditBlock final : KindBlock<otEdit>, EditBoxFields {
    // Stored and edited in the designer; the runtime does not act on the
    // retry fields or the expected text.
    int32_t AllowRetry = 0;
    QString ErrorMessage = QStringLiteral("Invalid text, please retry.");
    QString ErrorCaption = QStringLiteral("Invalid");
    QString CanNotRetryMessage = QStringLiteral("Invalid text, can not retry.");
    QString CanNotRetryCaption = QStringLiteral("Invalid");
    QString AccurateText;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = name; }
};

struct MaskEditBlock final : KindBlock<otMaskEdit>, EditBoxFields {
    QString EditMask;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = name; }
};

struct SpinEditBlock final : KindBlock<otSpinEdit>, EditBoxFields {
    SpinEditBlock() { Text = QStringLiteral("0"); }

    // Value is applied before the limits, and the limits are set without
    // checking the value against them again.
    int32_t Value = 0;
    int32_t MaxValue = 0;
    int32_t MinValue = 0;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
