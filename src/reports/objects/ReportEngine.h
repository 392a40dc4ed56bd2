#pragma once

#include "actions/EngineKindTable.h"

namespace dovetrel {

// The family's entries of the engine's kind table.
void registerReportEngine(EngineKindTable& table);

} // namespace dovetrel
