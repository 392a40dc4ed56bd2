// The parts of a chart stored in its block: pens and brushes (inline), and
// the legend, title, wall and axis sub-blocks. Enumerated bytes are the chart
// component's own ordinals.
#pragma once

#include "reports/objects/ReportFieldBlocks.h"

namespace dovetrel {

// The chart component's automatic colour: the series or point takes the next
// colour of the chart's palette.
inline constexpr TColor clTeeColor = 0x20000000;

// A pen as the chart stores it; visitPen hands its five members over in the order Color, Mode,
// Style, Visible, Width.
struct ChartPen {
    TColor Color = clBlack;
    uint8_t Mode = ReportPenMode::pmCopy;
    uint8_t Style = ReportPenStyle::psSolid;
    bool Visible = true;
    int32_t Width = 1;
    // Defaulted equality compares all five members, so two pens that differ only in Mode are
    // unequal.
    bool operator==(const ChartPen&) const = default;
};

// A brush as stored, a white solid fill by default; visitBrush visits Color, then Style.
struct ChartBrush {
    TColor Color = clWhite;
    uint8_t Style = ReportBrushStyle::bsSolid;
    bool operator==(const ChartBrush&) const = default;
};

// Visits the pen's members under names that nestedName builds from Name and the member name, so
// one sub-block can hold several pens under distinct prefixes.
template <FieldNamePart Name> void visitPen(FieldVisitor& v, ChartPen& pen) {
    v.color(nestedName<Name, "Color">(), pen.Color);
    v.u8(nestedName<Name, "Mode">(), pen.Mode, &ReportPenMode::names);
    v.u8(nestedName<Name, "Style">(), pen.Style, &ReportPenStyle::names);
    v.boolean(nestedName<Name, "Visible">(), pen.Visible);
    v.i32(nestedName<Name, "Width">(), pen.Width);
}

// Uses the same naming scheme as visitPen, for the two brush members.
template <FieldNamePart Name> void visitBrush(FieldVisitor& v, ChartBrush& brush) {
    v.color(nestedName<Name, "Color">(), brush.Color);
    v.u8(nestedName<Name, "Style">(), brush.Style, &ReportBrushStyle::names);
}

// These enums give the ordinals the block stores, so adding a value anywhere but at the end shifts
// every later stored byte.
struct ChartGradientDirection {
    enum : uint8_t {
        gdTopBottom,
        gdBottomTop,
        gdLeftRight,
        gdRightLeft,
        gdFromCenter,
        gdFromTopLeft,
        gdFromBottomLeft
    };
    static const EnumNames names;
};

struct ChartBorderStyle {
    enum : uint8_t { bsNone, bsSingle };
    static const EnumNames names;
};

struct ChartLegendAlignment {
    enum : uint8_t { laLeft, laRight, laTop, laBottom };
    static const EnumNames names;
};

struct ChartLegendStyle {
    enum : uint8_t { lsAuto, lsSeries, lsValues, lsLastValues };
    static const EnumNames names;
};

struct ChartLegendTextStyle {
    enum : uint8_t { ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue };
    static const EnumNames names;
};

struct ChartAxisLabelStyle {
    enum : uint8_t { talAuto, talNone, talValue, talMark, talText };
    static const EnumNames names;
};

// The legend: placement, frame and divider pens, font, shadow and the text style of its entries;
// it starts visible, on the right.
struct ChartLegendBlock final : SubBlock {
    uint8_t Alignment = ChartLegendAlignment::laRight;
    TColor Color = clWhite;
    int32_t ColorWidth = 12;
    // Designated initializers change only the named members, so DividingLines is a default pen
    // that starts hidden.
    ChartPen DividingLines{.Visible = false};
    int32_t FirstValue = 0;
    TFontData Font;
    ChartPen Frame;
    int32_t HorizMargin = 0;
    bool Inverted = false;
    uint8_t LegendStyle = ChartLegendStyle::lsAuto;
    bool ResizeChart = true;
    TColor ShadowColor = clBlack;
    int32_t ShadowSize = 3;
    uint8_t TextStyle = ChartLegendTextStyle::ltsLeftValue;
    int32_t TopPos = 10;
    bool Visible = true;

    // Each sub-block reports a write and a read routine number, paired here as consecutive values.
    int writeRoutine() const override { return 4111; }
    int readRoutine() const override { return 4112; }
    void fields(FieldVisitor& v) override;
};

// The chart's title and its foot.
struct ChartTitleBlock final : SubBlock {
    enum Place { Title, Foot };
    // Defaults to Title, so a block built without an argument gets the title's font.
    explicit ChartTitleBlock(Place place = Title);

    bool Transparent = true;
    bool AdjustFrame = true;
    uint8_t Alignment = ReportAlignment::taCenter;
    ChartBrush Brush;
    TColor Color = clBtnFace;
    TFontData Font;
    // Unlike the default pen, the title frame starts hidden.
    ChartPen Frame{.Visible = false};
    QStringList Text;
    bool Visible = true;
    int32_t ShadowSize = 0;
    TColor ShadowColor = clBlack;

    int writeRoutine() const override { return 4105; }
    int readRoutine() const override { return 4106; }
    void fields(FieldVisitor& v) override;
};

struct ChartWallBlock final : SubBlock {
    bool Transparent = false;
    ChartBrush Brush;
    TColor Color = 0xC0C0C0; // silver
    int32_t Size = 0;
    bool Dark3D = true;
    ChartPen Pen;

    int writeRoutine() const override { return 4107; }
    int readRoutine() const override { return 4108; }
    void fields(FieldVisitor& v) override;
};

struct ChartAxisBlock final : SubBlock {
    // TitleAngle has no in-class default, so this constructor is what sets it; without an argument
    // it is 0.
    explicit ChartAxisBlock(int32_t titleAngle = 0) : TitleAngle(titleAngle) {}

    bool Automatic = true;
    bool AutomaticMaximum = true;
    bool AutomaticMinimum = true;
    // The axis line is twice the default pen width; the grid, minor grid and tick pens are grey,
    // and the grid lines are dotted.
    ChartPen AxisLine{.Width = 2};
    QString AxisValuesFormat = QStringLiteral("#,##0.###");
    QString DateTimeFormat;
    bool ExactDateTime = true;
    ChartPen Grid{.Color = clGray, .Style = ReportPenStyle::psDot};
    double Increment = 0;
    bool Inverted = false;
    bool Labels = true;
    int32_t LabelsAngle = 0;
    bool GridCentered = false;
    double PositionPercent = 0;
    TFontData LabelsFont;
    bool LabelsOnAxis = true;
    int32_t LabelsSeparation = 10;
    int32_t LabelsSize = 0;
    uint8_t LabelStyle = ChartAxisLabelStyle::talAuto;
    bool Logarithmic = false;
    double Maximum = 0;
    double Minimum = 0;
    int32_t MinorTickCount = 3;
    int32_t MinorTickLength = 2;
    ChartPen MinorTicks{.Color = clGray};
    // The minor grid is the only axis pen here that starts hidden.
    ChartPen MinorGrid{.Color = clGray, .Style = ReportPenStyle::psDot, .Visible = false};
    double StartPosition = 0;
    bool RoundFirstLabel = true;
    int32_t TickInnerLength = 0;
    int32_t TickLength = 4;
    bool TickOnLabelsOnly = true;
    ChartPen Ticks{.Color = clGray};
    ChartPen TicksInner{.Color = clGray};
    int32_t TitleAngle;
    QString TitleCaption;
    TFontData TitleFont;
    int32_t TitleSize = 0;
    bool Visible = true;
    bool LabelsMultiLine = false;
    double EndPosition = 100;

    int writeRoutine() const override { return 4109; }
    int readRoutine() const override { return 4110; }
    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
