#include "objects/media/MediaBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeMediaBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
