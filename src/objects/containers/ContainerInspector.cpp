/*
 * Lists the designer's inspector rows for each container kind. Each row pairs a shown name with a
 * stored field path, and may add value names, a flag, a range or a use. The font and font-colour
 * rows are built once and reused for four kinds. Both point at the Font field, and the colour row
 * is marked for colour editing. The panel's rows reach into its PanelBack sub-block by dotted
 * path.
 */
#include "objects/containers/ContainerInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerContainerInspector(InspectorTable& table) {
    const InspectorRow font{"Font", "Font"};
    // The colour row edits the same Font field as the font row and differs only by its RowUse.
    const InspectorRow fontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);
    // The panel's alignment and layout bytes carry no member names of their own.
    table.add(otPanel,
              {{"Caption", "PanelBack.Caption"},
               font,
               fontColor,
               {"Alignment", "PanelBack.Alignment", {"Left", "Right", "Center"}},
               {"Layout", "PanelBack.Layout", {"Top", "Center", "Bottom"}},
               {"BackColor", "Color"},
               {"GradientStyle", "PanelBack.GradientStyle"},
               {"GradientColor", "PanelBack.GradientColor"},
               {"BackImage", "PanelBack.Picture"},
               {"BackImageStyle", "PanelBack.BackImageStyle", {"Normal", "Center", "Stretch", "Tile"}},
               {"BorderStyle", "PanelBack.BorderStyle"},
               {"ShadowColor", "PanelBack.ShadowColor"}});
    // The notebook has no Caption row; its sheets carry captions instead.
    table.add(otTabNotebook, {font,
                              fontColor,
                              {"IconWidth", "IconWidth", {}, 1},
                              {"IconHeight", "IconHeight", {}, 1},
                              {"TabPosition", "TabPosition"},
                              InspectorRow{"TabWidth", "TabWidth"}.range(0, 9999),
                              InspectorRow{"TabHeight", "TabHeight"}.range(0, 9999),
                              {"TabStop", "TabStop"},
                              {"BackColor", "Color"}});
    table.add(otTabSheet, {{"Caption", "Caption"}, {"Icon", "Icon"}});
    table.add(otGroupBox, {{"Caption", "Caption"}, font, fontColor, {"BackColor", "Color"}});
    // Border shows the scroll box's BorderStyle byte as False for 0 and True for 1.
    table.add(otScrollBox,
              {font, fontColor, {"BackColor", "Color"}, {"Border", "BorderStyle", {"False", "True"}}});
    table.add(otSplitter, {{"ResizeStyle", "ResizeStyle"}, {"Beveled", "Beveled"}, {"BackColor", "Color"}});
}

} // namespace dovetrel
