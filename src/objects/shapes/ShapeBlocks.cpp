/*
 * Creates the stored block for the shape, balloon and note kinds, and registers the three kinds
 * with one shared factory.
 */
#include "objects/shapes/ShapeBlocks.h"

#include "objects/shapes/BalloonNoteBlocks.h"
#include "objects/shapes/ShapeBlock.h"

namespace dovetrel {

// All three table entries point to this function, so the switch on kind picks which block to
// create; any other kind yields nullptr.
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

void registerShapeKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otShape, "otShape", "Shape", Graphic, 5411, 5412, 1, 193, 193, makeShapeBlock, false, {SetValue}},
        {otBalloon, "otBalloon", "Balloon", Graphic, 5409, 5410, 0, 193, 65, makeShapeBlock, false, {SetValue}},
        {otNote, "otNote", "Note", Graphic, 5407, 5408, 0, 193, 193, makeShapeBlock, false, {SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
