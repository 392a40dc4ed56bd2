#pragma once

#include "objects/ObjectBlock.h"

#include <memory>

namespace dovetrel {

// The stored block of a kind of this family; nullptr for the other kinds.
std::unique_ptr<ObjectBlock> makeShapeBlock(TObjectType kind);

} // namespace dovetrel
