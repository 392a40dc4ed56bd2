/*
 * Creates the data blocks of the five picture kinds and registers those kinds, each with its
 * names, group, sizes, factory and name lists, in the kind table.
 */
#include "objects/pictures/PictureBlocks.h"

#include "objects/pictures/BevelBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/ImageButtonBlock.h"
#include "objects/pictures/SimpleTextBlocks.h"

namespace dovetrel {

// Each listed kind gets a fresh block with its defaults; any other kind gives nullptr.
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

// Every row names makePictureBlock as its factory, so the switch above must cover each kind added
// here, or creating that kind yields nullptr.
void registerPictureKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otImageButton, "otImageButton", "ImageButton", Graphic, 4001, 4002, 0, 129, 33, makePictureBlock, false, {SetValue}},
        {otSimpleText, "otSimpleText", "Label", Graphic, 4073, 4074, 0, 97, 17, makePictureBlock, false, {LabelObject, LoopCounter, SetValue}},
        {otImage, "otImage", "Image", Graphic, 4075, 4076, 1, 193, 193, makePictureBlock, false, {LoadObject, SaveObject, SetValue}},
        {otBevel, "otBevel", "Bevel", Graphic, 4065, 4066, 0, 193, 193, makePictureBlock, false, {SetValue}},
        {otMultilineText, "otMultilineText", "Text", Graphic, 4073, 4074, 1, 193, 193, makePictureBlock, false, {LoadObject, SaveObject, SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
