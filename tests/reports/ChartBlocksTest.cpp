/*
 * Checks the bytes that chart blocks write and the errors their reader reports. The Layout helper
 * rebuilds the expected bytes one field at a time. The legend, title, wall, axis and common
 * helpers each append a whole sub-block, in the order a chart writes them, so the golden test can
 * compare hex dumps. The other tests write blocks with the shared test support and read them back
 * through readInto. They then change or cut single bytes at offsets worked out from sub-block
 * sizes, so that one sub-block's reader fails on its own.
 */
#include "reports/charts/ChartBlocks.h"
#include "model/BlockCodec.h"
#include "reports/charts/DBChartBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dovetrel;

namespace {

// Expected bytes written out from the layout tables, one stored field per call.
class Layout {
  public:
    // Each value is copied with memcpy in the host's byte order. i32 truncates its argument to 32
    // bits, so callers can pass colors and sizes of any integer type.
    Layout& i32(int64_t v) { return raw(int32_t(v)); }
    Layout& i16(int16_t v) { return raw(v); }
    Layout& u8(std::initializer_list<int> values) {
        for (int v : values)
            data.append(char(v));
        return *this;
    }
    Layout& f64(double v) { return raw(v); }
    // A string is a 32-bit count of UTF-16 code units, then two bytes per unit, with no
    // terminator. So "Q" takes 4 + 2 = 6 bytes, and an empty string takes only its 4-byte zero
    // count.
    Layout& str(const QString& s) {
        i32(s.size());
        data.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return *this;
    }
    // Tahoma, size 8, charset 1.
    Layout& font(TColor color = clWindowText, int style = 0) {
        return str(QStringLiteral("Tahoma")).i32(color).i32(8).u8({1, style});
    }
    // Color, Mode (4: copy), Style, Visible, Width.
    Layout& pen(TColor color, int visible = 1, int style = 0, int width = 1) {
        return i32(color).u8({4, style, visible}).i32(width);
    }
    // A brush takes 5 bytes: the color and one style byte.
    Layout& brush(TColor color, int style = 0) { return i32(color).u8({style}); }

    QByteArray data;

  private:
    template <class T> Layout& raw(T v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        data.append(b, sizeof v);
        return *this;
    }
};

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0, kGray = 0x808080;

// Each sub-block helper starts with the 32-bit version 0, which the reader checks before the rest.
void legend(Layout& l) {
    l.i32(0).u8({1}).i32(kWhite).i32(12).pen(kBlack, 0).i32(0).font().pen(kBlack).i32(0);
    l.u8({0, 0, 1}).i32(kBlack).i32(3).u8({1}).i32(10).u8({1});
}

// Serves for both the title and the foot. The text is stored as one string with CRLF after each
// line, as "DBChart1\r\n" in the golden test shows.
void title(Layout& l, TColor fontColor, int fontStyle, const QString& text) {
    l.i32(0).u8({1, 1, 2}).brush(kWhite).i32(int32_t(0x8000000F)).font(fontColor, fontStyle).pen(kBlack, 0);
    l.str(text).u8({1}).i32(0).i32(kBlack);
}

void wall(Layout& l) {
    l.i32(0).u8({0}).brush(kWhite).i32(0xC0C0C0).i32(0).u8({1}).pen(kBlack);
}

// titleAngle is the only field that differs among the four axes of a chart.
void axis(Layout& l, int titleAngle) {
    l.i32(0).u8({1, 1, 1}).pen(kBlack, 1, 0, 2).str(QStringLiteral("#,##0.###")).str({}).u8({1});
    l.pen(kGray, 1, 2).f64(0).u8({0, 1}).i32(0).u8({0}).f64(0).font().u8({1}).i32(10).i32(0).u8({0, 0});
    l.f64(0).f64(0).i32(3).i32(2).pen(kGray).pen(kGray, 0, 2).f64(0).u8({1}).i32(0).i32(4).u8({1});
    l.pen(kGray).pen(kGray).i32(titleAngle).str({}).font().i32(0).u8({1, 0}).f64(100);
}

// Holds the series-wide settings written after each type sub-block. Only the title differs between
// the two series of the golden test.
void common(Layout& l, const QString& seriesTitle) {
    l.i32(0).u8({1, 0}).str({}).i16(0).u8({1}).pen(kWhite).i32(8).i32(0x80FFFF).u8({0}).font().pen(kBlack);
    l.u8({2, 0, 1}).str(QStringLiteral("##0.## %")).i32(0x20000000).u8({1}).str(seriesTitle);
    l.str(QStringLiteral("#,##0.###")).u8({0}).str({});
    l.u8({0}).str(QStringLiteral("X")).u8({1}).str({});
    l.u8({0}).str(QStringLiteral("Y")).u8({0}).str({});
}

ChartSeriesEntry entry(TSeriesType type, const QString& seriesTitle) {
    ChartSeriesEntry e;
    e.setSeriesType(type);
    e.Common.Title = seriesTitle;
    return e;
}

struct ReadResult {
    bool ok;
    QStringList messages;
};

// A read succeeds only if ReadObjectBlock succeeds and every byte was consumed, so trailing bytes
// also count as a failure. messages holds whatever the reader reported.
ReadResult readInto(ObjectBlock& block, const QByteArray& data) {
    test::RecordingSink sink;
    StreamReader r(data, sink);
    const bool ok = ReadObjectBlock(r, block) && r.atEnd();
    return {ok, sink.messages};
}

// The size of a chart block without series and with an empty title.
int emptyChartSize() {
    // The same value is the offset where the first series entry starts, because the block ends
    // with the series count.
    DBChartBlock chart;
    return int(test::blockBytes(chart).size());
}

// Where the chart's own fields end and its legend sub-block starts.
constexpr int kLegendOffset = 4 + 2 + 4 + 2 + 8 + 1 + 3 + 8 * 4;

} // namespace

// Builds the expected bytes of a new chart by hand, then compares them with the written block as
// hex dumps.
TEST(ChartBlocks, GoldenBytesOfANewChartWithTwoSeries) {
    DBChartBlock chart;
    chart.initNew(QStringLiteral("DBChart1"));
    chart.Series.push_back(entry(stBar, QStringLiteral("Series 1")));
    chart.Series.back().DataString = QStringLiteral("1,10\r\n");
    chart.Series.push_back(entry(stPie, QStringLiteral("Series 2")));
    chart.Series.back().DataSetName = QStringLiteral("Q");
    chart.Series.back().DataSourceType = dstDataSet;

    Layout l;
    // These 56 bytes are the chart's own fields and match kLegendOffset: 4 + 2 + 4 + 2 + 8 + 1 +
    // 3, then eight 32-bit values.
    l.i32(0).u8({1, 1}).i32(int32_t(0x8000000F)).u8({1, 0}).i32(0x00FFFF).i32(kWhite).u8({1}).u8({1, 1, 1});
    for (int v : {15, 100, 345, 345, 0, 0, 15, 0})
        l.i32(v);
    legend(l);
    title(l, 0xFF0000, 0, QStringLiteral("DBChart1\r\n"));
    title(l, 0x0000FF, 2, {});
    for (int i = 0; i < 3; ++i)
        wall(l);
    for (int angle : {90, 270, 0, 0})
        axis(l, angle);
    // The series count comes first. Each entry is then a type byte (1 for the bar, 5 for the pie),
    // the dataset name, the data string, a third string and a source byte. The source byte is 1
    // for the data-string bar and 0 for the dataset-bound pie.
    l.i32(2);
    // A bar series holding a data string.
    l.u8({1}).str({}).str(QStringLiteral("1,10\r\n")).str({}).u8({1});
    l.i32(0).u8({1}).brush(kWhite).pen(kBlack).u8({0}).i32(70).i32(0).u8({1, 1}).i32(0).u8({1, 1}).f64(0);
    common(l, QStringLiteral("Series 1"));
    // A pie series bound to a dataset.
    l.u8({5}).str(QStringLiteral("Q")).str({}).str({}).u8({0});
    // The pie's type sub-block, with default values, followed by the same common sub-block as the
    // bar.
    l.i32(0)
        .u8({1})
        .i32(0)
        .pen(kBlack)
        .u8({0})
        .str(QStringLiteral("Other"))
        .f64(0)
        .u8({0, 0})
        .i32(0)
        .i32(0)
        .i32(0);
    common(l, QStringLiteral("Series 2"));

    const QByteArray written = test::blockBytes(chart);
    EXPECT_EQ(test::hex(written), test::hex(l.data));

    // Reading the bytes back restores the types and the dataset name, and splits the stored title
    // into lines without the trailing CRLF.
    DBChartBlock read;
    ASSERT_TRUE(readInto(read, written).ok);
    ASSERT_EQ(read.Series.size(), 2u);
    EXPECT_EQ(read.Series[0].seriesType(), stBar);
    EXPECT_EQ(read.Series[1].seriesType(), stPie);
    EXPECT_EQ(read.Series[1].DataSetName, QStringLiteral("Q"));
    EXPECT_EQ(read.Title.Text, QStringList{QStringLiteral("DBChart1")});
}

// Each seed fills in different non-default values. makeChartBlock returns no block for object
// types that are not charts.
TEST(ChartBlocks, RoundTripsWithNonDefaultValues) {
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        auto block = makeChartBlock(otDBChart);
        ASSERT_TRUE(block);
        test::fillNonDefault(*block, seed);
        EXPECT_EQ(static_cast<DBChartBlock&>(*block).Series.size(), 2u);
        EXPECT_TRUE(test::roundTripsExactly(*block));
    }
    EXPECT_FALSE(makeChartBlock(otReport));
    EXPECT_FALSE(makeChartBlock(otPanel));
}

TEST(ChartBlocks, EverySeriesTypeRoundTripsWithItsOwnSubBlock) {
    DBChartBlock chart;
    int seed = 1;
    // The loop follows the enum order, so index i must read back as series type i.
    for (TSeriesType type : {stLine, stBar, stHBar, stArea, stPoint, stPie}) {
        ChartSeriesEntry e;
        e.setSeriesType(type);
        test::fillNonDefault(e.typeBlock(), seed++);
        test::fillNonDefault(e.Common, seed++);
        chart.Series.push_back(e);
    }
    QByteArray first;
    // first receives the written bytes, so each type sub-block can be compared after the read.
    ASSERT_TRUE(test::roundTripsExactly(chart, &first));
    DBChartBlock read;
    ASSERT_TRUE(readInto(read, first).ok);
    ASSERT_EQ(read.Series.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read.Series[size_t(i)].seriesType(), i);
        EXPECT_EQ(test::subBlockBytes(read.Series[size_t(i)].typeBlock()),
                  test::subBlockBytes(chart.Series[size_t(i)].typeBlock()));
    }
}

// Only the horizontal bar leaves out the 4-byte CustomBarWidth. The bar block matches the
// horizontal one before that field and again after skipping its 4 bytes.
TEST(ChartBlocks, HorizontalBarsStoreNoCustomBarWidth) {
    BarSeriesBlock bar;
    bar.CustomBarWidth = 7;
    HorizBarSeriesBlock horiz;
    const QByteArray b = test::subBlockBytes(bar);
    const QByteArray h = test::subBlockBytes(horiz);
    // Version, AutoMarkPosition, brush, pen, BarStyle, BarWidthPercent, then CustomBarWidth.
    const int at = 4 + 1 + 5 + 11 + 1 + 4;
    // at is 26, so the bar's bytes 26 to 29 hold 7 in their low byte.
    EXPECT_EQ(test::hex(b.mid(at, 4)), test::hex(test::bytes({7, 0, 0, 0})));
    EXPECT_EQ(b.left(at), h.left(at));
    EXPECT_EQ(b.mid(at + 4), h.mid(at));
}

// Switching to another type and back drops the changed HorizSize of 9, because each setSeriesType
// starts a fresh sub-block with default values.
TEST(ChartBlocks, SettingTheTypeStartsTheTypeSubBlockFromItsDefaults) {
    ChartSeriesEntry e;
    EXPECT_EQ(e.seriesType(), stLine);
    EXPECT_EQ(e.DataSourceType, dstDataString);
    e.setSeriesType(stPoint);
    std::get<PointSeriesBlock>(e.TypeBlock).Pointer.HorizSize = 9;
    e.setSeriesType(stPie);
    e.setSeriesType(stPoint);
    EXPECT_EQ(std::get<PointSeriesBlock>(e.TypeBlock).Pointer.HorizSize, 4);
    EXPECT_TRUE(std::get<PointSeriesBlock>(e.TypeBlock).Pointer.Visible);
    EXPECT_EQ(e.typeBlock().readRoutine(), 4098);
}

// The type byte of the only entry sits at seriesAt, the size of the empty chart. 6 is one past
// stPie and 255 is the largest byte value, and both must stop the read with the single series
// error.
TEST(ChartBlocks, AnUnknownSeriesTypeStopsTheRead) {
    DBChartBlock chart;
    const int seriesAt = int(test::blockBytes(chart).size());
    chart.Series.push_back(entry(stLine, QStringLiteral("Series 1")));
    QByteArray data = test::blockBytes(chart);
    for (int type : {6, 255}) {
        data[seriesAt] = char(type);
        DBChartBlock read;
        const ReadResult r = readInto(read, data);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QStringLiteral("Error: Failed to create chart series!")});
    }
}

TEST(ChartBlocks, ASubBlockOfAnotherVersionIsRefused) {
    DBChartBlock chart;
    chart.Series.push_back(entry(stArea, QStringLiteral("Series 1")));
    const QByteArray whole = test::blockBytes(chart);
    const int legend = int(test::subBlockBytes(chart.Legend).size());
    const int titles = int(test::subBlockBytes(chart.Title).size() + test::subBlockBytes(chart.Foot).size());
    const int wall = int(test::subBlockBytes(chart.LeftWall).size());
    // Skips the entry's type byte, three empty 4-byte strings and the source byte to reach the
    // area sub-block's version.
    const int typeAt = emptyChartSize() + 1 + 12 + 1;
    // Writing 1 into the low byte turns version 0 into version 1. This is done in turn at the
    // legend, the title, the third wall and the series type sub-block, and each must be refused
    // with the same message.
    for (int at :
         {kLegendOffset, kLegendOffset + legend, kLegendOffset + legend + titles + 2 * wall, typeAt}) {
        SCOPED_TRACE(at);
        QByteArray data = whole;
        data[at] = 1;
        DBChartBlock read;
        const ReadResult r = readInto(read, data);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages,
                  QStringList{QStringLiteral("Data Error: Invalid data, maybe software version problem.")});
    }
}

// Each case keeps only the first keep bytes. It expects exactly one message, ending with the
// number of the routine that was reading when the data ran out.
TEST(ChartBlocks, CutDataIsReportedByTheInnermostRoutine) {
    DBChartBlock chart;
    chart.Series.push_back(entry(stPie, QStringLiteral("Series 1")));
    chart.Series[0].DataString = QStringLiteral("1,10\r\n2,20\r\n3,30\r\n");
    const QByteArray whole = test::blockBytes(chart);
    const int legend = int(test::subBlockBytes(chart.Legend).size());
    const int title = int(test::subBlockBytes(chart.Title).size());
    const int titles = title + int(test::subBlockBytes(chart.Foot).size());
    const int walls = 3 * int(test::subBlockBytes(chart.LeftWall).size());
    const int axisAt = kLegendOffset + legend + titles + walls;
    const int seriesAt = emptyChartSize();
    // The data string has 18 UTF-16 units, so the pie sub-block starts 14 + 36 bytes after
    // seriesAt.
    const int pieAt = seriesAt + 1 + 12 + 1 + 2 * int(chart.Series[0].DataString.size());
    const int commonAt = pieAt + int(test::subBlockBytes(chart.Series[0].typeBlock()).size());
    const struct {
        int keep;
        const char* routine;
    } cases[] = {
        {20, "/4032)."},                         // the chart's own fields
        {kLegendOffset + 6, "/4112)."},          // the legend
        {kLegendOffset + legend + 9, "/4106)."}, // the title's brush
        {axisAt + 10, "/4110)."},                // the left axis' line pen
        {axisAt + 25, "/5210)."},                // the left axis' values format
        {seriesAt - 2, "/4032)."},               // the series count
        {seriesAt + 3, "/4032)."},               // less than any series entry takes
        {seriesAt + 30, "/5210)."},              // the series' data string
        {pieAt + 20, "/4104)."},                 // the pie sub-block's pen
        {commonAt + 30, "/4092)."},              // the common series sub-block
        {int(whole.size()) - 1, "/5210)."},      // the Y value source
    };
    // Every cut inside a string reports routine 5210, whichever sub-block holds that string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        DBChartBlock read;
        const ReadResult r = readInto(read, whole.left(c.keep));
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].endsWith(QLatin1String(c.routine))) << r.messages[0].toStdString();
    }
}

// The count's low byte becomes 100 while only 100 zero bytes follow, which is far fewer than 100
// entries of at least 14 bytes each need. The chart routine must fail and add no series at all.
TEST(ChartBlocks, ASeriesCountTheDataCannotHoldIsDamage) {
    DBChartBlock chart;
    QByteArray data = test::blockBytes(chart);
    const int countAt = int(data.size()) - 4;
    data[countAt] = 100;
    data.append(QByteArray(100, '\0'));
    DBChartBlock read;
    const ReadResult r = readInto(read, data);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].endsWith(QLatin1String("/4032)."))) << r.messages[0].toStdString();
    EXPECT_TRUE(read.Series.empty());
}
