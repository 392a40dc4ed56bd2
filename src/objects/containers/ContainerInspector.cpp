#include "objects/containers/ContainerInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerContainerInspector(InspectorTable& table) {
    // The panel's alignment and layout bytes carry no member names of their own.
    table.add(otPanel,
              {{"Caption", "PanelBack.Caption"},
               {"Alignment", "PanelBack.Alignment", {"Left", "Right", "Center"}},
               {"Layout", "PanelBack.Layout", {"Top", "Center", "Bottom"}},
               {"GradientStyle", "PanelBack.GradientStyle"},
               {"BackImageStyle", "PanelBack.BackImageStyle", {"Normal", "Center", "Stretch", "Tile"}},
               {"BorderStyle", "PanelBack.BorderStyle"}});
}

} // namespace dovetrel
