#include "objects/shapes/ShapeBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeShapeBlock(TObjectType) { return nullptr; }

} // namespace dovetrel
