// The points of chart series and where they come from: the data string typed
// in the designer, or a dataset of the form read whole (one point per
// record), summed up in groups, or as the fields of its current record.
#pragma once

#include "reports/charts/DBChartBlock.h"

#include <QString>
#include <functional>
#include <vector>

namespace dovetrel {

class MessageSink;

namespace data {
class Dataset;
class DatasetObject;
} // namespace data

struct ChartPoint {
    double X = 0;
    double Y = 0;
    QString Label;
    // clTeeColor: the series' colour, or the palette's when each point has its own.
    TColor Color = clTeeColor;
    bool operator==(const ChartPoint&) const = default;
};
using ChartPoints = std::vector<ChartPoint>;

// Appends one point per line "x,y" or "x,y,label" (lines end with CR LF, LF
// or CR). The first bad line stops the parse and returns false, keeping the
// points before it; it is reported to `messages` as "Chart data error.
// (Line <n>)" except at run time in a web application.
bool ParseChartDataString(ChartPoints& points, const QString& text, bool webApplication,
                          MessageSink& messages);

// A new series of the type at the end of the chart's series: a data string
// of seven random sample points and the first free title "Series <n>".
// Nothing for a type above stPie. The pointer lives until the series list changes.
ChartSeriesEntry* AddChartSeries(DBChartBlock& chart, int type);

// The words calculated series put before a field: "#SUM#Amount" sums Amount
// per group, "#MONTH#Sold" groups by the month of Sold, "#SORTASC#Region"
// groups by Region in ascending order. A text without the leading "#" is a
// plain field.
struct ChartExpression {
    QString Word; // "SUM", "MONTH", "SORTASC"...; empty for a plain field
    QString Field;
    bool operator==(const ChartExpression&) const = default;
};
ChartExpression ParseChartExpression(const QString& text);
// "#<word>#<field>", the field alone without a word, empty without a field.
QString ComposeChartExpression(const QString& word, const QString& field);

// Orders the points by the series' X list order (the Y list's when X has none).
void SortChartPoints(ChartPoints& points, const ChartSeriesEntry& series);

// The points a series takes from an open dataset by its data source type
// (dstDataSet, dstCalculated, dstSingleRecord), in the order of its value
// lists; none from a closed one. The dataset's current record does not move.
ChartPoints ReadChartDataset(data::Dataset& dataset, const ChartSeriesEntry& series);

using FindChartDataset = std::function<data::DatasetObject*(const QString& name)>;

// Reloads the points of one series from its data source; returns the dataset
// object it reads (the series follows its dataset), or nullptr for a data
// string, a missing object or an object that is no dataset.
data::DatasetObject* SeriesLoadData(const ChartSeriesEntry& series, ChartPoints& points,
                                    const FindChartDataset& findDataset, bool webApplication,
                                    MessageSink& messages);

} // namespace dovetrel
