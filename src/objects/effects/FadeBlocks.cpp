/*
 * Supplies the field lists that FieldVisitor walks for the fade parameters and the text effect,
 * plus name tables for their two byte-sized enums. Each fields() visits members in a fixed order.
 * The repeated fade-out step, whose copy is kept because it is read last, shows that the reading
 * depends on that order.
 */
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

// The names run in the same order as TEffectGradientStyle's values, from gsLeftToRight (0) to
// gsCenterToTB (5).
const EnumNames kEffectGradientStyleNames{
    {"gsLeftToRight", "gsRightToLeft", "gsTopToBottom", "gsBottomToTop", "gsCenterToLR", "gsCenterToTB"}};
// The names run in TTextureMode's order, tmTiled (0) to tmNormal (3).
const EnumNames kTextureModeNames{{"tmTiled", "tmStretched", "tmCenter", "tmNormal"}};

// FadeTarget and FadeAlpha are not visited, so only the seven members below reach the record.
void FadeParamBlock::fields(FieldVisitor& v) {
    v.i32("NormalAlpha", NormalAlpha);
    v.boolean("MouseAlphaEnabled", MouseAlphaEnabled);
    v.i32("MouseOverAlpha", MouseOverAlpha);
    v.boolean("Fade", Fade);
    v.i32("FadeInStep", FadeInStep);
    v.i32("FadeOutStep", FadeOutStep);
    v.i32("MouseDownAlpha", MouseDownAlpha);
    // The record ends with the fade-out step a second time: it is written with
    // the same value, and being read last this copy is the one that is kept.
    v.i32("FadeOutStepCopy", FadeOutStep);
}

// The visits follow the members' declaration order. The two enums go through u8 with their name
// tables, the colours through color, and the texture through picture.
void TextEffectBlock::fields(FieldVisitor& v) {
    v.i32("Alpha", Alpha);
    v.i32("Angle", Angle);
    v.i32("Blur", Blur);
    v.boolean("HorzMirror", HorzMirror);
    v.i32("Noise", Noise);
    v.boolean("Outline", Outline);
    v.i32("Spray", Spray);
    v.boolean("VertMirror", VertMirror);
    v.boolean("GradientEnabled", GradientEnabled);
    v.color("GradientEndColor", GradientEndColor);
    v.color("GradientStartColor", GradientStartColor);
    v.u8("GradientStyle", GradientStyle, &kEffectGradientStyleNames);
    v.i32("ShadowAlpha", ShadowAlpha);
    v.i32("ShadowBlur", ShadowBlur);
    v.color("ShadowColor", ShadowColor);
    v.boolean("ShadowEnabled", ShadowEnabled);
    v.i32("ShadowOffsetX", ShadowOffsetX);
    v.i32("ShadowOffsetY", ShadowOffsetY);
    v.boolean("TextureEnabled", TextureEnabled);
    v.u8("TextureMode", TextureMode, &kTextureModeNames);
    v.picture("TexturePicture", TexturePicture);
}

} // namespace dovetrel
