/*
 * Registers the script-engine properties of the otDBChart kind: mouse events, stored properties
 * mapped to paths in the chart block, and computed properties that act on the live chart control.
 * The computed rows work like a cursor. [SeriesIndex] and [ValueIndex] select a point, [XValue]
 * and [YValue] read or write it, [Add Value] appends a point to the selected series and selects
 * it, and [Delete Value] removes a point by index.
 */
#include "reports/charts/ChartEngine.h"

#include "actions/ControlViews.h"

namespace dovetrel {

namespace {

// The points live in the chart control: without one there is nothing to read.

bool validSeries(const ChartView& chart) {
    // The setters below pass any integer on, so every access checks the series index against
    // 0..seriesCount-1 again.
    return chart.seriesIndex() >= 0 && chart.seriesIndex() < chart.seriesCount();
}

bool validPoint(const ChartView& chart) {
    // With 5 points in the selected series, only ValueIndex 0 to 4 is valid.
    return validSeries(chart) && chart.valueIndex() >= 0 &&
           chart.valueIndex() < chart.pointCount(chart.seriesIndex());
}

void chartRows(EngineKindBuilder& b) {
    b.computed(
        "[SeriesIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            // Reading an index needs only a chart, not a valid selection.
            return chart && yields(out, [&] { return TAuValue::integer(chart->seriesIndex()); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            if (ChartView* chart = viewOf<ChartView>(c.object)) chart->setSeriesIndex(v.IntegerValue);
        });
    b.computed(
        "[ValueIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            return chart && yields(out, [&] { return TAuValue::integer(chart->valueIndex()); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            if (ChartView* chart = viewOf<ChartView>(c.object)) chart->setValueIndex(v.IntegerValue);
        });
    b.computed(
        "[YValue]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            // An invalid selection makes the getter report no value instead of reading out of
            // range, and the setter ignores the write.
            if (!chart || !validPoint(*chart)) return false;
            out = TAuValue::number(chart->yValue(chart->seriesIndex(), chart->valueIndex()));
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (chart && validPoint(*chart))
                chart->setYValue(chart->seriesIndex(), chart->valueIndex(), numberOf(v));
        });
    b.computed(
        "[XValue]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (!chart || !validPoint(*chart)) return false;
            out = TAuValue::number(chart->xValue(chart->seriesIndex(), chart->valueIndex()));
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (chart && validPoint(*chart))
                chart->setXValue(chart->seriesIndex(), chart->valueIndex(), numberOf(v));
        });
    b.computed(
        "[Add Value]", Accepts::StringOrNumber,
        [](PropertyContext&, TAuValue& out) { return yields(out, [] { return TAuValue::number(0.0); }); },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (!chart || !validSeries(*chart)) return;
            // A text becomes the label of a point of value 0.
            const bool label = v.Id == vidString;
            // ValueIndex takes addPoint's result, so a following [XValue] or [YValue] access works
            // on that index.
            chart->setValueIndex(chart->addPoint(chart->seriesIndex(), label ? 0.0 : numberOf(v),
                                                 label ? v.StringValue : QString()));
        });
    b.computed(
        "[Delete Value]", Accepts::Integer,
        [](PropertyContext&, TAuValue& out) { return yields(out, [] { return TAuValue::integer(0); }); },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            // The index to delete is the written value, not ValueIndex, and an out-of-range value
            // is ignored; ValueIndex itself does not change.
            if (chart && validSeries(*chart) && v.IntegerValue >= 0 &&
                v.IntegerValue < chart->pointCount(chart->seriesIndex()))
                chart->deletePoint(chart->seriesIndex(), v.IntegerValue);
        });
}

} // namespace

void registerChartEngine(EngineKindTable& table) {
    EngineKindBuilder b = table.add(otDBChart);
    // Each stored row maps a script name to a property path of the chart block, such as [Title] to
    // Title.Text.
    b.raises(kMouseEvents)
        .stored("[BackColor]", "Color")
        .stored("[Title]", "Title.Text")
        .stored("[Foot]", "Foot.Text")
        .stored("[TitleFont]", "Title.Font")
        .stored("[FootFont]", "Foot.Font")
        .stored("[GradientStartColor]", "Gradient.StartColor")
        .stored("[GradientEndColor]", "Gradient.EndColor");
    chartRows(b);
}

} // namespace dovetrel
