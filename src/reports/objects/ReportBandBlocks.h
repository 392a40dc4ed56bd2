// otRepBand and otRepSubDetailBand: the bands of a report.
#pragma once

#include "model/ObjectBlock.h"
#include "reports/objects/ReportPartsBlocks.h"

namespace dovetrel {

// The enumerators are plain uint8_t constants inside a struct, so they convert directly into the
// BandType byte.
struct ReportBandType {
    enum : uint8_t {
        rbTitle,
        rbPageHeader,
        rbDetail,
        rbPageFooter,
        rbSummary,
        rbGroupHeader,
        rbGroupFooter,
        rbSubDetail,
        rbColumnHeader,
        // The spreadsheet export leaves out rbPageHeader, rbPageFooter and rbOverlay, and writes
        // rbColumnHeader only on page 1.
        rbOverlay,
        rbWild,
        rbChild
    };
    static const EnumNames names;
};

struct RepBandBlock final : KindBlock<otRepBand> {
    bool AlignToBottom = false;
    // One of the ReportBandType values.
    uint8_t BandType = ReportBandType::rbTitle;
    TColor Color = clWhite;
    TFontData Font;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    ReportFrame Frame;
    bool HasChild = false;
    QString LinkBandName;

    void fields(FieldVisitor& v) override;
};

// Has no BandType field.
struct RepSubDetailBandBlock final : KindBlock<otRepSubDetailBand> {
    bool AlignToBottom = false;
    bool HasFooter = false;
    bool HasHeader = false;
    TColor Color = clWhite;
    QString DataSetName;
    TFontData Font;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    ReportFrame Frame;
    bool HasChild = false;
    QString LinkBandName;
    // Another sub-detail band of the same report; without one the report is the master.
    QString MasterBandName;
    bool PrintBefore = false;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
