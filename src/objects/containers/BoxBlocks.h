// otGroupBox, otScrollBox and otSplitter: the plain containers and the
// splitter that resizes its neighbours inside them.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

struct GroupBoxBlock final : KindBlock<otGroupBox> {
    QString Caption;
    TFontData Font;
    TColor Color = clBtnFace;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct ScrollBoxBlock final : KindBlock<otScrollBox> {
    enum TBorderStyle : uint8_t { bsNone, bsSingle };

    TColor Color = clBtnFace;
    uint8_t BorderStyle = bsSingle;
    TFontData Font;

    void fields(FieldVisitor& v) override;
};

struct SplitterBlock final : KindBlock<otSplitter> {
    enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

    bool AutoSnap = true;
    bool Beveled = false;
    TColor Color = clBtnFace;
    // A splitter may shrink its neighbour down to one pixel.
    int32_t MinSize = 1;
    uint8_t ResizeStyle = rsUpdate;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
