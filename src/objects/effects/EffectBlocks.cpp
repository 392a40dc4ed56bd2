/*
 * Maps the four effect kinds to their stored blocks and adds their rows to the kind table. Every
 * row names makeEffectBlock as its block maker, and the switch covers exactly the same four kinds,
 * so a row's maker never returns nullptr for its own kind.
 */
#include "objects/effects/EffectBlocks.h"

#include "objects/effects/FadeButtonBlock.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/effects/ScrollTextBlock.h"

namespace dovetrel {

// Any kind outside these four, such as a kind of another family, gets nullptr instead of a block.
std::unique_ptr<ObjectBlock> makeEffectBlock(TObjectType kind) {
    switch (kind) {
    case otScrollText:
        return std::make_unique<ScrollTextBlock>();
    case otFadeButton:
        return std::make_unique<FadeButtonBlock>();
    case otLabel:
        return std::make_unique<LabelBlock>();
    case otText:
        return std::make_unique<TextBlock>();
    default:
        return nullptr;
    }
}

// All four rows sit in the Graphic group and list SetValue. Each row gives the kind constant, the
// constant's name and the name shown for the kind.
void registerEffectKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otScrollText, "otScrollText", "ScrollText", Graphic, 5421, 5422, 0, 193, 193, makeEffectBlock, false, {SetValue}},
        {otFadeButton, "otFadeButton", "FadeButton", Graphic, 5481, 5482, 0, 193, 49, makeEffectBlock, false, {SetValue}},
        {otLabel, "otLabel", "FadeLabel", Graphic, 5415, 5416, 1, 97, 17, makeEffectBlock, false, {SetValue}},
        {otText, "otText", "FadeText", Graphic, 5413, 5414, 1, 193, 193, makeEffectBlock, false, {SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
