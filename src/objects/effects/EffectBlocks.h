#pragma once

#include "model/KindTable.h"

#include <memory>

namespace dovetrel {

// The stored block of a kind of this family; nullptr for the other kinds.
std::unique_ptr<ObjectBlock> makeEffectBlock(TObjectType kind);

// The family's rows of the kind table.
void registerEffectKinds(KindTable& table);

} // namespace dovetrel
