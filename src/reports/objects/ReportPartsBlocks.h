// Records that several report blocks store inline: the frame around a report
// object.
#pragma once

#include "reports/objects/ReportFieldBlocks.h"

namespace dovetrel {

// The frame lines drawn around a report, band or printable object.
struct ReportFrame {
    TColor Color = clBlack;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    bool DrawTop = false;
    uint8_t Style = ReportPenStyle::psSolid;
    int32_t Width = 1;
    bool operator==(const ReportFrame&) const = default;
};

// Listed inline (no version word); applied through the frame's own setters.
void visitFrame(FieldVisitor& v, ReportFrame& frame);

} // namespace dovetrel
