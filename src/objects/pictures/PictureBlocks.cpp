#include "objects/pictures/PictureBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makePictureBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
