// Records that several report blocks store inline: the frame around a report
// object and the 80-bit floats of the page settings.
#pragma once

#include "reports/objects/ReportFieldBlocks.h"

#include <bit>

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

// An x87 extended-precision float (8-byte mantissa with explicit integer bit,
// then sign and 15-bit exponent) kept as its stored bits: page values come
// from unit conversions with more precision than a double holds, and a block
// must be written back exactly as it was read.
struct TExtended {
    uint32_t MantissaLow = 0;
    uint32_t MantissaHigh = 0;
    int16_t SignExponent = 0;

    static constexpr TExtended fromDouble(double value);
    double toDouble() const;
    bool operator==(const TExtended&) const = default;
};

constexpr TExtended TExtended::fromDouble(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint16_t sign = uint16_t((bits >> 63) << 15);
    const int exponent = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    uint64_t mantissa = 0;
    int biased = 0;
    if (exponent == 0x7FF) {
        biased = 0x7FFF;
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        biased = exponent - 1023 + 16383;
        mantissa = (uint64_t(1) << 63) | (fraction << 11);
    } else if (fraction != 0) {
        // A subnormal double is a normal extended value.
        const int shift = std::countl_zero(fraction);
        mantissa = fraction << shift;
        biased = 16383 + 63 - shift - 1074;
    }
    return TExtended{uint32_t(mantissa), uint32_t(mantissa >> 32), int16_t(sign | uint16_t(biased))};
}

template <FieldNamePart Name> void visitExtended(FieldVisitor& v, TExtended& value) {
    v.u32(nestedName<Name, "MantissaLow">(), value.MantissaLow);
    v.u32(nestedName<Name, "MantissaHigh">(), value.MantissaHigh);
    v.i16(nestedName<Name, "SignExponent">(), value.SignExponent);
}

} // namespace dovetrel
