// The control of otDBChart: the chart block drawn with Qt Charts, the points
// of its series loaded from their data sources, and the current series and
// point the chart actions work on.
#pragma once

#include "actions/ControlViews.h"
#include "data/engine/Dataset.h"
#include "objects/WidgetKindTable.h"
#include "reports/charts/ChartData.h"

#include <QPointer>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
QT_END_NAMESPACE

namespace dovetrel {

class AuDBChart final : public ObjectControl, public ChartView, private data::DatasetObserver {
  public:
    AuDBChart(TAuObject& object, FormContext& form);
    ~AuDBChart() override;

    DBChartBlock& block() const;
    QChartView* chartView() const;
    QChart* chart() const { return m_chart; }
    const ChartPoints& points(int32_t series) const { return m_points[size_t(series)]; }

    void applyBlock() override;

    // Loads every series in order; dataset series keep following their
    // dataset (its opening, closing and changed rows; single-record series
    // also its moves) until the next load.
    void LoadData(FindChartDataset findDataset, bool webApplication, MessageSink& messages);
    // Loads one series (a new one, or one whose source changed) with what
    // the last LoadData was given.
    void SeriesLoadData(int32_t series);

    // ChartView
    int32_t seriesIndex() const override { return m_seriesIndex; }
    void setSeriesIndex(int32_t index) override { m_seriesIndex = index; }
    int32_t valueIndex() const override { return m_valueIndex; }
    void setValueIndex(int32_t index) override { m_valueIndex = index; }
    int32_t seriesCount() const override;
    int32_t pointCount(int32_t series) const override;
    double xValue(int32_t series, int32_t point) const override;
    double yValue(int32_t series, int32_t point) const override;
    void setXValue(int32_t series, int32_t point, double value) override;
    void setYValue(int32_t series, int32_t point, double value) override;
    int32_t addPoint(int32_t series, double value, const QString& label) override;
    void deletePoint(int32_t series, int32_t point) override;

  private:
    // The dataset each series reads, or nullptr.
    void datasetEvent(data::Dataset& dataset, data::DatasetEvent event) override;
    void datasetGone(data::Dataset& dataset) override;
    void loadSeries(size_t series);
    void follow(size_t series, data::DatasetObject* source);
    void unfollow(size_t series);
    void syncSeriesCount();
    ChartPoint* pointAt(int32_t series, int32_t point);
    void render();
    void placeFoot();

    QPointer<QChartView> m_view;
    QChart* m_chart = nullptr;
    QGraphicsSimpleTextItem* m_foot = nullptr;
    std::vector<ChartPoints> m_points;
    std::vector<data::Dataset*> m_sources;
    FindChartDataset m_findDataset;
    bool m_webApplication = false;
    MessageSink* m_messages = nullptr;
    int32_t m_seriesIndex = -1;
    int32_t m_valueIndex = -1;
};

// The family's entries of the widgets' kind table.
void registerChartControls(WidgetKindTable& table);

} // namespace dovetrel
