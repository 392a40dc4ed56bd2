// otMemo and otRichText: multi-line text.
#pragma once

#include "objects/inputs/InputBlocks.h"

#include <QStringList>

namespace dovetrel {

// A new memo shows an arrow cursor.
struct MemoBlock final : KindBlock<otMemo> {
    bool ReadOnly = false;
    QStringList Lines;
    TFontData Font;
    uint8_t Alignment = InputAlignment::taLeftJustify;
    bool WordWrap = true;
    uint8_t ScrollBars = InputScrollBars::ssVertical;
    TColor Color = clWindow;
    uint8_t BorderStyle = InputBorder::bsSingle;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Lines = {name}; }
};

// A new rich text is read-only and shows an arrow cursor.
struct RichTextBlock final : KindBlock<otRichText> {
    // The document in rich text format, as the rich edit writes it. It is
    // loaded before PlainText is applied, so it is always read as rich text.
    QByteArray Document;
    TFontData Font;
    uint8_t Alignment = InputAlignment::taLeftJustify;
    bool WordWrap = true;
    bool PlainText = false;
    uint8_t ScrollBars = InputScrollBars::ssVertical;
    TColor Color = clWindow;
    uint8_t BorderStyle = InputBorder::bsSingle;
    bool TabStop = false;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
