// otFadeButton: a semi-transparent button body with a picture and a caption.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

struct FadeButtonBlock final : KindBlock<otFadeButton> {
    QString Caption;
    TFontData Font;
    TPicture FPicture;
    int32_t FMargin = 5;
    uint8_t FImageLayout = ilLeft;
    int32_t FSpace = 5;
    TColor Color = 0xFFC080; // the back colour that fills the body
    TColor FBorderColor = 0xFFEEDD;
    FadeParamBlock FadeParam;

    FadeButtonBlock();
    void fields(FieldVisitor& v) override;
    // The designer also gives a new button the application icon as picture.
    void initNew(const QString& name) override { Caption = name; }
};

} // namespace dovetrel
