#include "objects/inputs/InputInspector.h"

#include "designer/InspectorTable.h"

namespace dovetrel {

void registerInputInspector(InspectorTable& table) {
    table.add(otStandardButton, {{"Caption", "Caption"},
                                 {"Default", "Default"},
                                 {"Cancel", "Cancel"},
                                 {"TabStop", "TabStop"},
                                 {"WordWrap", "WordWrap"}});
    table.add(otEdit, {{"Text", "Text"},
                       {"AutoHeight", "AutoSize"},
                       {"CharCase", "CharCase"},
                       {"MaxLength", "MaxLength"},
                       {"TabStop", "TabStop"}});
}

} // namespace dovetrel
