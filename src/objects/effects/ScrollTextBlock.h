// otScrollText: an anti-aliased text that scrolls up through its area,
// fading in at the bottom and out at the top.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

#include <array>

namespace dovetrel {

enum TBackgroundMode : uint8_t { bmTiled, bmStretched, bmCenter, bmNormal };
enum TLabelEffect : uint8_t { leOnlyALine, leUntilNextLabel };
enum TAAQuality : uint8_t { aqHigh, aqNormal, aqLow, aqNone };

extern const EnumNames kBackgroundModeNames;
extern const EnumNames kLabelEffectNames;
extern const EnumNames kQualityNames;

struct ScrollTextBlock final : KindBlock<otScrollText> {
    // Written as the scroller stood; a loaded text scrolls exactly in the
    // runtime and in a preview, whatever was stored.
    bool Active = false;
    uint8_t Alignment = taLeftJustify;
    TColor BackColor = clWhite;
    TPicture BackgroundPicture;
    uint8_t BackgroundMode = bmTiled;
    bool Fade = true;
    int32_t FadeHeight = 10; // also the control's minimum height once read
    TFontData Font;
    TextEffectBlock TextEffect;
    int32_t HeadSpace = 0;
    uint8_t LabelEffect = leOnlyALine;
    QStringList Text;
    uint8_t Quality = aqHigh;
    int16_t RowPitch = 0;
    int32_t TailSpace = 0;
    // Word wrap takes four bytes: the flag, then three that mean nothing and
    // are kept only so that a block is written back as it was read.
    bool WordWrap = true;
    std::array<uint8_t, 3> WordWrapTail{};
    int32_t RepeatCount = 0; // 0 repeats for ever
    int32_t RepeatDelay = 2000;
    int32_t ScrollDelay = 60;
    int32_t ScrollStep = 1;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = QStringList{name}; }
};

} // namespace dovetrel
