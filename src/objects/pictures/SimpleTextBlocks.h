// otSimpleText, the label that also holds a variable's values, and
// otMultilineText, a word-wrapped text that can type or scroll itself in.
// Both kinds share the routine numbers of one block writer and reader.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/pictures/TextLayoutBlocks.h"

namespace dovetrel {

struct SimpleTextBlock final : KindBlock<otSimpleText> {
    QString Caption;
    TFontData Font;
    uint8_t Alignment = taLeftJustify;
    uint8_t Layout = tlTop;
    TColor Color = clBtnFace;
    bool Transparent = true;
    // The values that make the label a variable.
    QString StringValue;
    int32_t IntegerValue = 0;
    double FloatValue = 0;
    double DateTimeValue = 0; // a new label holds the time it was made
    bool BooleanValue = false;
    TColor ColorValue = clNone;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override;
};

enum TTextAnimStyle : int32_t { tasTypewriter, tasScroll };

struct MultilineTextBlock final : KindBlock<otMultilineText> {
    // Stored from version 1 on. The counters of a running animation are not
    // stored: a loaded text pauses AnimDelay before its first run.
    bool AnimActive = false;
    int32_t AnimStyle = tasTypewriter;
    int32_t AnimStep = 1;      // characters or pixels per tick
    int32_t AnimInterval = 25; // milliseconds between ticks
    int32_t AnimDelay = 2000;  // the timer starts with this interval after a read
    bool AnimFromBottom = true;
    int32_t AnimRepeatCount = 0; // 0 repeats for ever

    QString Text;
    TFontData Font;
    uint8_t Alignment = taLeftJustify;
    uint8_t Layout = tlTop;
    TColor Color = clBtnFace;
    bool Transparent = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Text = name; }
};

} // namespace dovetrel
