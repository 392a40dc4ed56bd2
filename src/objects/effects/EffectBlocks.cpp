#include "objects/effects/EffectBlocks.h"

#include "objects/effects/FadeButtonBlock.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/effects/ScrollTextBlock.h"

namespace dovetrel {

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

} // namespace dovetrel
