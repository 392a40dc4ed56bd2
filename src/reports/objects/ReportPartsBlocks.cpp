#include "reports/objects/ReportPartsBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dovetrel {

void visitFrame(FieldVisitor& v, ReportFrame& frame) {
    v.color("Frame.Color", frame.Color);
    v.boolean("Frame.DrawBottom", frame.DrawBottom);
    v.boolean("Frame.DrawLeft", frame.DrawLeft);
    v.boolean("Frame.DrawRight", frame.DrawRight);
    v.boolean("Frame.DrawTop", frame.DrawTop);
    v.u8("Frame.Style", frame.Style, &ReportPenStyle::names);
    v.i32("Frame.Width", frame.Width);
}

double TExtended::toDouble() const {
    const uint64_t mantissa = (uint64_t(MantissaHigh) << 32) | MantissaLow;
    const bool negative = SignExponent < 0;
    const int biased = uint16_t(SignExponent) & 0x7FFF;
    double magnitude = 0;
    if (biased == 0x7FFF) {
        magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa != 0) {
        // Denormal extended values use the smallest exponent.
        magnitude = std::ldexp(double(mantissa), std::max(biased, 1) - 16383 - 63);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace dovetrel
