#include "objects/shapes/ShapeBlocks.h"

#include "objects/shapes/BalloonNoteBlocks.h"
#include "objects/shapes/ShapeBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeShapeBlock(TObjectType kind) {
    switch (kind) {
    case otShape:
        return std::make_unique<ShapeBlock>();
    case otBalloon:
        return std::make_unique<BalloonBlock>();
    case otNote:
        return std::make_unique<NoteBlock>();
    default:
        return nullptr;
    }
}

} // namespace dovetrel
