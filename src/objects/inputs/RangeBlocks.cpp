/*
 * Lists the scroll bar, track bar and progress bar fields to a field visitor, each under its name.
 * Byte-sized choices come with name tables. Each table gives its names in the order of the
 * matching enum in RangeBlocks.h, so a name's position equals its value. For example, tsAuto is at
 * position 1, as TTickStyle::tsAuto is 1.
 */
#include "objects/inputs/RangeBlocks.h"

namespace dovetrel {

// Each table here is static and shared by every block of its kind.
static const EnumNames kScrollBarKindNames{{"sbHorizontal", "sbVertical"}};
static const EnumNames kTrackBarOrientationNames{{"trHorizontal", "trVertical"}};
static const EnumNames kTickMarkNames{{"tmBottomRight", "tmTopLeft", "tmBoth"}};
static const EnumNames kTickStyleNames{{"tsNone", "tsAuto", "tsManual"}};
static const EnumNames kProgressBarOrientationNames{{"pbHorizontal", "pbVertical"}};

// Integer fields go through i32 and carry no name table. TabStop goes through boolean.
void ScrollBarBlock::fields(FieldVisitor& v) {
    v.u8("Kind", Kind, &kScrollBarKindNames);
    v.i32("LargeChange", LargeChange);
    v.i32("Max", Max);
    v.i32("Min", Min);
    v.i32("PageSize", PageSize);
    v.i32("Position", Position);
    v.i32("SmallChange", SmallChange);
    v.boolean("TabStop", TabStop);
}

// TrackBarBlock has the most fields here. Its three byte choices (Orientation, TickMarks and
// TickStyle) each pass their own table.
void TrackBarBlock::fields(FieldVisitor& v) {
    v.i32("BorderWidth", BorderWidth);
    v.i32("Frequency", Frequency);
    v.i32("LineSize", LineSize);
    v.i32("Max", Max);
    v.i32("Min", Min);
    v.u8("Orientation", Orientation, &kTrackBarOrientationNames);
    v.i32("PageSize", PageSize);
    v.i32("Position", Position);
    v.i32("SelEnd", SelEnd);
    v.i32("SelStart", SelStart);
    v.boolean("SliderVisible", SliderVisible);
    v.boolean("TabStop", TabStop);
    v.i32("ThumbLength", ThumbLength);
    v.u8("TickMarks", TickMarks, &kTickMarkNames);
    v.u8("TickStyle", TickStyle, &kTickStyleNames);
}

// Orientation is the progress bar's only byte choice, so it is the only field here with a name
// table.
void ProgressBarBlock::fields(FieldVisitor& v) {
    v.i32("BorderWidth", BorderWidth);
    v.i32("Max", Max);
    v.i32("Min", Min);
    v.u8("Orientation", Orientation, &kProgressBarOrientationNames);
    v.i32("Position", Position);
    v.boolean("Smooth", Smooth);
    v.i32("Step", Step);
    v.boolean("TabStop", TabStop);
}

} // namespace dovetrel
