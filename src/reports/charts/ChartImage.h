// A chart drawn with QPainter alone, for the web pages, which show a chart
// as an image and have no widgets: background (gradient or colour), title
// and foot, legend, axes with their value labels, and the line, bar,
// horizontal bar, area, point and pie series. The desktop chart draws
// through Qt Charts instead; both read the same block and points.
#pragma once

#include "reports/charts/ChartData.h"
#include "reports/charts/DBChartBlock.h"

#include <QImage>
#include <QSize>
#include <vector>

namespace dovetrel {

// The chart of `block` with one point list per series (missing lists draw
// as empty series), as an image of `size`; a null image for an empty size.
QImage DrawChartImage(const DBChartBlock& block, const std::vector<ChartPoints>& points, QSize size);

// A series' colour for the automatic colour (clTeeColor) of series or point `index`.
QColor ChartPaletteColor(size_t index);

} // namespace dovetrel
