// otImageButton: a speed button with a normal and a mouse-over picture and font.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/pictures/TextLayoutBlocks.h"

namespace dovetrel {

// Frame style; 1, 3 and 4 make the button flat.
enum TButtonStyle : uint8_t { bsNormal, bsNormalFlat, bsThemes, bsThemesFlat, bsTransparent };

extern const EnumNames kButtonStyleNames;

struct ImageButtonBlock final : KindBlock<otImageButton> {
    QString Caption = QStringLiteral("New ImageButton");
    TFontData Font;
    // The button font in blue.
    TFontData FFontOver = [] {
        TFontData f;
        f.Color = 0xFF0000;
        return f;
    }();
    TPicture FImage;
    TPicture FImageOver;
    // The object header's hint and cursor are applied after the block, so
    // they win over these two.
    QString Hint;
    int16_t Cursor = 0;
    uint8_t FButtonStyle = bsThemes;
    int32_t FMargin = 10;
    uint8_t FImageLayout = ilLeft;
    int32_t FSpace = 5;
    bool FSlide = true;

    void fields(FieldVisitor& v) override;
    // The designer gives a new button its sample pictures as well.
    void initNew(const QString& name) override { Caption = name; }
};

} // namespace dovetrel
