// otBalloon and otNote: a speech balloon and a note, each drawn with a
// pointer (an arrow, or for the note a Bind or Pad picture) and a text.
// Their picture is built only once the whole block has been read.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

struct BalloonArrow {
    enum : int32_t { None, LeftDown, LeftUp, TopLeft, TopRight, RightUp, RightDown, BottomRight, BottomLeft };
};

struct BalloonBlock final : KindBlock<otBalloon> {
    TFontData Font;
    QString Caption = QStringLiteral("New Balloon");
    uint8_t FAlignment = taCenter;
    uint8_t FLayout = tlCenter;
    int32_t FMargin = 12;
    int32_t FArrow = BalloonArrow::BottomRight;
    TColor FBorderColor = clBlack;
    TColor Color = 0x02C5FD;
    FadeParamBlock FadeParam;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

// FGraphic: twelve arrows, no graphic, or a picture at the top.
struct NoteGraphic {
    enum : int32_t {
        ArrowLeftBottomCorner,
        ArrowLeftBottom,
        ArrowLeftTop,
        ArrowLeftTopCorner,
        ArrowTopLeft,
        ArrowTopRight,
        ArrowTopRightCorner,
        ArrowRightTop,
        ArrowRightBottom,
        ArrowRightBottmCorner,
        ArrowBottomRight,
        ArrowBottomLeft,
        None,
        Bind,
        Pad
    };
};

struct NoteBlock final : KindBlock<otNote> {
    TFontData Font;
    QString Text;
    uint8_t Alignment = taLeftJustify;
    int32_t FMargin = 20;
    int32_t FGraphic = NoteGraphic::Bind;
    int32_t FRound = 3;
    TColor FBackColor = 0xFF3E00;
    bool FFlat = false;
    bool FShadow = true;
    FadeParamBlock FadeParam;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = name; }
};

} // namespace dovetrel
