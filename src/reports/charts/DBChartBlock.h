// otDBChart: a data-bound chart with any number of series.
#pragma once

#include "model/ObjectBlock.h"
#include "reports/charts/ChartPartsBlocks.h"
#include "reports/charts/ChartSeriesBlocks.h"

#include <vector>

namespace dovetrel {

struct DBChartBlock final : KindBlock<otDBChart> {
    bool View3DWalls = true;
    bool AxisVisible = true;
    TColor Color = clBtnFace;
    bool GradientVisible = true;
    uint8_t GradientDirection = ChartGradientDirection::gdTopBottom;
    TColor GradientStartColor = 0x00FFFF; // yellow
    TColor GradientEndColor = clWhite;
    uint8_t BorderStyle = ChartBorderStyle::bsSingle;
    bool View3D = true;
    bool Orthogonal = true;
    bool ZoomText = true;
    int32_t Chart3DPercent = 15;
    int32_t Zoom = 100;
    int32_t Rotation = 345;
    int32_t Elevation = 345;
    int32_t HorizOffset = 0;
    int32_t VertOffset = 0;
    int32_t Perspective = 15;
    int32_t Tilt = 0;
    ChartLegendBlock Legend;
    ChartTitleBlock Title{ChartTitleBlock::Title};
    ChartTitleBlock Foot{ChartTitleBlock::Foot};
    ChartWallBlock LeftWall;
    ChartWallBlock BottomWall;
    ChartWallBlock BackWall;
    ChartAxisBlock LeftAxis{90};
    ChartAxisBlock RightAxis{270};
    ChartAxisBlock TopAxis{0};
    ChartAxisBlock BottomAxis{0};
    // Read entries are added to the chart's series (a chart is loaded right
    // after creation, with none); each starts from a new series' defaults.
    // The points are loaded later, once the form's datasets are wired.
    std::vector<ChartSeriesEntry> Series;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Title.Text = QStringList{name}; }
};

} // namespace dovetrel
