// The stored records that every fade kind shares: the fade parameters (mouse
// opacities and fade steps) and the font effect of the effect-text kinds.
#pragma once

#include "model/FieldVisitor.h"
#include "objects/pictures/TextLayoutBlocks.h"

namespace dovetrel {

// TFadeParam's stored part. FadeTarget and FadeAlpha are the fade timer's
// state and never stored. After a kind's block has been read the object rests
// at NormalAlpha at once, without fading.
struct FadeParamBlock final : SubBlock {
    int32_t NormalAlpha = 100;
    bool MouseAlphaEnabled = false;
    int32_t MouseOverAlpha = 100;
    bool Fade = true;
    int32_t FadeInStep = 10;
    int32_t FadeOutStep = 10;
    int32_t MouseDownAlpha = 50;

    int writeRoutine() const override { return 5201; }
    int readRoutine() const override { return 5202; }
    void fields(FieldVisitor& v) override;
};

enum TEffectGradientStyle : uint8_t {
    gsLeftToRight,
    gsRightToLeft,
    gsTopToBottom,
    gsBottomToTop,
    gsCenterToLR,
    gsCenterToTB
};
enum TTextureMode : uint8_t { tmTiled, tmStretched, tmCenter, tmNormal };

extern const EnumNames kEffectGradientStyleNames;
extern const EnumNames kTextureModeNames;

// The font effect of the effect-text kinds. It is stored without a version
// word of its own but reports failures under its own routine numbers.
// The defaults are those of a new effect text: shadow and texture on, the
// gradient running from the default font colour to white.
struct TextEffectBlock final : SubBlock {
    // Alpha carries the text's opacity; it is overwritten from NormalAlpha
    // after the block has been read.
    int32_t Alpha = 100;
    int32_t Angle = 0; // applied as a 16-bit value
    int32_t Blur = 0;
    bool HorzMirror = false;
    int32_t Noise = 0;
    bool Outline = false;
    int32_t Spray = 0;
    bool VertMirror = false;
    bool GradientEnabled = false;
    TColor GradientEndColor = clWhite;
    TColor GradientStartColor = clWindowText;
    uint8_t GradientStyle = gsLeftToRight;
    int32_t ShadowAlpha = 70;
    int32_t ShadowBlur = 1;
    TColor ShadowColor = 0x444444;
    bool ShadowEnabled = true;
    int32_t ShadowOffsetX = 2;
    int32_t ShadowOffsetY = 2;
    bool TextureEnabled = true;
    uint8_t TextureMode = tmTiled;
    TPicture TexturePicture;

    bool hasVersion() const override { return false; }
    int writeRoutine() const override { return 5203; }
    int readRoutine() const override { return 5204; }
    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
