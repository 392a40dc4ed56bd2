#pragma once

#include "actions/EngineKindTable.h"

namespace dovetrel {

// The family's entries of the engine's kind table.
void registerShapeEngine(EngineKindTable& table);

} // namespace dovetrel
