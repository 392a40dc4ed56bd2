#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeInputBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
