// otShape: one of the figures, filled and outlined, with a picture and a text
// inside, that can move, zoom or fade in and out.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

// FGradient: 1 to 8 are the styles of the gradient fill from Color to
// FGradientColor.
struct ShapeFill {
    enum : int32_t { Solid = 0, NoFill = 1001 };
};

// FShape. 23 to 33 name no figure, so nothing of the shape is visible.
struct ShapeFigure {
    enum : int32_t {
        PictureOutline = -1,
        Rectangle,
        RoundRect,
        Ellipse,
        Diamond,
        Triangle1,
        Triangle2,
        Triangle3,
        Triangle4,
        RightTriangle1,
        RightTriangle2,
        RightTriangle3,
        RightTriangle4,
        Pentagon,
        Hexagon,
        RightArrow,
        LeftArrow,
        UpArrow,
        DownArrow,
        FourPointStar,
        FivePointStar,
        SixPointStar,
        LeftLightningBolt,
        RightLightningBolt,
        HorizontalLine = 34,
        VerticalLine,
        LeftTopRightBottomLine,
        RightTopLeftBottomLine
    };
};

struct ShapeAnimIn {
    enum : int32_t { None, MoveFromLeft, MoveFromRight, MoveFromTop, MoveFromBottom, Zoom, Fade };
};

struct ShapeAnimOut {
    enum : int32_t { None, MoveToLeft, MoveToRight, MoveToTop, MoveToBottom, Zoom, Fade };
};

struct ShapeBlock final : KindBlock<otShape> {
    bool AnimActive = false;
    int32_t AnimInStyle = ShapeAnimIn::MoveFromLeft;
    int32_t AnimInStep = 1;
    int32_t AnimInInterval = 25;
    // Also the animation timer's first interval, set after the whole block.
    int32_t AnimInDelay = 2000;
    bool AnimInFromMargin = false;
    int32_t AnimOutStyle = ShapeAnimOut::MoveToLeft;
    int32_t AnimOutStep = 1;
    int32_t AnimOutInterval = 25;
    int32_t AnimOutDelay = 2000;
    bool AnimOutToMargin = false;
    int32_t LeftMargin = 0;
    int32_t RightMargin = 0;
    int32_t TopMargin = 0;
    int32_t BottomMargin = 0;
    int32_t AnimRepeatCount = 0;
    TColor Color = 0x00FFFF;
    int32_t FGradient = 2;
    TColor FGradientColor = clWhite;
    int32_t FRound = 30;
    int32_t FShape = ShapeFigure::Rectangle;
    int32_t FBorderWidth = 2;
    TColor FBorderColor = 0x02C5FD;
    QString Caption;
    TFontData Font;
    uint8_t FAlignment = taCenter;
    uint8_t FLayout = tlCenter;
    int32_t FMargin = 10;
    FadeParamBlock FadeParam;
    // The picture is built only once the whole block has been read.
    TPicture FPicture;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
