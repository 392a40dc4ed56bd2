// Chart series data: the data string parser, new series, the calculation
// expressions, and the points read from a SQLite dataset.
#include "reports/charts/ChartData.h"
#include "data/EngineTestSupport.h"
#include "model/RoleState.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <ostream>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// One parse: the expected result, the points kept before the failure, and the 1-based line named
// in the message.
struct ParseCase {
    const char* name;
    QString text;
    bool ok;
    ChartPoints points;
    int badLine; // 0: no message
};

// Test output names a case, not its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartDataString : public ::testing::TestWithParam<ParseCase> {};

// Points read before the first bad line stay in the list. With the third argument false, the
// message appears even though the designer role is off.
TEST_P(ChartDataString, ParsesUntilTheFirstBadLine) {
    const ParseCase& c = GetParam();
    RoleGuard role(false);
    RecordingSink sink;
    ChartPoints points;
    EXPECT_EQ(ParseChartDataString(points, c.text, false, sink), c.ok);
    EXPECT_EQ(points, c.points);
    const QStringList expected =
        c.badLine ? QStringList{QStringLiteral("Information: Chart data error. (Line %1)").arg(c.badLine)}
                  : QStringList{};
    EXPECT_EQ(sink.messages, expected);
}

// A line may end in CRLF, LF or a lone CR, and a final break adds no empty line, but an empty line
// in the middle is an error. The third comma-separated part is the label and keeps its own commas.
// Blanks and tabs around numbers are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartDataString,
    ::testing::Values(
        ParseCase{"LabelKeepsCommasAndBlanks",
                  "1,10\r\n2, 20 ,Second, part",
                  true,
                  {{1, 10, {}}, {2, 20, QStringLiteral("Second, part")}},
                  0},
        ParseCase{"BlanksAroundNumbers", " 7 ,\t8.5 \n", true, {{7, 8.5, {}}}, 0},
        ParseCase{"CrOnlyAndFinalBreak", "1,1\r2,2,b\r", true, {{1, 1, {}}, {2, 2, QStringLiteral("b")}}, 0},
        ParseCase{"EmptyText", "", true, {}, 0}, ParseCase{"CommaFirst", ",5", false, {}, 1},
        ParseCase{"NoComma", "1,1\n5", false, {{1, 1, {}}}, 2},
        ParseCase{"EmptyY", "1,1\r\n3,,x\r\n4,4", false, {{1, 1, {}}}, 2},
        ParseCase{"BlankLineInTheMiddle", "1,1\n\n2,2", false, {{1, 1, {}}}, 2},
        ParseCase{"XIsNoNumber", "a,1", false, {}, 1},
        ParseCase{"YIsNoNumber", "1,2\n2,3\n3,z,label", false, {{1, 2, {}}, {2, 3, {}}}, 3},
        ParseCase{"NothingAfterTheComma", "1,", false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers are read with the default QLocale, so a decimal comma and a dot give different results.
TEST(ChartData, NumbersUseTheLocalesDecimalSeparator) {
    RoleGuard role(false);
    RecordingSink sink;
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ChartPoints points;
    const bool comma = ParseChartDataString(points, QStringLiteral("1,5;2,5\n"), false, sink);
    const bool point = ParseChartDataString(points, QStringLiteral("1.5,2\n"), false, sink);
    // The saved locale is restored before the results are checked, so the later parse and later
    // tests use it again.
    QLocale::setDefault(saved);
    // With a decimal comma "1,5;2,5" splits at its first comma: X 1, Y "5;2".
    EXPECT_FALSE(comma);
    EXPECT_FALSE(point);
    // Cleared so that anything left from the two failed parses cannot affect the last check.
    points.clear();
    EXPECT_TRUE(ParseChartDataString(points, QStringLiteral("1.5,2.25"), false, sink));
    EXPECT_EQ(points, (ChartPoints{{1.5, 2.25, {}}}));
}

// With the third argument true, a bad line stays silent unless the designer role is on. The points
// read before it are still kept.
TEST(ChartData, WebApplicationsShowNoErrorOutsideTheDesigner) {
    RecordingSink sink;
    ChartPoints points;
    {
        RoleGuard role(false);
        EXPECT_FALSE(ParseChartDataString(points, QStringLiteral("1,1\nbad"), true, sink));
    }
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_EQ(points.size(), 1u);
    RoleGuard designer(true);
    EXPECT_FALSE(ParseChartDataString(points, QStringLiteral("bad"), true, sink));
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("Information: Chart data error. (Line 1)")});
}

// Titles Series 1 and Series 3 already exist, so the first free number is 2, and the call after
// that takes 4.
TEST(ChartData, NewSeriesTakeTheFirstFreeTitleAndSampleData) {
    DBChartBlock chart;
    for (const char* title : {"Series 1", "Series 3"}) {
        ChartSeriesEntry e;
        e.Common.Title = QLatin1String(title);
        chart.Series.push_back(e);
    }
    ChartSeriesEntry* added = AddChartSeries(chart, stPie);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(chart.Series.size(), 3u);
    EXPECT_EQ(added->Common.Title, QStringLiteral("Series 2"));
    EXPECT_EQ(added->seriesType(), stPie);
    EXPECT_EQ(added->DataSourceType, dstDataString);
    EXPECT_TRUE(added->DataSetName.isEmpty());
    EXPECT_EQ(AddChartSeries(chart, stLine)->Common.Title, QStringLiteral("Series 4"));
    // stPie + 1 is out of range: the call returns nullptr and adds no entry, leaving the count at
    // 4.
    EXPECT_EQ(AddChartSeries(chart, stPie + 1), nullptr);
    EXPECT_EQ(chart.Series.size(), 4u);

    // The third entry's sample has seven CRLF-terminated lines, with X from 0 to 6, whole Y values
    // from 0 to 999 and labels Label0 to Label6.
    const QString& sample = chart.Series[2].DataString;
    EXPECT_TRUE(sample.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(sample.count(QStringLiteral("\r\n")), 7);
    ChartPoints points;
    // The stderr sink prints any parse message, so a failure here can be seen.
    ASSERT_TRUE(ParseChartDataString(points, sample, false, test::stderrMessages()));
    ASSERT_EQ(points.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(points[size_t(i)].X, i);
        EXPECT_GE(points[size_t(i)].Y, 0);
        EXPECT_LE(points[size_t(i)].Y, 999);
        EXPECT_EQ(points[size_t(i)].Y, std::floor(points[size_t(i)].Y));
        EXPECT_EQ(points[size_t(i)].Label, QStringLiteral("Label%1").arg(i));
    }
}

// The form is #WORD#field. Only the first two '#' split it, so "#AVG#a#b" keeps "a#b" as its
// field, and text without a leading '#' is a plain field.
TEST(ChartData, ExpressionsComposeAndReadBack) {
    const struct {
        QString text, word, field;
    } cases[] = {
        {"#SUM#Amount", "SUM", "Amount"},
        {"#MONTH#Sold", "MONTH", "Sold"},
        {"#SORTDES#Region", "SORTDES", "Region"},
        {"Amount", "", "Amount"},
        {"", "", ""},
        {"#AVG#a#b", "AVG", "a#b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParseChartExpression(c.text), (ChartExpression{c.word, c.field}));
        EXPECT_EQ(ComposeChartExpression(c.word, c.field), c.text);
    }
    // A function without a field composes nothing.
    EXPECT_EQ(ComposeChartExpression(QStringLiteral("SUM"), QString()), QString());
}

// ---- points read from a dataset --------------------------------------------

class ChartDataset : public ::testing::Test {
  protected:
    // Five sales in id order, over three regions, two years and the months January to March. Every
    // expected point below follows from these rows.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        connection = openSqlite(dir.filePath("sales.db"));
        execAll(*connection,
                {"CREATE TABLE sales (id INTEGER PRIMARY KEY, region TEXT, sold DATE, amount REAL)",
                 "INSERT INTO sales VALUES (1, 'North', '2023-01-05', 10), (2, 'South', "
                 "'2023-01-20', 5), (3, 'North', '2023-02-03', 7), (4, 'East', '2023-03-15', 1), "
                 "(5, 'South', '2024-01-10', 4)"});
        dataset.setConnection(connection.get());
        dataset.setSql(QStringLiteral("SELECT id, region, sold, amount FROM sales ORDER BY id"));
        ASSERT_TRUE(dataset.open()) << dataset.lastError().toStdString();
    }

    static ChartSeriesEntry series(uint8_t source, const QString& y, const QString& labels = {},
                                   const QString& x = {}) {
        ChartSeriesEntry s;
        s.DataSourceType = source;
        s.Common.YValues.ValueSource = y;
        s.Common.XLabelsSource = labels;
        s.Common.XValues.ValueSource = x;
        return s;
    }

    ChartPoints read(const ChartSeriesEntry& s) { return ReadChartDataset(dataset, s); }

    // Month labels use the current locale's short names, so the expectations hold in whatever
    // locale the test runs.
    static QString month(int m) { return QLocale().monthName(m, QLocale::ShortFormat); }

    QTemporaryDir dir;
    std::unique_ptr<data::DBConnection> connection;
    data::Dataset dataset;
};

// Record 3 (id 3) is made current, to check that reading every point leaves the cursor there.
TEST_F(ChartDataset, OnePointPerRecordWithoutMovingTheCursor) {
    ASSERT_TRUE(dataset.setRecNo(3));
    const ChartPoints withX = read(series(dstDataSet, "amount", "region", "id"));
    ASSERT_EQ(withX.size(), 5u);
    EXPECT_EQ(withX[0], (ChartPoint{1, 10, QStringLiteral("North")}));
    EXPECT_EQ(withX[4], (ChartPoint{5, 4, QStringLiteral("South")}));
    // Without an X field the points count from 0.
    const ChartPoints counted = read(series(dstDataSet, "amount"));
    ASSERT_EQ(counted.size(), 5u);
    // The fourth record gives X 3 from the count and Y 1 from its amount.
    EXPECT_EQ(counted[3], (ChartPoint{3, 1, {}}));
    EXPECT_EQ(dataset.recNo(), 3);
    // The points come in the order of the value lists, not the records'.
    ChartSeriesEntry descending = series(dstDataSet, "amount", "region", "id");
    // Descending X reverses the list: id 5 comes first and id 1 last.
    descending.Common.XValues.Order = ValueListOrder::loDescending;
    const ChartPoints sorted = read(descending);
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted[0], (ChartPoint{5, 4, QStringLiteral("South")}));
    EXPECT_EQ(sorted[4], (ChartPoint{1, 10, QStringLiteral("North")}));
    // An unknown field or a closed dataset gives no points.
    EXPECT_TRUE(read(series(dstDataSet, "missing")).empty());
    dataset.close();
    EXPECT_TRUE(read(series(dstDataSet, "amount")).empty());
}

// Groups follow the order of first appearance unless sorted, and X counts the groups from 0.
// January sums 10 + 5 + 4 = 19 across both years. 2023 averages (10 + 5 + 7 + 1) / 4, and North
// averages (10 + 7) / 2 = 8.5. Every sale falls in Q1, so LOW gives one point of 1. With no label
// field there is one group, summing to 27.
TEST_F(ChartDataset, CalculatedSeriesGroupAndAggregate) {
    const struct {
        const char* y;
        const char* labels;
        ChartPoints expected;
    } cases[] = {
        {"#SUM#amount", "#MONTH#sold", {{0, 19, month(1)}, {1, 7, month(2)}, {2, 1, month(3)}}},
        {"#COUNT#amount", "#MONTH#sold", {{0, 3, month(1)}, {1, 1, month(2)}, {2, 1, month(3)}}},
        {"#AVG#amount",
         "#YEAR#sold",
         {{0, 23.0 / 4, QStringLiteral("2023")}, {1, 4, QStringLiteral("2024")}}},
        {"#AVG#amount",
         "region",
         {{0, 8.5, QStringLiteral("North")},
          {1, 4.5, QStringLiteral("South")},
          {2, 1, QStringLiteral("East")}}},
        {"#SUM#amount",
         "#SORTASC#region",
         {{0, 1, QStringLiteral("East")}, {1, 17, QStringLiteral("North")}, {2, 9, QStringLiteral("South")}}},
        {"#HIGH#amount",
         "#SORTDES#region",
         {{0, 5, QStringLiteral("South")}, {1, 10, QStringLiteral("North")}, {2, 1, QStringLiteral("East")}}},
        {"#LOW#amount", "#QUARTER#sold", {{0, 1, QStringLiteral("Q1")}}},
        {"#SUM#amount", "", {{0, 27, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.y) + " by " + c.labels);
        EXPECT_EQ(read(series(dstCalculated, c.y, c.labels)), c.expected);
    }
    // A value field without a function reads record by record.
    EXPECT_EQ(read(series(dstCalculated, "amount", "region")).size(), 5u);
    // An unknown field inside a function also gives no points.
    EXPECT_TRUE(read(series(dstCalculated, "#SUM#missing", "region")).empty());
}

// Names are split at ';' and trimmed, and empty or unknown names are skipped. Each point is
// labeled with its field name, and X counts from 0. Record 3 holds amount 7 and id 3.
TEST_F(ChartDataset, SingleRecordSeriesShowTheCurrentRecordsFields) {
    ASSERT_TRUE(dataset.setRecNo(3));
    EXPECT_EQ(read(series(dstSingleRecord, "amount; id;missing;")),
              (ChartPoints{{0, 7, QStringLiteral("amount")}, {1, 3, QStringLiteral("id")}}));
}

// X ascending is the default. When X is unordered, the Y order decides, here largest first.
TEST(ChartData, PointsFollowTheOrderOfTheValueLists) {
    ChartSeriesEntry s; // X ascending by default
    ChartPoints points{{3, 1, {}}, {1, 2, {}}, {2, 3, {}}};
    SortChartPoints(points, s);
    EXPECT_EQ(points, (ChartPoints{{1, 2, {}}, {2, 3, {}}, {3, 1, {}}}));
    s.Common.XValues.Order = ValueListOrder::loNone;
    s.Common.YValues.Order = ValueListOrder::loDescending;
    SortChartPoints(points, s);
    EXPECT_EQ(points, (ChartPoints{{2, 3, {}}, {1, 2, {}}, {3, 1, {}}}));
}

} // namespace
