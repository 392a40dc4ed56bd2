/*
 * Visits the list view block's fields and those of its column sub-blocks. Enumerated fields get
 * their name tables, and each record list gets the least byte count one of its records can take.
 */
#include "objects/inputs/ListViewBlock.h"

#include "model/StreamPrimitives.h"

namespace dovetrel {

// The names follow the order of the TViewStyle values, so index 0 is vsIcon; the sort type names
// follow TSortType the same way.
static const EnumNames kViewStyleNames{{"vsIcon", "vsSmallIcon", "vsList", "vsReport"}};
static const EnumNames kSortTypeNames{{"stNone", "stData", "stText", "stBoth"}};

// Version, alignment, auto-size, an empty caption and five integers.
static constexpr qint64 kMinColumnBytes = 4 + 1 + 1 + 4 + 5 * 4;

void ListColumnBlock::fields(FieldVisitor& v) {
    v.u8("Alignment", Alignment, &InputAlignment::names);
    v.boolean("AutoSize", AutoSize);
    v.string("Caption", Caption);
    v.i32("ImageIndex", ImageIndex);
    v.i32("MaxWidth", MaxWidth);
    v.i32("MinWidth", MinWidth);
    v.i32("Tag", Tag);
    v.i32("Width", Width);
}

void ListViewBlock::fields(FieldVisitor& v) {
    v.color("IconTransparentColor", IconTransparentColor);
    v.font("Font", Font);
    v.u8("BorderStyle", BorderStyle, &InputBorder::names);
    v.color("Color", Color);
    v.i32("IconWidth", IconWidth);
    v.i32("IconHeight", IconHeight);
    v.boolean("HotTrack", HotTrack);
    // HotTrackStyles is a bit set and gets no name table, unlike the enumerated SortType and
    // ViewStyle below.
    v.u8("HotTrackStyles", HotTrackStyles);
    // Columns and Items are record lists: each call passes the smallest size of one record,
    // kMinColumnBytes for a column and kMinListItemBytes for an item.
    v.records("Columns", Columns, kMinColumnBytes);
    v.records("Items", Items, kMinListItemBytes);
    v.boolean("ColumnClick", ColumnClick);
    v.boolean("GridLines", GridLines);
    v.boolean("HideSelection", HideSelection);
    v.boolean("RowSelect", RowSelect);
    v.boolean("ShowColumnHeaders", ShowColumnHeaders);
    v.u8("SortType", SortType, &kSortTypeNames);
    v.u8("ViewStyle", ViewStyle, &kViewStyleNames);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
