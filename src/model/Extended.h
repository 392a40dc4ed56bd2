// The 10-byte floats of the report page settings: an x87 extended-precision
// value (8-byte mantissa with an explicit integer bit, then sign and 15-bit
// exponent) kept as its stored bits. Page values come from unit conversions
// with more precision than a double holds, and a block is written back
// exactly as it was read.
#pragma once

#include <QString>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <optional>

namespace dovetrel {

struct TExtended {
    uint32_t MantissaLow = 0;
    uint32_t MantissaHigh = 0;
    int16_t SignExponent = 0;

    static constexpr TExtended fromDouble(double value);
    // The nearest double; NaN for the NaN patterns, infinities kept.
    double toDouble() const;

    // The shortest decimal that reads back to exactly these bits, or an
    // empty string when no decimal does (NaNs, infinities, and bit patterns
    // no conversion produces, such as a clear integer bit).
    QString shortestDecimal() const;
    // The value nearest to a decimal number; nothing for a text that is no
    // finite decimal number.
    static std::optional<TExtended> fromDecimal(QStringView text);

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

} // namespace dovetrel
