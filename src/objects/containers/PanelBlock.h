// otPanel: a panel whose client area is painted by its background.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

// Stored as one byte. paintFillAndPicture draws no picture for psAutoSize or for any unlisted
// value.
enum TPictureStyle : uint8_t { psNormal, psCenter, psStretch, psTile, psAutoSize };
// Only gsNone is painted as a plain fill; the other styles pass through fillStyleOf.
enum TGradientStyle : uint8_t {
    gsNone,
    gsTopBottom,
    gsBottomTop,
    gsLeftRight,
    gsRightLeft,
    gsMiddleTopBottom,
    gsMiddleLeftRight,
    gsTopBottomMiddle,
    gsLeftRightMiddle
};
// pbbNone is 0, below pbbBox, so paintBorder's range check skips it.
enum TPanelBackBorder : uint8_t {
    pbbNone,
    pbbBox,
    pbbFrame,
    pbbLeftLine,
    pbbTopLine,
    pbbRightLine,
    pbbBottomLine
};
// Only pbbsFlat and pbbsLowered are tested by the painter; pbbsRaised draws with the colours in
// their stored order.
enum TPanelBackBorderStyle : uint8_t { pbbsFlat, pbbsLowered, pbbsRaised };

extern const EnumNames kPictureStyleNames;
extern const EnumNames kGradientStyleNames;

// TPanelBack's stored fields: fill, picture, caption and border of a panel.
struct PanelBackBlock final : SubBlock {
    TPicture Picture;
    // initNew replaces this default with the new object's name.
    QString Caption = QStringLiteral("Panel");
    // 2 and 1 appear in the inspector as Center for alignment and Center for layout.
    uint8_t Alignment = 2;
    uint8_t Layout = 1;
    uint8_t BackImageStyle = psStretch;
    uint8_t GradientStyle = gsNone;
    TColor GradientColor = clBlack;
    uint8_t Border = pbbBox;
    uint8_t BorderStyle = pbbsRaised;
    // The highlight and shadow colours become the border's two colours. Which one goes top-left
    // depends on BorderStyle.
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;

    int writeRoutine() const override { return 4087; }
    int readRoutine() const override { return 4088; }
    void fields(FieldVisitor& v) override;
};

struct PanelBlock final : KindBlock<otPanel> {
    PanelBackBlock PanelBack;
    TColor Color = clBtnFace;
    // Only the value 1 gives the widget a sunken frame; any other value leaves it frameless.
    uint8_t BorderStyle = 0;
    TFontData Font;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { PanelBack.Caption = name; }
};

} // namespace dovetrel
