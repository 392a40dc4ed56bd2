/*
 * Draws the data-bound chart on a desktop form with Qt Charts, rebuilding every series and axis
 * from the DBChartBlock and the per-series points each time something changes. AuDBChart keeps
 * m_points and m_sources sized to the block's series. LoadData stores the dataset lookup and
 * message sink, then loadSeries reads each series and registers as an observer of its dataset.
 * Dataset events, script edits through the ChartView methods and applyBlock all end in render,
 * which clears the QChart and builds it afresh. placeFoot then positions the foot text below the
 * plot, and runs again whenever the chart's geometry changes.
 */
#include "reports/charts/DBChartWidget.h"

#include "data/engine/LiveDataSet.h"
#include "objects/QtMapping.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dovetrel {

using data::Dataset;
using data::DatasetEvent;

namespace {

// Gap in pixels kept under the foot and between plot and foot; placeFoot sets the bottom margin to
// this plus the foot's height.
constexpr int kFootMargin = 4;

// Series and points in the automatic colour take these in turn.
QColor paletteColor(size_t index) {
    static const QRgb colors[] = {0xE03C31, 0x2E9E44, 0xF2C12E, 0x2F6FD6, 0xC2399B, 0x1A9C9C, 0x243F8F,
                                  0x8C2A1F, 0x7AC943, 0x8A8A2A, 0x6B3FA0, 0xA6A6A6, 0x4FC3E8, 0x303030};
    // The index wraps around the 14 colours, so index 14 reuses the first and index 15 the second.
    return QColor::fromRgb(colors[index % std::size(colors)]);
}

QColor colorOr(TColor color, const QColor& automatic) {
    // clTeeColor means "use the automatic colour"; every other value is converted.
    return color == clTeeColor ? automatic : toQColor(color);
}

Qt::PenStyle penStyle(const ChartPen& pen) {
    // An invisible pen and psClear both draw nothing; unknown styles fall back to a solid line.
    if (!pen.Visible) return Qt::NoPen;
    switch (pen.Style) {
    case ReportPenStyle::psDash:
        return Qt::DashLine;
    case ReportPenStyle::psDot:
        return Qt::DotLine;
    case ReportPenStyle::psDashDot:
        return Qt::DashDotLine;
    case ReportPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case ReportPenStyle::psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QPen toQPen(const ChartPen& pen, const QColor& color) {
    QPen p(color);
    // A width of 0 or less is raised to 1.
    p.setWidth(std::max(pen.Width, 1));
    p.setStyle(penStyle(pen));
    return p;
}

Qt::BrushStyle brushStyle(uint8_t style) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    // The style number indexes the table directly; numbers beyond it fall back to a solid fill.
    return style < std::size(styles) ? styles[style] : Qt::SolidPattern;
}

QBrush backBrush(const DBChartBlock& b) {
    // With the gradient off, the background is the plain chart Color.
    if (!b.GradientVisible) return QBrush(toQColor(b.Color));
    const QColor start = toQColor(b.GradientStartColor), end = toQColor(b.GradientEndColor);
    // Gradient coordinates are relative to the chart's box.
    if (b.GradientDirection == ChartGradientDirection::gdFromCenter) {
        // In bounding-box coordinates the centre is (0.5, 0.5) and each corner lies about 0.707
        // away, so a radius of 0.7 takes the end colour nearly into the corners.
        QRadialGradient g(0.5, 0.5, 0.7);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, start);
        g.setColorAt(1, end);
        return QBrush(g);
    }
    // The default runs top to bottom, and any direction not listed below keeps it.
    QPointF from(0, 0), to(0, 1);
    switch (b.GradientDirection) {
    case ChartGradientDirection::gdBottomTop:
        from = {0, 1}, to = {0, 0};
        break;
    case ChartGradientDirection::gdLeftRight:
        to = {1, 0};
        break;
    case ChartGradientDirection::gdRightLeft:
        from = {1, 0}, to = {0, 0};
        break;
    case ChartGradientDirection::gdFromTopLeft:
        to = {1, 1};
        break;
    case ChartGradientDirection::gdFromBottomLeft:
        // From the bottom-left corner up to the top-right one.
        from = {0, 1}, to = {1, 0};
        break;
    default:
        break;
    }
    QLinearGradient g(from, to);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    return QBrush(g);
}

// Unknown alignments place the legend on the right.
Qt::Alignment legendAlignment(uint8_t alignment) {
    switch (alignment) {
    case ChartLegendAlignment::laLeft:
        return Qt::AlignLeft;
    case ChartLegendAlignment::laTop:
        return Qt::AlignTop;
    case ChartLegendAlignment::laBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignRight;
    }
}

// Qt has fewer marker shapes, so several pointer styles share one; a diamond is drawn as a rotated
// rectangle and the rest as rectangles.
QScatterSeries::MarkerShape markerShape(uint8_t style) {
    switch (style) {
    case SeriesPointerStyle::psCircle:
    case SeriesPointerStyle::psSmallDot:
        return QScatterSeries::MarkerShapeCircle;
    case SeriesPointerStyle::psTriangle:
    case SeriesPointerStyle::psDownTriangle:
        return QScatterSeries::MarkerShapeTriangle;
    case SeriesPointerStyle::psStar:
        return QScatterSeries::MarkerShapeStar;
    case SeriesPointerStyle::psDiamond:
        return QScatterSeries::MarkerShapeRotatedRectangle;
    default:
        return QScatterSeries::MarkerShapeRectangle;
    }
}

// The values an axis has to show.
struct Range {
    // An empty range has lo > hi, which setValueRange treats as "no values".
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

void styleAxis(QAbstractAxis* axis, const ChartAxisBlock& a, bool axesVisible) {
    // An axis is shown only when both the chart's AxisVisible and the axis' own Visible are set.
    axis->setVisible(axesVisible && a.Visible);
    axis->setLabelsVisible(a.Labels);
    axis->setLabelsFont(toQFont(a.LabelsFont));
    axis->setLabelsColor(toQColor(a.LabelsFont.Color));
    axis->setTitleText(a.TitleCaption);
    axis->setTitleFont(toQFont(a.TitleFont));
    axis->setTitleBrush(toQColor(a.TitleFont.Color));
    axis->setGridLineVisible(a.Grid.Visible);
    axis->setGridLineColor(toQColor(a.Grid.Color));
    axis->setLinePen(toQPen(a.AxisLine, toQColor(a.AxisLine.Color)));
    axis->setReverse(a.Inverted);
}

void setValueRange(QValueAxis* axis, const ChartAxisBlock& a, Range r) {
    // An empty range becomes 0..1. Manual ends then replace the data ends, and equal ends are
    // widened by 1, so a single value 5 gives 5..6. Only fully automatic axes are rounded to nice
    // numbers.
    if (r.lo > r.hi) r = {0, 1};
    if (!a.Automatic && !a.AutomaticMinimum) r.lo = a.Minimum;
    if (!a.Automatic && !a.AutomaticMaximum) r.hi = a.Maximum;
    if (r.lo == r.hi) r.hi = r.lo + 1;
    axis->setRange(r.lo, r.hi);
    if (a.Automatic) axis->applyNiceNumbers();
}

QString valueText(double v) {
    // 'g' with 15 significant digits drops trailing zeros, so 2.5 prints as "2.5".
    return QString::number(v, 'g', 15);
}

// Bar categories: the longest bar series' labels, or its X values.
// Categories must differ, so repeated labels get trailing blanks.
QStringList categories(const ChartPoints& points) {
    QStringList names;
    for (const ChartPoint& p : points) {
        // For example, labels "A", "A" and an empty label at X = 3 give "A", "A " and "3".
        QString name = p.Label.isEmpty() ? valueText(p.X) : p.Label;
        while (names.contains(name))
            name += u' ';
        names << name;
    }
    return names;
}

} // namespace

AuDBChart::AuDBChart(TAuObject& object, FormContext& form) : ObjectControl(object, form) {
    // The view takes ownership of the chart, and the foot item is a child of the chart, so both
    // are deleted with the view.
    m_chart = new QChart;
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_view = new QChartView(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_foot = new QGraphicsSimpleTextItem(m_chart);
    // Any resize of the chart moves the foot; using m_view as the context ends the connection when
    // the view is destroyed.
    QObject::connect(m_chart, &QChart::geometryChanged, m_view, [this] { placeFoot(); });
    setWidget(m_view);
    forwardMouseEvents(m_view->viewport());
}

AuDBChart::~AuDBChart() {
    // Each slot is released through unfollow, which removes the observer only once per dataset.
    for (size_t i = 0; i < m_sources.size(); ++i)
        unfollow(i);
}

DBChartBlock& AuDBChart::block() const {
    return static_cast<DBChartBlock&>(*object().Block);
}

QChartView* AuDBChart::chartView() const {
    return m_view;
}

void AuDBChart::applyBlock() {
    // Slots are matched to the block's current series first; new series start with no points until
    // loaded.
    syncSeriesCount();
    render();
}

void AuDBChart::syncSeriesCount() {
    // Series beyond the new count stop being followed before their slots are dropped. Going from 3
    // series to 2 unfollows slot 2, then shrinks both vectors to 2; the remaining points are kept.
    const size_t count = block().Series.size();
    for (size_t i = count; i < m_sources.size(); ++i)
        unfollow(i);
    m_points.resize(count);
    m_sources.resize(count);
}

void AuDBChart::LoadData(FindChartDataset findDataset, bool webApplication, MessageSink& messages) {
    // The lookup, flag and sink are kept for later SeriesLoadData calls; m_messages is a plain
    // pointer, so the sink must outlive the chart.
    m_findDataset = std::move(findDataset);
    m_webApplication = webApplication;
    m_messages = &messages;
    syncSeriesCount();
    for (size_t i = 0; i < m_points.size(); ++i)
        loadSeries(i);
    render();
}

void AuDBChart::SeriesLoadData(int32_t series) {
    syncSeriesCount();
    // An out-of-range series is ignored and nothing is redrawn.
    if (series < 0 || size_t(series) >= m_points.size()) return;
    loadSeries(size_t(series));
    render();
}

void AuDBChart::loadSeries(size_t series) {
    // Unfollowing first makes a series that changed its source stop observing the old dataset.
    unfollow(series);
    // A chart that no form has loaded yet reads no data.
    if (!m_messages) return;
    // The dovetrel:: qualifier is needed because, inside the class, an unqualified SeriesLoadData
    // would find the member of that name.
    data::DatasetObject* source = dovetrel::SeriesLoadData(block().Series[series], m_points[series],
                                                           m_findDataset, m_webApplication, *m_messages);
    if (source) follow(series, source);
}

void AuDBChart::follow(size_t series, data::DatasetObject* source) {
    // Every series following a dataset registers again; unfollow removes the observer only when no
    // other slot still holds that dataset.
    m_sources[series] = &source->dataset();
    m_sources[series]->addObserver(this);
}

void AuDBChart::unfollow(size_t series) {
    // The slot is cleared before the search, so find sees only the other series.
    data::Dataset* dataset = std::exchange(m_sources[series], nullptr);
    if (dataset && std::find(m_sources.begin(), m_sources.end(), dataset) == m_sources.end())
        dataset->removeObserver(this);
}

void AuDBChart::datasetGone(Dataset& dataset) {
    // Every slot of the dataset being destroyed is nulled, so unfollow and the destructor never
    // call it.
    std::replace(m_sources.begin(), m_sources.end(), &dataset, static_cast<data::Dataset*>(nullptr));
}

void AuDBChart::datasetEvent(Dataset& dataset, DatasetEvent event) {
    const bool rows =
        event == DatasetEvent::Opened || event == DatasetEvent::Closed || event == DatasetEvent::DataChanged;
    const bool record = event == DatasetEvent::Scrolled || event == DatasetEvent::RecordChanged;
    // All series on the dataset are reread first and the chart is drawn once at the end, not once
    // per series.
    bool changed = false;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (m_sources[i] != &dataset) continue;
        const ChartSeriesEntry& series = block().Series[i];
        if (!rows && !(record && series.DataSourceType == dstSingleRecord)) continue;
        m_points[i] = ReadChartDataset(dataset, series);
        changed = true;
    }
    if (changed) render();
}

// ---- ChartView ------------------------------------------------------------

int32_t AuDBChart::seriesCount() const {
    return int32_t(m_points.size());
}

int32_t AuDBChart::pointCount(int32_t series) const {
    return series >= 0 && size_t(series) < m_points.size() ? int32_t(m_points[size_t(series)].size()) : 0;
}

ChartPoint* AuDBChart::pointAt(int32_t series, int32_t point) {
    // Returns null for a bad series or point; the setters and deletePoint use this as their range
    // check.
    if (point < 0 || point >= pointCount(series)) return nullptr;
    return &m_points[size_t(series)][size_t(point)];
}

double AuDBChart::xValue(int32_t series, int32_t point) const {
    return point >= 0 && point < pointCount(series) ? m_points[size_t(series)][size_t(point)].X : 0;
}

double AuDBChart::yValue(int32_t series, int32_t point) const {
    return point >= 0 && point < pointCount(series) ? m_points[size_t(series)][size_t(point)].Y : 0;
}

void AuDBChart::setXValue(int32_t series, int32_t point, double value) {
    // Each successful edit redraws the whole chart; out-of-range edits do nothing.
    if (ChartPoint* p = pointAt(series, point)) {
        p->X = value;
        render();
    }
}

void AuDBChart::setYValue(int32_t series, int32_t point, double value) {
    if (ChartPoint* p = pointAt(series, point)) {
        p->Y = value;
        render();
    }
}

int32_t AuDBChart::addPoint(int32_t series, double value, const QString& label) {
    // For a series of 3 points, the new point gets X = 3, is drawn, and 3 is returned; a bad
    // series returns -1.
    if (series < 0 || size_t(series) >= m_points.size()) return -1;
    ChartPoints& points = m_points[size_t(series)];
    // The new point takes the next position along X, as appended values do.
    points.push_back({double(points.size()), value, label, clTeeColor});
    render();
    return int32_t(points.size()) - 1;
}

void AuDBChart::deletePoint(int32_t series, int32_t point) {
    if (!pointAt(series, point)) return;
    ChartPoints& points = m_points[size_t(series)];
    // Later points move down one index but keep their X values.
    points.erase(points.begin() + point);
    render();
}

// ---- drawing --------------------------------------------------------------

// The 3-D settings (View3D, walls' depth, rotation, elevation, perspective)
// stay in the block for the designer and the stream; the chart is drawn flat.
void AuDBChart::render() {
    if (!m_view) return;
    const DBChartBlock& b = block();
    QChart* chart = m_chart;
    // removeAllSeries deletes the series, while removeAxis only detaches, so each axis is deleted
    // by hand.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }

    // Title lines are HTML-escaped and joined with <br>, so a "<" shows literally and each line
    // stays separate.
    QStringList title;
    for (const QString& line : b.Title.Text)
        title << line.toHtmlEscaped();
    chart->setTitle(b.Title.Visible ? title.join(QStringLiteral("<br>")) : QString());
    chart->setTitleFont(toQFont(b.Title.Font));
    chart->setTitleBrush(toQColor(b.Title.Font.Color));
    chart->setBackgroundBrush(backBrush(b));
    chart->setBackgroundPen(Qt::NoPen);
    // A transparent back wall hides the plot area's background.
    chart->setPlotAreaBackgroundVisible(!b.BackWall.Transparent);
    chart->setPlotAreaBackgroundBrush(toQColor(b.BackWall.Color));
    chart->setPlotAreaBackgroundPen(toQPen(b.BackWall.Pen, toQColor(b.BackWall.Pen.Color)));
    m_view->setFrameShape(b.BorderStyle == ChartBorderStyle::bsSingle ? QFrame::Box : QFrame::NoFrame);
    m_view->setBackgroundBrush(toQColor(b.Color));

    QLegend* legend = chart->legend();
    legend->setVisible(b.Legend.Visible);
    legend->setAlignment(legendAlignment(b.Legend.Alignment));
    legend->setFont(toQFont(b.Legend.Font));
    legend->setLabelColor(toQColor(b.Legend.Font.Color));

    // True when at least one active series has the given type; horizontal bars are handled
    // separately from stBar.
    const auto active = [&](TSeriesType type) {
        return std::any_of(b.Series.begin(), b.Series.end(), [&](const ChartSeriesEntry& s) {
            return s.Common.Active && s.seriesType() == type;
        });
    };
    const bool bars = active(stBar);
    const bool xy = active(stLine) || active(stArea) || active(stPoint);

    // Vertical types share the bottom and left axes; horizontal bars have
    // their categories on a left axis and their values on a bottom one.
    QValueAxis* left = nullptr;
    QAbstractAxis* bottom = nullptr;
    QBarCategoryAxis* barCategories = nullptr;
    QValueAxis* bottomValues = nullptr;
    // Axes exist only when vertical bars or XY series do, so a pie-only chart has none. Bars take
    // precedence: a chart with bars and lines gets a category bottom axis.
    if (bars || xy) {
        left = new QValueAxis;
        if (bars)
            bottom = barCategories = new QBarCategoryAxis;
        else
            bottom = bottomValues = new QValueAxis;
        chart->addAxis(bottom, Qt::AlignBottom);
        chart->addAxis(left, Qt::AlignLeft);
    }
    // yRange feeds the left value axis, xRange the bottom value axis of XY charts, and hRange the
    // value axis of horizontal bars.
    Range yRange, xRange, hRange;
    // Index 0: vertical bars, 1: horizontal bars.
    QAbstractBarSeries* barGroups[2] = {nullptr, nullptr};
    // Brush and pen per bar set, in set order, applied once the group has joined the chart.
    std::vector<std::pair<QBrush, QPen>> barLooks[2];
    // The series with the most points supplies each group's category names.
    const ChartPoints* longestBars[2] = {nullptr, nullptr};
    // Legend markers appear only once series join the chart, so hiding is recorded here and done
    // after the loop.
    std::vector<QAbstractSeries*> hiddenInLegend;
    std::vector<std::pair<QAbstractBarSeries*, int>> hiddenSets;

    // The bound on m_points.size() guards against a block that has gained series before
    // syncSeriesCount ran.
    for (size_t i = 0; i < b.Series.size() && i < m_points.size(); ++i) {
        const ChartSeriesEntry& s = b.Series[i];
        const SeriesCommonBlock& c = s.Common;
        if (!c.Active) continue;
        const ChartPoints& points = m_points[i];
        // The automatic colour follows the series index i, inactive series included, so a series
        // keeps its colour when others are switched off.
        const QColor color = colorOr(c.SeriesColor, paletteColor(i));
        // A point's own colour wins; otherwise it takes the palette by point index when
        // ColorEachPoint is set, or else the series colour.
        const auto pointColor = [&](const ChartPoint& p, size_t index) {
            return colorOr(p.Color, c.ColorEachPoint ? paletteColor(index) : color);
        };
        const auto attachXY = [&](QXYSeries* series) {
            series->setName(c.Title);
            series->setPointLabelsVisible(c.Marks.Visible);
            series->setPointLabelsFormat(QStringLiteral("@yPoint"));
            series->setPointLabelsFont(toQFont(c.Marks.Font));
            for (size_t k = 0; k < points.size(); ++k) {
                series->append(points[k].X, points[k].Y);
                xRange.add(points[k].X);
                yRange.add(points[k].Y);
                // A per-point colour is set only where it differs from the series colour.
                if (c.ColorEachPoint || points[k].Color != clTeeColor)
                    series->setPointConfiguration(int(k), QXYSeries::PointConfiguration::Color,
                                                  pointColor(points[k], k));
            }
        };

        switch (s.seriesType()) {
        case stLine: {
            const auto& line = std::get<LineSeriesBlock>(s.TypeBlock);
            auto* series = new QLineSeries;
            chart->addSeries(series);
            attachXY(series);
            series->setPen(toQPen(line.LinePen, color));
            series->setPointsVisible(line.Pointer.Visible);
            series->attachAxis(bottom);
            series->attachAxis(left);
            if (!c.ShowInLegend) hiddenInLegend.push_back(series);
            break;
        }
        case stArea: {
            const auto& area = std::get<AreaSeriesBlock>(s.TypeBlock);
            auto* series = new QAreaSeries;
            // The upper line is parented to the area series, so it is deleted along with it.
            auto* upper = new QLineSeries(series);
            attachXY(upper);
            series->setUpperSeries(upper);
            chart->addSeries(series);
            series->setName(c.Title);
            series->setPointLabelsVisible(c.Marks.Visible);
            series->setPointLabelsFormat(QStringLiteral("@yPoint"));
            const QColor fill = colorOr(area.AreaColor, color);
            series->setBrush(QBrush(fill, brushStyle(area.AreaBrushStyle)));
            series->setPen(toQPen(area.AreaLinesPen, toQColor(area.AreaLinesPen.Color)));
            series->setPointsVisible(area.Pointer.Visible);
            // The area reaches down to the zero line.
            yRange.add(0);
            series->attachAxis(bottom);
            series->attachAxis(left);
            if (!c.ShowInLegend) hiddenInLegend.push_back(series);
            break;
        }
        case stPoint: {
            const auto& point = std::get<PointSeriesBlock>(s.TypeBlock);
            auto* series = new QScatterSeries;
            chart->addSeries(series);
            attachXY(series);
            series->setColor(color);
            series->setBorderColor(toQColor(point.Pointer.Pen.Color));
            series->setMarkerShape(markerShape(point.Pointer.Style));
            // For sizes 4 and 3 the marker is 2 * 4 + 1 = 9 pixels across.
            series->setMarkerSize(2.0 * std::max(point.Pointer.HorizSize, point.Pointer.VertSize) + 1);
            series->attachAxis(bottom);
            series->attachAxis(left);
            if (!c.ShowInLegend) hiddenInLegend.push_back(series);
            break;
        }
        case stBar:
        case stHBar: {
            const bool vertical = s.seriesType() == stBar;
            const BarSeriesFields& bar =
                vertical ? static_cast<const BarSeriesFields&>(std::get<BarSeriesBlock>(s.TypeBlock))
                         : std::get<HorizBarSeriesBlock>(s.TypeBlock);
            // Bar series stand side by side, one bar set each.
            QAbstractBarSeries*& group = barGroups[vertical ? 0 : 1];
            // The first bar series of each orientation creates the group, so bar width and label
            // visibility come from that series alone; 70 percent gives a width of 0.7.
            if (!group) {
                group = vertical ? static_cast<QAbstractBarSeries*>(new QBarSeries)
                                 : static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries);
                group->setBarWidth(bar.BarWidthPercent / 100.0);
                group->setLabelsVisible(c.Marks.Visible);
            }
            auto* set = new QBarSet(c.Title);
            Range& values = vertical ? yRange : hRange;
            for (const ChartPoint& p : points) {
                // Only Y values are drawn; a bar's position comes from its order, not its X.
                set->append(p.Y);
                values.add(p.Y);
            }
            // The origin is added to the range so the axis always includes it.
            if (bar.UseYOrigin) values.add(bar.YOrigin);
            set->setLabelFont(toQFont(c.Marks.Font));
            set->setLabelColor(toQColor(c.Marks.Font.Color));
            group->append(set);
            barLooks[vertical ? 0 : 1].push_back({QBrush(color, brushStyle(bar.BarBrush.Style)),
                                                  toQPen(bar.BarPen, toQColor(bar.BarPen.Color))});
            const ChartPoints*& longest = longestBars[vertical ? 0 : 1];
            if (!longest || points.size() > longest->size()) longest = &points;
            // count() - 1 is the index of the set appended above, which matches its legend marker
            // within the group.
            if (!c.ShowInLegend) hiddenSets.emplace_back(group, int(group->count()) - 1);
            break;
        }
        case stPie: {
            auto* series = new QPieSeries;
            series->setName(c.Title);
            for (const ChartPoint& p : points) {
                // An unlabelled slice shows its Y value.
                QPieSlice* slice = series->append(p.Label.isEmpty() ? valueText(p.Y) : p.Label, p.Y);
                slice->setLabelVisible(c.Marks.Visible);
                slice->setLabelFont(toQFont(c.Marks.Font));
            }
            chart->addSeries(series);
            // Each slice has its own colour unless its point has one; set
            // after the theme coloured the slices.
            const QList<QPieSlice*> slices = series->slices();
            for (qsizetype k = 0; k < slices.size(); ++k)
                slices[k]->setColor(colorOr(points[size_t(k)].Color, paletteColor(size_t(k))));
            if (!c.ShowInLegend) hiddenInLegend.push_back(series);
            break;
        }
        }
    }

    // The theme colours bar sets as their series joins the chart: their
    // looks are set afterwards.
    const auto addBars = [&](int kind) {
        // longestBars[kind] is set whenever its group exists, because both are filled in the same
        // branch.
        QAbstractBarSeries* group = barGroups[kind];
        chart->addSeries(group);
        const QList<QBarSet*> sets = group->barSets();
        for (qsizetype k = 0; k < sets.size(); ++k) {
            sets[k]->setBrush(barLooks[kind][size_t(k)].first);
            sets[k]->setPen(barLooks[kind][size_t(k)].second);
        }
        // Vertical bars reuse the bottom category axis made earlier; horizontal bars get a new
        // one.
        auto* categoryAxis = kind == 0 ? barCategories : new QBarCategoryAxis;
        categoryAxis->append(categories(*longestBars[kind]));
        return categoryAxis;
    };
    if (barGroups[0]) {
        addBars(0);
        barGroups[0]->attachAxis(barCategories);
        barGroups[0]->attachAxis(left);
    }
    // Horizontal bars get their own left category axis and bottom value axis, styled from the
    // LeftAxis and BottomAxis settings, alongside any vertical axes.
    if (barGroups[1]) {
        QBarCategoryAxis* categoryAxis = addBars(1);
        auto* valueAxis = new QValueAxis;
        chart->addAxis(categoryAxis, Qt::AlignLeft);
        chart->addAxis(valueAxis, Qt::AlignBottom);
        barGroups[1]->attachAxis(categoryAxis);
        barGroups[1]->attachAxis(valueAxis);
        styleAxis(categoryAxis, b.LeftAxis, b.AxisVisible);
        styleAxis(valueAxis, b.BottomAxis, b.AxisVisible);
        setValueRange(valueAxis, b.BottomAxis, hRange);
    }
    // left exists exactly when bottom does; a category bottom axis gets no numeric range.
    if (left) {
        styleAxis(left, b.LeftAxis, b.AxisVisible);
        styleAxis(bottom, b.BottomAxis, b.AxisVisible);
        setValueRange(left, b.LeftAxis, yRange);
        if (bottomValues) setValueRange(bottomValues, b.BottomAxis, xRange);
    }

    for (QAbstractSeries* series : hiddenInLegend)
        for (QLegendMarker* marker : legend->markers(series))
            marker->setVisible(false);
    for (const auto& [group, set] : hiddenSets) {
        const QList<QLegendMarker*> markers = legend->markers(group);
        if (set < markers.size()) markers[set]->setVisible(false);
    }

    // A hidden foot has empty text, which makes placeFoot reserve no room.
    m_foot->setText(b.Foot.Visible ? b.Foot.Text.join(u'\n') : QString());
    m_foot->setFont(toQFont(b.Foot.Font));
    m_foot->setBrush(toQColor(b.Foot.Font.Color));
    placeFoot();
}

// Qt's chart has no foot: a text item below the plot, with room kept for it.
void AuDBChart::placeFoot() {
    // Both rectangles are in chart coordinates, so the foot's position is relative to the chart's
    // box.
    const QRectF box = m_chart->rect();
    const QRectF text = m_foot->boundingRect();
    // A foot 13.2 pixels high reserves 14 + 4 = 18, giving a bottom margin of 22.
    const int room = m_foot->text().isEmpty() ? 0 : int(std::ceil(text.height())) + kFootMargin;
    QMargins margins = m_chart->margins();
    // The margins are set only when they differ, so repeated calls leave the layout untouched.
    if (margins.bottom() != kFootMargin + room) {
        margins.setBottom(kFootMargin + room);
        m_chart->setMargins(margins);
    }
    // The foot is centred horizontally, kFootMargin above the chart's bottom edge.
    m_foot->setPos((box.width() - text.width()) / 2, box.height() - text.height() - kFootMargin);
}

namespace {

ControlPtr makeChartControl(TAuObject& object, FormContext& form) {
    // Objects whose block is not a DBChartBlock get no control, which keeps block()'s static_cast
    // valid.
    if (!dynamic_cast<DBChartBlock*>(object.Block.get())) return nullptr;
    return std::make_unique<AuDBChart>(object, form);
}

} // namespace

void registerChartControls(WidgetKindTable& table) {
    table.add(otDBChart, {.control = makeChartControl});
}

} // namespace dovetrel
