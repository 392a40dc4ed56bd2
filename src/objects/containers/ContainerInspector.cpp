#include "objects/containers/ContainerInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerContainerInspector(InspectorTable& table) {
    // The panel's alignment and layout bytes carry no member names of their own.
    table.add(otPanel,
              {{"Caption", "PanelBack.Caption"},
               {"Alignment", "PanelBack.Alignment", {"Left", "Right", "Center"}},
               {"Layout", "PanelBack.Layout", {"Top", "Center", "Bottom"}},
               {"BackColor", "Color"},
               {"GradientStyle", "PanelBack.GradientStyle"},
               {"GradientColor", "PanelBack.GradientColor"},
               {"BackImageStyle", "PanelBack.BackImageStyle", {"Normal", "Center", "Stretch", "Tile"}},
               {"BorderStyle", "PanelBack.BorderStyle"},
               {"ShadowColor", "PanelBack.ShadowColor"}});
    table.add(otGroupBox, {{"Caption", "Caption"}, {"BackColor", "Color"}});
    table.add(otSplitter, {{"ResizeStyle", "ResizeStyle"}, {"Beveled", "Beveled"}, {"BackColor", "Color"}});
}

} // namespace dovetrel
