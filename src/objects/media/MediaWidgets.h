#pragma once

#include "objects/WidgetKindTable.h"

namespace dovetrel {

// The family's entries of the widgets' kind table.
void registerMediaControls(WidgetKindTable& table);

} // namespace dovetrel
