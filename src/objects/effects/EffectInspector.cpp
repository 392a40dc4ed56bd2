/*
 * Builds the designer's inspector rows for the effect kinds. Each row pairs a shown caption with a
 * block field path, and dotted paths reach into nested records such as FadeParam and TextEffect.
 * Each kind's list is its own head rows followed by shared sections appended with +. The sections
 * are functions that return fresh vectors, so one section can be appended to several kinds.
 */
#include "objects/effects/EffectInspector.h"

namespace dovetrel {

namespace {

// Both rows point at the same Font field. FontColor is marked with RowUse::FontColour, so one
// stored font feeds two rows.
const InspectorRow kFont{"Font", "Font"};
const InspectorRow kFontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);

} // namespace

// The alphas take 0 to 100, while the two fade steps start at 1.
std::vector<InspectorRow> fadeSection() {
    return {InspectorRow{"Alpha (%)", "FadeParam.NormalAlpha"}.range(0, 100),
            {"Fade", "FadeParam.Fade"},
            InspectorRow{"FadeInStep (%)", "FadeParam.FadeInStep"}.range(1, 100),
            InspectorRow{"FadeOutStep (%)", "FadeParam.FadeOutStep"}.range(1, 100),
            {"MouseAlphaEnabled", "FadeParam.MouseAlphaEnabled"},
            InspectorRow{"MouseOverAlpha", "FadeParam.MouseOverAlpha"}.range(0, 100),
            InspectorRow{"MouseDownAlpha", "FadeParam.MouseDownAlpha"}.range(0, 100)};
}

// TextAngle accepts -360 to 360. TextureStyle's four names follow TTextureMode's order, tmTiled to
// tmNormal. No row in this section edits GradientStartColor or TextureEnabled.
std::vector<InspectorRow> textEffectSection() {
    return {InspectorRow{"TextAngle", "TextEffect.Angle"}.range(-360, 360),
            InspectorRow{"Spray (%)", "TextEffect.Spray"}.range(0, 100),
            InspectorRow{"Blur (%)", "TextEffect.Blur"}.range(0, 100),
            InspectorRow{"Noise (%)", "TextEffect.Noise"}.range(0, 100),
            {"HorzMirror", "TextEffect.HorzMirror"},
            {"VertMirror", "TextEffect.VertMirror"},
            {"Outline", "TextEffect.Outline"},
            {"Gradient", "TextEffect.GradientEnabled"},
            {"GradientStyle", "TextEffect.GradientStyle"},
            {"GradientColor", "TextEffect.GradientEndColor"},
            {"TextureImage", "TextEffect.TexturePicture"},
            {"TextureStyle", "TextEffect.TextureMode", {"Tile", "Stretch", "Center", "Normal"}},
            {"Shadow", "TextEffect.ShadowEnabled"},
            {"ShadowColor", "TextEffect.ShadowColor"},
            InspectorRow{"ShadowAlpha (%)", "TextEffect.ShadowAlpha"}.range(0, 100),
            InspectorRow{"ShadowBlur (%)", "TextEffect.ShadowBlur"}.range(0, 100),
            {"ShadowXOff", "TextEffect.ShadowOffsetX"},
            {"ShadowYOff", "TextEffect.ShadowOffsetY"}};
}

// The in and out style rows share these six names, in the same order.
std::vector<InspectorRow> textAnimationSection() {
    const std::vector<const char*> styles = {"None", "FontSize", "Angle", "Spray", "Blur", "Alpha"};
    return {{"Animated", "AnimActive"},
            {"AnimInStyle", "AnimInStyle", styles},
            {"AnimInFromValue", "AnimInFromValue"},
            {"AnimInStep", "AnimInStep", {}, 1},
            {"AnimInInterval", "AnimInInterval", {}, 1},
            {"AnimInDelay", "AnimInDelay", {}, 0},
            {"AnimOutStyle", "AnimOutStyle", styles},
            {"AnimOutToValue", "AnimOutToValue"},
            {"AnimOutStep", "AnimOutStep", {}, 1},
            {"AnimOutInterval", "AnimOutInterval", {}, 1},
            {"AnimOutDelay", "AnimOutDelay", {}, 0},
            {"AnimRepeatCount", "AnimRepeatCount", {}, 1}};
}

// The fade button appends only the fade section. The label and text append the text effect, fade
// and animation sections. The scrolling text appends only the text-effect section.
void registerEffectInspector(InspectorTable& table) {
    // Left, Right, Center follow EffectTextLayout's alignment values 0, 1, 2.
    const std::vector<const char*> alignments = {"Left", "Right", "Center"};
    table.add(otFadeButton,
              std::vector<InspectorRow>{
                  {"Caption", "Caption"},
                  kFont,
                  kFontColor,
                  {"Image", "FPicture"},
                  {"ImageLayout", "FImageLayout", {"Left", "Top", "Right", "Bottom", "Center"}},
                  {"Spacing", "FSpace", {}, 0},
                  {"Margin", "FMargin", {}, 0},
                  {"BackColor", "Color"},
                  {"BorderColor", "FBorderColor"}} +
                  fadeSection());
    // The label's Margin row edits the Border field. Its Layout names follow EffectTextLayout's
    // layout values 0 top, 1 centre, 2 bottom.
    table.add(otLabel, std::vector<InspectorRow>{{"Caption", "Caption"},
                                                 kFont,
                                                 kFontColor,
                                                 {"Alignment", "Alignment", alignments},
                                                 {"Layout", "Layout", {"Top", "Center", "Bottom"}},
                                                 {"Margin", "Border", {}, 0}} +
                           textEffectSection() + fadeSection() + textAnimationSection());
    // Unlike the label, the text has a RowPitch row and no Layout row. Its Margin row also edits
    // Border.
    table.add(otText, std::vector<InspectorRow>{InspectorRow{"Text", "Text"}.shows("[Text]"),
                                                kFont,
                                                kFontColor,
                                                {"Alignment", "Alignment", alignments},
                                                {"RowPitch", "RowPitch"},
                                                {"Margin", "Border", {}, 0}} +
                          textEffectSection() + fadeSection() + textAnimationSection());
    // HeadSpace and TailSpace are limited to 0 to 150. BackImageStyle reuses the four texture-mode
    // names.
    table.add(otScrollText,
              std::vector<InspectorRow>{
                  InspectorRow{"Text", "Text"}.shows("[Text]"),
                  kFont,
                  kFontColor,
                  {"Alignment", "Alignment", alignments},
                  {"WordWrap", "WordWrap"},
                  {"RowPitch", "RowPitch"},
                  {"RepeatCount", "RepeatCount", {}, 1},
                  {"RepeatDelay (ms)", "RepeatDelay", {}, 0},
                  {"ScrollStep", "ScrollStep", {}, 1},
                  {"ScrollDelay (ms)", "ScrollDelay", {}, 1},
                  InspectorRow{"HeadSpace", "HeadSpace"}.range(0, 150),
                  InspectorRow{"TailSpace", "TailSpace"}.range(0, 150),
                  {"FadeHeight", "FadeHeight", {}, 2},
                  {"BackColor", "BackColor"},
                  {"BackImage", "BackgroundPicture"},
                  {"BackImageStyle", "BackgroundMode", {"Tile", "Stretch", "Center", "Normal"}}} +
                  textEffectSection());
}

} // namespace dovetrel
