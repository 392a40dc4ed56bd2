/*
 * Registers the inspector rows of the label, image button, image, bevel and multiline text kinds,
 * then marks some of those rows as disabled when the project targets the web. Each row pairs the
 * name the inspector shows with the name of a stored field of the kind's block. Some rows also
 * carry a list of choice names or a numeric bound. The font and font colour rows are built once
 * and shared by the three kinds that show text.
 */
#include "objects/pictures/PictureInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerPictureInspector(InspectorTable& table) {
    const InspectorRow font{"Font", "Font"};
    // The colour row reads the same Font field as the font row. RowUse::FontColour marks it as
    // standing for that font's colour rather than the whole font.
    const InspectorRow fontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);
    table.add(otSimpleText, {{"Caption", "Caption"},
                             font,
                             fontColor,
                             {"Alignment", "Alignment", {"Left", "Right", "Center"}},
                             {"Layout", "Layout"},
                             {"BackColor", "Color"},
                             {"Transparent", "Transparent"},
                             {"VariableString", "StringValue"},
                             {"VariableInteger", "IntegerValue"},
                             {"VariableFloat", "FloatValue"},
                             {"VariableBoolean", "BooleanValue"},
                             {"VariableColor", "ColorValue"}});
    // The mouse-over colour row below is built the same way as fontColor, but on FFontOver,
    // because the shared row points at Font.
    table.add(otImageButton,
              {{"Caption", "Caption"},
               font,
               fontColor,
               {"Image", "FImage"},
               {"MouseOverFont", "FFontOver"},
               InspectorRow{"MouseOverFontColor", "FFontOver"}.as(RowUse::FontColour),
               {"MouseOverImage", "FImageOver"},
               {"ButtonStyle", "FButtonStyle"},
               {"Margin", "FMargin", {}, 0},
               {"Spacing", "FSpace", {}, 0},
               {"ImageLayout", "FImageLayout", {"Left", "Top", "Right", "Bottom", "Center", "Stretch"}},
               {"DownSlide", "FSlide"}});
    table.add(otImage, {{"Image", "Picture"}, {"Transparent", "Transparent"}});
    table.add(otBevel, {{"Shape", "Shape"}, {"Style", "Style"}});
    // Later in this list, the repeat count is held to 1 through 9999 in the inspector by range().
    table.add(otMultilineText, {{"Text", "Text"},
                                font,
                                fontColor,
                                {"Alignment", "Alignment", {"Left", "Right", "Center"}},
                                {"BackColor", "Color"},
                                {"Transparent", "Transparent"},
                                {"Animated", "AnimActive"},
                                {"AnimStyle", "AnimStyle", {"Input", "Scroll"}},
                                {"AnimInterval(ms)", "AnimInterval", {}, 1},
                                {"AnimStep", "AnimStep", {}, 1},
                                {"AnimDelay(ms)", "AnimDelay", {}, 0},
                                {"AnimFromBottom", "AnimFromBottom"},
                                InspectorRow{"AnimRepeatCount", "AnimRepeatCount"}.range(1, 9999)});

    // Each name listed is a field that the web renderers in PictureWeb never read. The label's
    // markup ignores Layout, the image's PNG ignores Transparent, and the bevel's hr ignores Shape
    // and Style. PopupMenu is not among the rows added above.
    table.disableOnWeb(otSimpleText, {"Layout", "PopupMenu"});
    table.disableOnWeb(otImage, {"Transparent", "PopupMenu"});
    table.disableOnWeb(otBevel, {"Shape", "Style", "PopupMenu"});
}

} // namespace dovetrel
