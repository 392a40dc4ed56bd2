// otListView: items with an icon, sub-item texts and actions of their own,
// optionally filled from a tree view.
#pragma once

#include "objects/inputs/InputBlocks.h"

#include <vector>

namespace dovetrel {

struct ListColumnBlock final : SubBlock {
    uint8_t Alignment = InputAlignment::taLeftJustify;
    bool AutoSize = false;
    QString Caption;
    int32_t ImageIndex = -1;
    int32_t MaxWidth = 0;
    int32_t MinWidth = 0;
    int32_t Tag = 0;
    int32_t Width = 50;

    int writeRoutine() const override { return 5445; }
    int readRoutine() const override { return 5446; }
    void fields(FieldVisitor& v) override;
};

// A new list view is read-only, keeps its icons arranged and fills both its
// large and small images from one image list of the icon size.
struct ListViewBlock final : KindBlock<otListView> {
    enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
    enum TSortType : uint8_t { stNone, stData, stText, stBoth };
    // HotTrackStyles is a set, one bit per member.
    enum TListHotTrackStyle : uint8_t {
        htHandPoint = 1 << 0,
        htUnderlineCold = 1 << 1,
        htUnderlineHot = 1 << 2
    };

    // Icon pixels of this colour are transparent; clNone: none are.
    TColor IconTransparentColor = clNone;
    TFontData Font;
    uint8_t BorderStyle = InputBorder::bsSingle;
    TColor Color = clWindow;
    int32_t IconWidth = 32;
    int32_t IconHeight = 32;
    bool HotTrack = false;
    uint8_t HotTrackStyles = htHandPoint | htUnderlineHot;
    std::vector<ListColumnBlock> Columns;
    // Reading replaces every item; the item icons are rebuilt once the whole
    // block is read.
    std::vector<TListViewItem> Items;
    // Read but not applied: column clicks stay off.
    bool ColumnClick = false;
    bool GridLines = false;
    bool HideSelection = false;
    bool RowSelect = false;
    // Read but not applied: the headers stay shown.
    bool ShowColumnHeaders = true;
    // Read but not applied: the items stay unsorted.
    uint8_t SortType = stNone;
    // Becomes the view style only after the whole form is loaded.
    uint8_t ViewStyle = vsIcon;
    bool TabStop = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
