#include "data/objects/DataBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeDataBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
