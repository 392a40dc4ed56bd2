// otTabNotebook and its otTabSheet pages: a page control inside a scroll box,
// with one icon per sheet drawn on its tab.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

struct TabNotebookBlock final : KindBlock<otTabNotebook> {
    enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };

    // Tab placement and size came with block version 1; an older block leaves
    // the page control's own defaults in place.
    uint8_t TabPosition = tpTop;
    int32_t TabWidth = 0;
    int32_t TabHeight = 0;
    TFontData Font;           // the page control's font
    TColor Color = clBtnFace; // the notebook box's colour
    // The image list's size: every tab icon is stretched to it.
    int32_t IconWidth = 16;
    int32_t IconHeight = 16;
    // Made the active page only after the sheets are loaded and their icons rebuilt.
    int32_t DefaultActivePageIndex = 0;
    bool TabStop = true; // the page control's

    void fields(FieldVisitor& v) override;
};

struct TabSheetBlock final : KindBlock<otTabSheet> {
    QString Caption;
    // Drawn on the tab once the notebook rebuilds its icons after loading.
    TPicture Icon;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

} // namespace dovetrel
