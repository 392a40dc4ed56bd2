#include "objects/pictures/PictureBlocks.h"

#include "objects/pictures/BevelBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/ImageButtonBlock.h"
#include "objects/pictures/SimpleTextBlocks.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makePictureBlock(TObjectType kind) {
    switch (kind) {
    case otImageButton:
        return std::make_unique<ImageButtonBlock>();
    case otSimpleText:
        return std::make_unique<SimpleTextBlock>();
    case otImage:
        return std::make_unique<ImageBlock>();
    case otBevel:
        return std::make_unique<BevelBlock>();
    case otMultilineText:
        return std::make_unique<MultilineTextBlock>();
    default:
        return nullptr;
    }
}

} // namespace dovetrel
