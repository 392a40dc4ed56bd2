/*
 * Lists the chart block's stored properties for a FieldVisitor, each under its name and in a fixed
 * order. Plain values and colours come first, then enumerations with their name tables, then the
 * nested parts through sub, and finally the series through list.
 */
#include "reports/charts/DBChartBlock.h"

namespace dovetrel {

void DBChartBlock::fields(FieldVisitor& v) {
    v.boolean("View3DWalls", View3DWalls);
    v.boolean("AxisVisible", AxisVisible);
    v.color("Color", Color);
    v.boolean("Gradient.Visible", GradientVisible);
    v.u8("Gradient.Direction", GradientDirection, &ChartGradientDirection::names);
    v.color("Gradient.StartColor", GradientStartColor);
    v.color("Gradient.EndColor", GradientEndColor);
    v.u8("BorderStyle", BorderStyle, &ChartBorderStyle::names);
    v.boolean("View3D", View3D);
    v.boolean("Orthogonal", Orthogonal);
    v.boolean("ZoomText", ZoomText);
    v.i32("Chart3DPercent", Chart3DPercent);
    v.i32("Zoom", Zoom);
    v.i32("Rotation", Rotation);
    v.i32("Elevation", Elevation);
    v.i32("HorizOffset", HorizOffset);
    v.i32("VertOffset", VertOffset);
    v.i32("Perspective", Perspective);
    v.i32("Tilt", Tilt);
    v.sub("Legend", Legend);
    v.sub("Title", Title);
    v.sub("Foot", Foot);
    v.sub("LeftWall", LeftWall);
    v.sub("BottomWall", BottomWall);
    v.sub("BackWall", BackWall);
    v.sub("LeftAxis", LeftAxis);
    v.sub("RightAxis", RightAxis);
    v.sub("TopAxis", TopAxis);
    v.sub("BottomAxis", BottomAxis);
    // list receives the current series count, a minimum byte size per entry, a callback that
    // resizes Series to n, and one that visits entry i. The entry callback indexes Series
    // directly, so for entries 0..2 it relies on a resize to at least 3 having run first.
    int32_t count = int32_t(Series.size());
    v.list(
        "Series", count, ChartSeriesEntry::kMinBytes, [&](int n) { Series.resize(size_t(n)); },
        [&](FieldVisitor& e, int i) { Series[size_t(i)].fields(e); });
}

} // namespace dovetrel
