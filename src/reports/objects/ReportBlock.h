// otReport: the report whose bands hold the printable objects.
#pragma once

#include "model/ObjectBlock.h"
#include "reports/objects/ReportPartsBlocks.h"

namespace dovetrel {

struct ReportOrientation {
    enum : uint8_t { poPortrait, poLandscape };
    static const EnumNames names;
};

// Bits of the report options byte.
struct ReportOptions {
    enum : uint8_t { FirstPageHeader = 1, LastPageFooter = 2, Compression = 4 };
};

struct ReportUnits {
    enum : uint8_t { MM, Inches, Pixels, Characters, Native };
    static const EnumNames names;
};

// 1-68 are the operating system's paper codes.
struct ReportPaperSize {
    enum : uint8_t { Default = 0, Letter = 1, A3 = 8, A4 = 9, A5 = 11, Custom = 69 };
    static const EnumNames names;
};

struct ReportBlock final : KindBlock<otReport> {
    // Written with the same value as Orientation; the later one decides.
    uint8_t LeadingOrientation = ReportOrientation::poPortrait;
    // The report's dataset only when the report has a detail band.
    QString DataSetName;
    TFontData Font;
    ReportFrame Frame;
    uint8_t Options = ReportOptions::FirstPageHeader | ReportOptions::LastPageFooter;
    // The page values are in the units of the report when it was written and
    // are read before the stored Units byte is applied.
    TExtended BottomMargin = TExtended::fromDouble(10);
    int32_t Columns = 1;
    TExtended ColumnSpace = TExtended::fromDouble(0);
    TExtended LeftMargin = TExtended::fromDouble(10);
    TExtended Length = TExtended::fromDouble(297);
    uint8_t Orientation = ReportOrientation::poPortrait;
    uint8_t PaperSize = ReportPaperSize::A4;
    TExtended RightMargin = TExtended::fromDouble(10);
    bool Ruler = true;
    TExtended TopMargin = TExtended::fromDouble(10);
    TExtended Width = TExtended::fromDouble(210);
    bool PrintIfEmpty = true;
    QString ReportTitle;
    bool ShowProgress = true;
    bool SnapToGrid = true;
    uint8_t Units = ReportUnits::MM;
    int32_t Zoom = 100; // percent

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
