// otBevel: a bevelled box, frame, line or spacer in two configurable colours.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

enum TBevelStyle : uint8_t { bsLowered, bsRaised };
enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

extern const EnumNames kBevelStyleNames;
extern const EnumNames kBevelShapeNames;

struct BevelBlock final : KindBlock<otBevel> {
    uint8_t Style = bsLowered;
    uint8_t Shape = bsBox;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
