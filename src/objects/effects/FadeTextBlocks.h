// otLabel and otText: anti-aliased effect texts that fade, and that can
// animate one effect value on the way in and out.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

// The value a text animation moves.
enum TTextAnimValue : int32_t { tavNone, tavFontSize, tavAngle, tavSpray, tavBlur, tavAlpha };

// The animation settings both kinds store from version 1 on. The running
// state (position, runs counted, the values' own settings) is not stored: a
// loaded text pauses AnimInDelay before its first run.
struct TextAnimationBlock {
    bool AnimActive = false;
    int32_t AnimInStyle = tavFontSize;
    int32_t AnimInFromValue = 1;
    int32_t AnimInStep = 1;
    int32_t AnimInInterval = 25;
    int32_t AnimInDelay = 2000;
    int32_t AnimOutStyle = tavFontSize;
    int32_t AnimOutToValue = 1;
    int32_t AnimOutStep = 1;
    int32_t AnimOutInterval = 25;
    int32_t AnimOutDelay = 2000;
    int32_t AnimRepeatCount = 0; // 0 repeats for ever

    void fields(FieldVisitor& v);
    bool operator==(const TextAnimationBlock&) const = default;
};

struct LabelBlock final : KindBlock<otLabel> {
    TextAnimationBlock Anim;
    uint8_t Alignment = taLeftJustify;
    bool AutoSize = false;
    uint8_t Layout = tlCenter;
    bool Transparent = true;
    int32_t Border = 0; // the margin around the text
    QString Caption = QStringLiteral("New Label");
    TFontData Font;
    TextEffectBlock TextEffect;
    FadeParamBlock FadeParam;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct TextBlock final : KindBlock<otText> {
    TextAnimationBlock Anim;
    QStringList Text{QStringLiteral("New Text")};
    uint8_t Alignment = taLeftJustify;
    bool AutoSize = false;
    uint8_t Reserved = 0; // carries nothing; a new block writes 0
    bool Transparent = true;
    TColor Color = clBtnFace;
    TFontData Font;
    int32_t RowPitch = 0; // applied as a 16-bit value
    int32_t Border = 0;
    TextEffectBlock TextEffect;
    FadeParamBlock FadeParam;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = QStringList{name}; }
};

} // namespace dovetrel
