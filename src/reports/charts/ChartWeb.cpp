/*
 * Provides the chart object's control on a web page. attachChart builds a WebChart, hands it to
 * the object as its Control, and loads each series' points. renderChart later turns those points
 * into a PNG image embedded in the page markup. WebChart keeps one points list and one followed
 * dataset per series, both indexed like the block's Series, and dataset events refresh a series'
 * points in place for the next render to show. Script access goes through the ChartView methods,
 * which read and edit the same points without drawing anything.
 */
#include "reports/charts/ChartWeb.h"

#include "actions/ActionForm.h"
#include "actions/ControlViews.h"
#include "actions/RunContext.h"
#include "data/engine/Dataset.h"
#include "data/engine/LiveDataSet.h"
#include "reports/charts/ChartImage.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

#include <QBuffer>
#include <algorithm>
#include <utility>

namespace dovetrel::web {

using data::Dataset;
using data::DatasetEvent;

namespace {

// The chart object's control on a web page: the points of its series, which
// the chart's properties read and write, and the datasets they come from.
class WebChart final : public ObjectView, public ChartView, public data::DatasetObserver {
  public:
    // Both members are references, so the object and the message sink have to outlive this
    // control.
    WebChart(TAuObject& object, MessageSink& messages) : m_object(object), m_messages(messages) {}
    ~WebChart() override {
        // Slots cleared by datasetGone hold null and are skipped, so a dataset that has already
        // been destroyed is not touched.
        for (Dataset* dataset : m_sources)
            if (dataset) dataset->removeObserver(this);
    }
    // Copying is disabled because each followed dataset holds this object's address as an
    // observer.
    WebChart(const WebChart&) = delete;
    WebChart& operator=(const WebChart&) = delete;

    // attachChart is registered only for otDBChart, and its block is cast to DBChartBlock without
    // a check.
    const DBChartBlock& block() const { return static_cast<const DBChartBlock&>(*m_object.Block); }
    const std::vector<ChartPoints>& points() const { return m_points; }

    // Each series reads its data source; series on a dataset follow it.
    void loadData() {
        // Both vectors are reset to one slot per series, so index i in m_points, m_sources and
        // block().Series always names the same series.
        m_points.assign(block().Series.size(), {});
        m_sources.assign(block().Series.size(), nullptr);
        for (size_t i = 0; i < m_points.size(); ++i) {
            // SeriesLoadData fills m_points[i] and resolves dataset names through find. It returns
            // the dataset object the series reads from, or null when it reads none. The true
            // argument takes the place of the desktop chart's webApplication flag.
            data::DatasetObject* source = SeriesLoadData(
                block().Series[i], m_points[i], [this](const QString& name) { return find(name); }, true,
                m_messages);
            // A series without a dataset keeps a null source and receives no updates.
            if (!source) continue;
            m_sources[i] = &source->dataset();
            m_sources[i]->addObserver(this);
        }
    }

    // Opened, Closed and DataChanged reread every series on this dataset. Scrolled and
    // RecordChanged reread only series whose DataSourceType is dstSingleRecord, and other events
    // are ignored. Several series can share one dataset, hence the full loop. Nothing is redrawn
    // here: the next page render draws the new points.
    void datasetEvent(Dataset& dataset, DatasetEvent event) override {
        const bool rows = event == DatasetEvent::Opened || event == DatasetEvent::Closed ||
                          event == DatasetEvent::DataChanged;
        const bool record = event == DatasetEvent::Scrolled || event == DatasetEvent::RecordChanged;
        for (size_t i = 0; i < m_sources.size(); ++i) {
            if (m_sources[i] != &dataset) continue;
            const ChartSeriesEntry& series = block().Series[i];
            if (rows || (record && series.DataSourceType == dstSingleRecord))
                m_points[i] = ReadChartDataset(dataset, series);
        }
    }
    // Every slot that points at the dying dataset is nulled, so neither later events nor the
    // destructor reach it.
    void datasetGone(Dataset& dataset) override {
        std::replace(m_sources.begin(), m_sources.end(), &dataset, static_cast<Dataset*>(nullptr));
    }

    // The series and value indices are stored as given and not checked against the counts here.
    int32_t seriesIndex() const override { return m_series; }
    void setSeriesIndex(int32_t index) override { m_series = index; }
    int32_t valueIndex() const override { return m_value; }
    void setValueIndex(int32_t index) override { m_value = index; }
    int32_t seriesCount() const override { return int32_t(m_points.size()); }
    // An out-of-range series counts 0 points, so the point checks below also reject a bad series.
    // For example, with 2 series, series 5 gives 0, and no point satisfies 0 <= point < 0.
    int32_t pointCount(int32_t series) const override {
        return series >= 0 && size_t(series) < m_points.size() ? int32_t(m_points[size_t(series)].size()) : 0;
    }
    // Out-of-range reads give 0 rather than failing.
    double xValue(int32_t series, int32_t point) const override {
        return point >= 0 && point < pointCount(series) ? m_points[size_t(series)][size_t(point)].X : 0;
    }
    double yValue(int32_t series, int32_t point) const override {
        return point >= 0 && point < pointCount(series) ? m_points[size_t(series)][size_t(point)].Y : 0;
    }
    // Out-of-range writes are ignored without any message.
    void setXValue(int32_t series, int32_t point, double value) override {
        if (point >= 0 && point < pointCount(series)) m_points[size_t(series)][size_t(point)].X = value;
    }
    void setYValue(int32_t series, int32_t point, double value) override {
        if (point >= 0 && point < pointCount(series)) m_points[size_t(series)][size_t(point)].Y = value;
    }
    // Returns the new point's index, or -1 for a bad series. For a series of 3 points, the new
    // point gets X = 3 and index 3. clTeeColor leaves it in the automatic colour.
    int32_t addPoint(int32_t series, double value, const QString& label) override {
        if (series < 0 || size_t(series) >= m_points.size()) return -1;
        ChartPoints& points = m_points[size_t(series)];
        // The new point takes the next position along X, as appended values do.
        points.push_back({double(points.size()), value, label, clTeeColor});
        return int32_t(points.size()) - 1;
    }
    // Later points move down one index but keep their X values.
    void deletePoint(int32_t series, int32_t point) override {
        if (point < 0 || point >= pointCount(series)) return;
        ChartPoints& points = m_points[size_t(series)];
        points.erase(points.begin() + point);
    }

  private:
    // A top-level query or table of the chart's page.
    data::DatasetObject* find(const QString& name) const {
        // An object without a parent finds nothing.
        if (!m_object.Parent) return nullptr;
        // The first sibling with a matching name and a query or table type wins; same-named
        // objects of other types are skipped.
        for (const auto& sibling : m_object.Parent->Objects)
            if (sibling->ObjectName == name &&
                (sibling->ObjectType == otDBQuery || sibling->ObjectType == otDBTable))
                return data::datasetObjectOf(*sibling);
        return nullptr;
    }

    TAuObject& m_object;
    MessageSink& m_messages;
    // Points per series, filled by loadData and refreshed by datasetEvent.
    std::vector<ChartPoints> m_points;
    // The dataset each series follows, or null when it reads none or the dataset is gone.
    std::vector<Dataset*> m_sources;
    // The script's current series and point positions, both starting at 0.
    int32_t m_series = 0;
    int32_t m_value = 0;
};

void attachChart(TAuObject& object, ActionForm& page) {
    // The object owns the control once it is moved into Control; the reference kept here lets
    // loadData run after the move.
    auto chart = std::make_unique<WebChart>(object, page.run().messages());
    WebChart& control = *chart;
    object.Control = std::move(chart);
    control.loadData();
}

// Drawn anew on every render, at the control's size.
void renderChart(QString& out, const TAuObject& object, int tag) {
    // The outer div carries the control's attributes and box style, and overflow:hidden clips
    // anything larger than the box.
    out += QStringLiteral("<div%1 style=\"%2overflow:hidden\">")
               .arg(controlAttributes(object, tag), boxStyle(object));
    // Any other control, or none, yields a null image, leaving only the empty div.
    const auto* chart = dynamic_cast<const WebChart*>(object.Control.get());
    const QImage image =
        chart ? DrawChartImage(chart->block(), chart->points(), QSize(object.Width, object.Height))
              : QImage();
    if (!image.isNull()) {
        // The image is encoded as PNG into an in-memory byte array.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The PNG is inlined as a base64 data URI, with width and height equal to the object's
        // size.
        out += QStringLiteral("<img alt=\"\" width=\"%1\" height=\"%2\" src=\"data:image/png;base64,%3\">")
                   .arg(object.Width)
                   .arg(object.Height)
                   .arg(QLatin1String(png.toBase64()));
    }
    out += QLatin1String("</div>");
}

} // namespace

void registerChartWeb(WebKindTable& table) {
    // Only the render and attach slots are filled, and WebEvent::None gives the chart no page
    // events.
    table.add(otDBChart, {renderChart, nullptr, WebEvent::None, attachChart, nullptr});
}

} // namespace dovetrel::web
