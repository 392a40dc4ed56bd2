/*
 * Converts TExtended, the stored x87 extended bits, to and from double, long double and decimal
 * text. The long double conversions copy the three fields byte for byte into and out of the
 * compiler's long double, which the static assertion holds to the same format. Decimal output
 * looks for the fewest digits whose parse gives back identical bits. Decimal input screens the
 * characters before strtold parses them.
 */
#include "model/Extended.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace dovetrel {

namespace {

// The decimal conversions go through the compiler's long double, which on
// this platform is the same x87 format.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "long double must be the x87 extended format");

// The low word, high word and sign-exponent go in the order of the 10-byte format, and any bytes
// past the tenth stay zero.
long double toLongDouble(const TExtended& x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.MantissaLow, 4);
    std::memcpy(bytes + 4, &x.MantissaHigh, 4);
    std::memcpy(bytes + 8, &x.SignExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

TExtended fromLongDouble(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    TExtended x;
    std::memcpy(&x.MantissaLow, bytes, 4);
    std::memcpy(&x.MantissaHigh, bytes + 4, 4);
    std::memcpy(&x.SignExponent, bytes + 8, 2);
    return x;
}

} // namespace

double TExtended::toDouble() const {
    // Rebuilds the 64-bit mantissa with its explicit integer bit, so that it can be scaled as a
    // plain integer.
    const uint64_t mantissa = (uint64_t(MantissaHigh) << 32) | MantissaLow;
    const bool negative = SignExponent < 0;
    const int biased = uint16_t(SignExponent) & 0x7FFF;
    // Stays zero when the mantissa is zero and the exponent is not all ones. Otherwise ldexp
    // scales the mantissa: 1.0 is mantissa 2^63 with biased exponent 16383, giving 2^63 × 2^-63 =
    // 1.
    double magnitude = 0;
    if (biased == 0x7FFF) {
        // The shift drops the integer bit, so an all-ones exponent is infinity only when every bit
        // below it is zero.
        magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa != 0) {
        // Denormal extended values use the smallest exponent.
        magnitude = std::ldexp(double(mantissa), std::max(biased, 1) - 16383 - 63);
    }
    return negative ? -magnitude : magnitude;
}

QString TExtended::shortestDecimal() const {
    const long double value = toLongDouble(*this);
    if (!std::isfinite(value)) return {};
    // 21 significant digits tell any two extended values apart.
    for (int digits = 1; digits <= 21; ++digits) {
        char text[64];
        // Tries 1, 2, 3… significant digits in turn, so a value made by fromDecimal("0.5") stops
        // at one digit.
        std::snprintf(text, sizeof text, "%.*Lg", digits, value);
        // Compares bits through the defaulted operator==, so a text that parses to a neighbouring
        // value does not count.
        if (fromLongDouble(std::strtold(text, nullptr)) == *this) return QString::fromLatin1(text);
    }
    return {};
}

std::optional<TExtended> TExtended::fromDecimal(QStringView text) {
    const QByteArray latin = text.toLatin1();
    // strtold would also take leading blanks, hexadecimal forms, "inf" and "nan".
    static constexpr char kAllowed[] = "0123456789+-.eE";
    // Refuses empty text, more than 64 UTF-16 units, or any character outside the list. The "&& c"
    // is needed because strchr also finds the list's own terminator for a NUL byte.
    if (latin.isEmpty() || text.size() > 64 ||
        !std::all_of(latin.begin(), latin.end(), [](char c) { return std::strchr(kAllowed, c) && c; }))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long double value = std::strtold(latin.constData(), &end);
    // The whole text must be consumed, so "1e" or "1.2.3" stops early and is refused. An overflow
    // to infinity is refused as well.
    if (end != latin.constData() + latin.size() || !std::isfinite(value)) return std::nullopt;
    return fromLongDouble(value);
}

} // namespace dovetrel
