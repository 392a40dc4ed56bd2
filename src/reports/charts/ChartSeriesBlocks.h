// The series of a chart as its block stores them: a type byte, the data source
// fields the system adds to every series class, the sub-block of the series
// type and the sub-block common to all types.
#pragma once

#include "reports/charts/ChartPartsBlocks.h"

#include <variant>

namespace dovetrel {

enum TSeriesType : uint8_t { stLine, stBar, stHBar, stArea, stPoint, stPie };
enum TDataSourceType : uint8_t { dstDataSet, dstDataString, dstSingleRecord, dstCalculated };

extern const EnumNames kSeriesTypeNames;
extern const EnumNames kDataSourceTypeNames;

struct SeriesPointerStyle {
    enum : uint8_t {
        psRectangle,
        psCircle,
        psTriangle,
        psDownTriangle,
        psCross,
        psDiagCross,
        psStar,
        psDiamond,
        psSmallDot
    };
    static const EnumNames names;
};

struct SeriesMarksStyle {
    enum : uint8_t {
        smsValue,
        smsPercent,
        smsLabel,
        smsLabelPercent,
        smsLabelValue,
        smsLegend,
        smsPercentTotal,
        smsLabelPercentTotal,
        smsXValue
    };
    static const EnumNames names;
};

struct SeriesHorizAxis {
    enum : uint8_t { aTopAxis, aBottomAxis, aBothHorizAxis };
    static const EnumNames names;
};

struct SeriesVertAxis {
    enum : uint8_t { aLeftAxis, aRightAxis, aBothVertAxis };
    static const EnumNames names;
};

struct ValueListOrder {
    enum : uint8_t { loNone, loAscending, loDescending };
    static const EnumNames names;
};

struct AreaMultiArea {
    enum : uint8_t { maNone, maStacked, maStacked100 };
    static const EnumNames names;
};

// The designer lists "Rect Gradient" second; the stored ordinal puts it last.
struct BarSeriesStyle {
    enum : uint8_t { bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient };
    static const EnumNames names;
};

struct BarMultiBar {
    enum : uint8_t { mbNone, mbSide, mbStacked, mbStacked100 };
    static const EnumNames names;
};

struct PieOtherSlice {
    enum : uint8_t { poNone, poBelowPercent, poBelowValue };
    static const EnumNames names;
};

// The point marks of line, area and point series (stored inline).
struct SeriesPointer {
    ChartBrush Brush;
    bool Draw3D = true;
    bool Dark3D = true;
    int32_t HorizSize = 4;
    bool InflateMargins = true;
    ChartPen Pen;
    uint8_t Style = SeriesPointerStyle::psRectangle;
    int32_t VertSize = 4;
    bool Visible = false;
};

struct LineSeriesBlock final : SubBlock {
    uint8_t LineBrushStyle = ReportBrushStyle::bsSolid;
    ChartPen LinePen;
    bool Dark3D = true;
    bool InvertedStairs = false;
    bool Stairs = false;
    SeriesPointer Pointer;

    int writeRoutine() const override { return 4093; }
    int readRoutine() const override { return 4094; }
    void fields(FieldVisitor& v) override;
};

struct AreaSeriesBlock final : SubBlock {
    uint8_t AreaBrushStyle = ReportBrushStyle::bsSolid;
    TColor AreaColor = clTeeColor;
    ChartPen AreaLinesPen;
    bool DrawArea = true;
    ChartPen LinePen;
    bool InvertedStairs = false;
    uint8_t MultiArea = AreaMultiArea::maNone;
    bool Stairs = false;
    SeriesPointer Pointer;

    int writeRoutine() const override { return 4095; }
    int readRoutine() const override { return 4096; }
    void fields(FieldVisitor& v) override;
};

struct PointSeriesBlock final : SubBlock {
    SeriesPointer Pointer;

    PointSeriesBlock() { Pointer.Visible = true; }

    int writeRoutine() const override { return 4097; }
    int readRoutine() const override { return 4098; }
    void fields(FieldVisitor& v) override;
};

// The fields that vertical and horizontal bars share.
struct BarSeriesFields : SubBlock {
    bool AutoMarkPosition = true;
    ChartBrush BarBrush;
    ChartPen BarPen;
    uint8_t BarStyle = BarSeriesStyle::bsRectangle;
    int32_t BarWidthPercent = 70;
    bool Dark3D = true;
    uint8_t MultiBar = BarMultiBar::mbSide;
    int32_t OffsetPercent = 0;
    bool SideMargins = true;
    bool UseYOrigin = true;
    double YOrigin = 0;

  protected:
    // customBarWidth: stored by vertical bars only, after BarWidthPercent.
    void visitFields(FieldVisitor& v, int32_t* customBarWidth);
};

struct BarSeriesBlock final : BarSeriesFields {
    int32_t CustomBarWidth = 0;

    int writeRoutine() const override { return 4099; }
    int readRoutine() const override { return 4100; }
    void fields(FieldVisitor& v) override { visitFields(v, &CustomBarWidth); }
};

struct HorizBarSeriesBlock final : BarSeriesFields {
    int writeRoutine() const override { return 4101; }
    int readRoutine() const override { return 4102; }
    void fields(FieldVisitor& v) override { visitFields(v, nullptr); }
};

struct PieSeriesBlock final : SubBlock {
    bool Dark3D = true;
    int32_t ExplodeBiggest = 0;
    ChartPen PiePen;
    uint8_t OtherSliceStyle = PieOtherSlice::poNone;
    QString OtherSliceText = QStringLiteral("Other");
    double OtherSliceValue = 0;
    bool UsePatterns = false;
    bool Circled = false;
    int32_t CustomXRadius = 0;
    int32_t CustomYRadius = 0;
    int32_t RotationAngle = 0;

    int writeRoutine() const override { return 4103; }
    int readRoutine() const override { return 4104; }
    void fields(FieldVisitor& v) override;
};

// The marks drawn beside the points (stored inline).
struct SeriesMarks {
    ChartPen ArrowPen{.Color = clWhite};
    int32_t ArrowLength = 8;
    TColor BackColor = 0x80FFFF;
    bool Clip = false;
    TFontData Font;
    ChartPen Frame;
    uint8_t Style = SeriesMarksStyle::smsLabel;
    bool Transparent = false;
    bool Visible = true;
};

// The X or Y value list: where the values come from and how they are kept.
// ValueSource is a field name, a ';'-separated field list for single-record
// series, or a calculation such as "#SUM#Amount".
struct SeriesValueList {
    bool DateTime = false;
    QString Name;
    uint8_t Order = ValueListOrder::loNone;
    QString ValueSource;
};

struct SeriesCommonBlock final : SubBlock {
    bool Active = true;
    bool ColorEachPoint = false;
    QString ColorSource;
    int16_t Cursor = 0;
    uint8_t HorizAxis = SeriesHorizAxis::aBottomAxis;
    SeriesMarks Marks;
    QString PercentFormat = QStringLiteral("##0.## %");
    TColor SeriesColor = clTeeColor;
    bool ShowInLegend = true;
    QString Title;
    QString ValueFormat = QStringLiteral("#,##0.###");
    uint8_t VertAxis = SeriesVertAxis::aLeftAxis;
    // The label source: a field name, or "#<group>#<field>" / "#SORTASC#<field>".
    QString XLabelsSource;
    SeriesValueList XValues;
    SeriesValueList YValues;

    SeriesCommonBlock();

    int writeRoutine() const override { return 4091; }
    int readRoutine() const override { return 4092; }
    void fields(FieldVisitor& v) override;
};

// Alternatives in TSeriesType order: the index is the stored type byte.
using SeriesTypeBlock = std::variant<LineSeriesBlock, BarSeriesBlock, HorizBarSeriesBlock, AreaSeriesBlock,
                                     PointSeriesBlock, PieSeriesBlock>;

// One series entry of the chart block (no version word of its own).
struct ChartSeriesEntry {
    SeriesTypeBlock TypeBlock;
    QString DataSetName;
    // One point per line: x, y and an optional label, separated by commas.
    QString DataString;
    QString DataFileName; // stored, not used when loading data
    uint8_t DataSourceType = dstDataString;
    SeriesCommonBlock Common;

    TSeriesType seriesType() const { return TSeriesType(TypeBlock.index()); }
    // Changes the type; the type sub-block starts again from its defaults.
    void setSeriesType(TSeriesType type);
    SubBlock& typeBlock();
    void fields(FieldVisitor& v);

    // The least a stored entry takes: the type byte, the three string
    // lengths, the source byte and the two sub-block version words.
    static constexpr qint64 kMinBytes = 1 + 3 * 4 + 1 + 2 * 4;
};

} // namespace dovetrel
