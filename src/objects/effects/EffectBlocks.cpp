#include "objects/effects/EffectBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeEffectBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
