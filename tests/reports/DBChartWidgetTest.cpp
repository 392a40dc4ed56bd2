// The chart control on a runtime form: series from a data string and from a
// SQLite query, drawn offscreen, changed by the chart actions' properties and
// following their dataset.
#include "reports/charts/DBChartWidget.h"
#include "actions/PropertyTable.h"
#include "actions/ValueSources.h"
#include "data/EngineTestSupport.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DatasetBlocks.h"
#include "runtime/RuntimeDataSupport.h"
#include "support/TestSupport.h"

#include <QChartView>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// TColor keeps red in the low byte, so this color shows up as the pixel value 0xFF0000 counted in
// the drawing test.
constexpr TColor kRed = 0x0000FF;

class DBChartWidget : public ::testing::Test {
  protected:
    // Series 0 is bars from a red data string. Series 1 is a line over the Sales query, series 2
    // is a line naming the list box, and series 3 is points for amount and id from Sales' current
    // record.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("sales.db");
        auto setup = openSqlite(file);
        execAll(*setup, {"CREATE TABLE sales (id INTEGER PRIMARY KEY, amount REAL)",
                         "INSERT INTO sales VALUES (1, 10), (2, 5), (3, 7)"});
        // The table is built through a setup connection, which is dropped before the project opens
        // the same file.
        setup.reset();
        openProjectSqlite(fixture, "Shop", file);
        ASSERT_EQ(fixture.run.connections().size(), 1u);

        form = newForm("Charts");
        // The chart comes first: the form lets go of it after the query.
        TAuObject* chart = addObject(*form.Root, otDBChart, "Chart", {0, 0, 361, 201});
        TAuObject* sales = addObject(*form.Root, otDBQuery, "Sales");
        auto& query = static_cast<DBQueryBlock&>(*sales->Block);
        query.DatabaseName = "Shop";
        query.SQL = "SELECT id, amount FROM sales ORDER BY id";
        query.Active = true;
        addObject(*form.Root, otListBox, "List1");

        auto& block = static_cast<DBChartBlock&>(*chart->Block);
        block.Legend.Visible = false;
        ChartSeriesEntry* bars = AddChartSeries(block, stBar);
        bars->DataString = "0,50,A\r\n1,80,B\r\n2,30,C\r\n";
        bars->Common.SeriesColor = kRed;
        const auto datasetSeries = [&](TSeriesType type, uint8_t source, const QString& dataset,
                                       const QString& y) {
            ChartSeriesEntry* s = AddChartSeries(block, type);
            s->DataSourceType = source;
            s->DataSetName = dataset;
            s->Common.YValues.ValueSource = y;
        };
        datasetSeries(stLine, dstDataSet, "Sales", "amount");
        datasetSeries(stLine, dstDataSet, "List1", "amount");
        datasetSeries(stPoint, dstSingleRecord, "Sales", "amount;id");
    }

    void load() {
        window = loadRunningForm(fixture.run, form);
        chartObject = window->session().findObject("Chart");
        ASSERT_NE(chartObject, nullptr);
        chart = dynamic_cast<AuDBChart*>(chartObject->Control.get());
        ASSERT_NE(chart, nullptr);
    }

    data::Dataset& sales() {
        return data::datasetObjectOf(*window->session().findObject("Sales"))->dataset();
    }

    // Collects only the Y values of a series, in the order the chart holds its points.
    std::vector<double> yValues(int series) const {
        std::vector<double> values;
        for (const ChartPoint& p : chart->points(series))
            values.push_back(p.Y);
        return values;
    }

    // The PartnerValue is passed empty. A failed read reports the property name.
    TAuValue read(const char* name) {
        PartnerValue none;
        TAuValue out;
        EXPECT_TRUE(ReadProperty(&window->session(), *chartObject, QLatin1String(name), none, out)) << name;
        return out;
    }

    void write(const char* name, const TAuValue& value) {
        EXPECT_EQ(WriteProperty(&window->session(), *chartObject, QLatin1String(name), value),
                  WriteResult::Done);
    }

    RuntimeFixture fixture;
    RecordingSink& sink = fixture.sink;
    QTemporaryDir dir;
    TFormModel form;
    std::unique_ptr<TAutoRunForm> window;
    TAuObject* chartObject = nullptr;
    AuDBChart* chart = nullptr;
};

// Series 3 shows the first record: amount 10 and id 1. The grabbed image must have the 361 by 201
// size given when the chart was added, and alpha is masked off before the pixels are counted.
TEST_F(DBChartWidget, TheFormLoadsEverySeriesAndTheChartDrawsThem) {
    load();
    ASSERT_TRUE(sales().active()) << sink.messages.join('\n').toStdString();
    EXPECT_EQ(yValues(0), (std::vector<double>{50, 80, 30}));
    EXPECT_EQ(chart->points(0)[1].Label, QStringLiteral("B"));
    EXPECT_EQ(yValues(1), (std::vector<double>{10, 5, 7}));
    EXPECT_TRUE(chart->points(2).empty()) << "a list box is no dataset";
    EXPECT_EQ(yValues(3), (std::vector<double>{10, 1}));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();

    window->show();
    QApplication::processEvents();
    const QImage image = chart->chartView()->grab().toImage();
    ASSERT_EQ(image.size(), QSize(361, 201));
    int red = 0;
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
            colors.insert(rgb);
            if (rgb == 0xFF0000) ++red;
        }
    // Three bars of some pixels each, and axes, labels and lines besides the gradient.
    EXPECT_GT(red, 300);
    EXPECT_GT(colors.size(), 200);
}

// Both indices start at -1. Adding a value appends a point with the next X, Y 0 and the given
// label, and moves ValueIndex to it. Deleting index 0 drops the first point. A series index past
// the four series is accepted on write, but then YValue cannot be read.
TEST_F(DBChartWidget, ChartPropertiesOfTheActionsWorkOnThePoints) {
    load();
    EXPECT_EQ(read("[SeriesIndex]").IntegerValue, -1);
    EXPECT_EQ(read("[ValueIndex]").IntegerValue, -1);
    write("[SeriesIndex]", TAuValue::integer(0));
    write("[ValueIndex]", TAuValue::integer(1));
    EXPECT_EQ(read("[YValue]").FloatValue, 80);
    EXPECT_EQ(read("[XValue]").FloatValue, 1);
    write("[YValue]", TAuValue::number(90));
    write("[Add Value]", TAuValue::string(QStringLiteral("New")));
    EXPECT_EQ(yValues(0), (std::vector<double>{50, 90, 30, 0}));
    EXPECT_EQ(chart->points(0)[3], (ChartPoint{3, 0, QStringLiteral("New")}));
    EXPECT_EQ(read("[ValueIndex]").IntegerValue, 3);
    write("[Delete Value]", TAuValue::integer(0));
    EXPECT_EQ(yValues(0), (std::vector<double>{90, 30, 0}));
    write("[SeriesIndex]", TAuValue::integer(9));
    PartnerValue none;
    TAuValue out;
    EXPECT_FALSE(ReadProperty(&window->session(), *chartObject, QStringLiteral("[YValue]"), none, out));
}

// Moving Sales to record 2 makes the single-record series show amount 5 and id 2, while the
// whole-dataset series keeps every row.
TEST_F(DBChartWidget, DatasetSeriesFollowTheirDataset) {
    load();
    ASSERT_TRUE(sales().next());
    EXPECT_EQ(yValues(3), (std::vector<double>{5, 2})) << "a single record follows the cursor";
    EXPECT_EQ(yValues(1), (std::vector<double>{10, 5, 7}));

    sales().close();
    EXPECT_TRUE(chart->points(1).empty());
    EXPECT_TRUE(chart->points(3).empty());
    EXPECT_EQ(yValues(0), (std::vector<double>{50, 80, 30})) << "a data string stays";
    // The rows change through the project's connection while the dataset is closed. Reopening
    // reloads series 1 with the new rows and puts the single record back on row 1.
    execAll(*fixture.run.connections()[0],
            {"DELETE FROM sales WHERE id = 2", "INSERT INTO sales VALUES (4, 12)"});
    ASSERT_TRUE(sales().open());
    EXPECT_EQ(yValues(1), (std::vector<double>{10, 7, 12}));
    EXPECT_EQ(yValues(3), (std::vector<double>{10, 1}));

    // A new load forgets what the series followed before.
    static_cast<DBChartBlock&>(*chartObject->Block).Series[1].DataSourceType = dstDataString;
    // The lambda resolves a name to its dataset object, or nullptr if there is none. After the
    // reload, series 1 shows its seven-line sample, while series 3 still follows Sales, so last()
    // gives amount 12 and id 4.
    chart->LoadData(
        [this](const QString& name) {
            TAuObject* object = window->session().findObject(name);
            return object ? data::datasetObjectOf(*object) : nullptr;
        },
        false, sink);
    ASSERT_TRUE(sales().last());
    EXPECT_EQ(chart->points(1).size(), 7u) << "the sample data string";
    EXPECT_EQ(yValues(3), (std::vector<double>{12, 4}));
}

} // namespace
