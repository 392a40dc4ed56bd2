#pragma once

#include "model/KindTable.h"

#include <memory>

namespace dovetrel {

// The stored block of a kind of this family; nullptr for the other kinds.
std::unique_ptr<ObjectBlock> makeContainerBlock(TObjectType kind);

// The family's rows of the kind table.
void registerContainerKinds(KindTable& table);

} // namespace dovetrel
