// Pieces shared by the report and chart blocks: the names of records stored
// inline without a version word of their own (a report frame, a chart pen),
// and the drawing enumerations both store.
#pragma once

#include "model/FieldVisitor.h"

#include <algorithm>
#include <cstddef>

namespace dovetrel {

// An inline record's fields are listed among the block's own fields, so their
// names carry the record's name as a prefix ("Frame.Color") to stay unique in
// the block. The joined names are built at compile time and live as long as
// the program, as visitors expect of field names.
template <std::size_t N> struct FieldNamePart {
    char text[N]{};
    constexpr FieldNamePart() = default;
    consteval FieldNamePart(const char (&s)[N]) { std::copy_n(s, N, text); }
};

template <FieldNamePart Record, FieldNamePart Field>
inline constexpr auto kNestedFieldName = [] {
    constexpr std::size_t a = sizeof(Record.text) - 1;
    FieldNamePart<a + 1 + sizeof(Field.text)> out;
    std::copy_n(Record.text, a, out.text);
    out.text[a] = '.';
    std::copy_n(Field.text, sizeof(Field.text), out.text + a + 1);
    return out;
}();

template <FieldNamePart Record, FieldNamePart Field> constexpr const char* nestedName() {
    return kNestedFieldName<Record, Field>.text;
}

// Text alignment of report objects and chart titles.
struct ReportAlignment {
    enum : uint8_t { taLeftJustify, taRightJustify, taCenter };
    static const EnumNames names;
};

struct ReportPenStyle {
    enum : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    static const EnumNames names;
};

// How a pen combines with what is already drawn.
struct ReportPenMode {
    enum : uint8_t {
        pmBlack,
        pmWhite,
        pmNop,
        pmNot,
        pmCopy,
        pmNotCopy,
        pmMergePenNot,
        pmMaskPenNot,
        pmMergeNotPen,
        pmMaskNotPen,
        pmMerge,
        pmNotMerge,
        pmMask,
        pmNotMask,
        pmXor,
        pmNotXor
    };
    static const EnumNames names;
};

struct ReportBrushStyle {
    enum : uint8_t {
        bsSolid,
        bsClear,
        bsHorizontal,
        bsVertical,
        bsFDiagonal,
        bsBDiagonal,
        bsCross,
        bsDiagCross
    };
    static const EnumNames names;
};

} // namespace dovetrel
