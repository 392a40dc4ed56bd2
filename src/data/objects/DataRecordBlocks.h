// Pieces shared by the blocks of the data kinds: the smallest encodings used
// to bound stored counts, and lists of records that carry no version word of
// their own (SQL parameters, calculated-field operands, display formats,
// grid columns), whose elements are listed field by field.
#pragma once

#include "model/FieldVisitor.h"

#include <vector>

namespace dovetrel::data {

inline constexpr qint64 kMinStringBytes = 4;                             // length word of an empty string
inline constexpr qint64 kMinFontBytes = kMinStringBytes + 4 + 4 + 1 + 1; // face, colour, size, charset, style

// A counted list of records that each list their own fields in stream order.
template <class T>
void plainRecords(FieldVisitor& v, const char* name, std::vector<T>& items, qint64 minBytes) {
    int32_t count = int32_t(items.size());
    v.list(
        name, count, minBytes, [&](int n) { items.resize(size_t(n)); },
        [&](FieldVisitor& e, int i) { items[size_t(i)].fields(e); });
}

} // namespace dovetrel::data
