// otScrollBar, otTrackBar and otProgressBar: a position within a range.
#pragma once

#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

struct ScrollBarBlock final : KindBlock<otScrollBar> {
    enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

    // Holds a TScrollBarKind value in a byte. Any value other than sbVertical shows a horizontal
    // bar.
    uint8_t Kind = sbHorizontal;
    // The bar keeps only the low 16 bits of either change.
    int32_t LargeChange = 10;
    int32_t Max = 100;
    int32_t Min = 0;
    // With PageSize 10 and Max 100 the highest position shown is 91. A PageSize of 0 or 1 lets the
    // position reach Max.
    int32_t PageSize = 0;
    int32_t Position = 0;
    int32_t SmallChange = 1;
    bool TabStop = false; // of the box that hosts the bar

    void fields(FieldVisitor& v) override;
};

struct TrackBarBlock final : KindBlock<otTrackBar> {
    enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
    enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
    enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };

    int32_t BorderWidth = 0;
    int32_t Frequency = 1;
    int32_t LineSize = 1;
    // A Max below Min is shown as a range holding only Min.
    int32_t Max = 10;
    int32_t Min = 0;
    uint8_t Orientation = trHorizontal;
    // Becomes the slider's page step when shown.
    int32_t PageSize = 2;
    int32_t Position = 0;
    int32_t SelEnd = 0;
    int32_t SelStart = 0;
    bool SliderVisible = true;
    bool TabStop = true;
    // 20 matches the track's default thumb length, so a new track bar needs no custom style.
    int32_t ThumbLength = 20;
    uint8_t TickMarks = tmBottomRight;
    // With tsNone no ticks are drawn, whatever TickMarks holds.
    uint8_t TickStyle = tsAuto;

    void fields(FieldVisitor& v) override;
};

struct ProgressBarBlock final : KindBlock<otProgressBar> {
    enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };

    int32_t BorderWidth = 0;
    int32_t Max = 100;
    int32_t Min = 0;
    uint8_t Orientation = pbHorizontal;
    // Clamped into Min to Max when shown.
    int32_t Position = 10;
    bool Smooth = false;
    int32_t Step = 10;
    bool TabStop = false;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
