#include "objects/pictures/PictureInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerPictureInspector(InspectorTable& table) {
    table.add(otSimpleText, {{"Caption", "Caption"},
                             {"Alignment", "Alignment", {"Left", "Right", "Center"}},
                             {"Layout", "Layout"},
                             {"BackColor", "Color"},
                             {"Transparent", "Transparent"},
                             {"VariableInteger", "IntegerValue"},
                             {"VariableBoolean", "BooleanValue"}});
}

} // namespace dovetrel
