// The input and list kinds, and the enumerations that several of them store.
// Each enumeration has a scope of its own: other families store enumerations
// of the same platform names for their own controls.
#pragma once

#include "model/KindTable.h"

#include <memory>

namespace dovetrel {

struct InputBorder {
    enum : uint8_t { bsNone, bsSingle };
    static const EnumNames names;
};

struct InputCharCase {
    enum : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
    static const EnumNames names;
};

// Text alignment of the memo and the rich text.
struct InputAlignment {
    enum : uint8_t { taLeftJustify, taRightJustify, taCenter };
    static const EnumNames names;
};

// Which side of a check box or radio button its caption is on.
struct CheckAlignment {
    enum : uint8_t { taLeftJustify, taRightJustify };
    static const EnumNames names;
};

struct InputScrollBars {
    enum : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
    static const EnumNames names;
};

// The stored block of a kind of this family; nullptr for the other kinds.
std::unique_ptr<ObjectBlock> makeInputBlock(TObjectType kind);

// The family's rows of the kind table.
void registerInputKinds(KindTable& table);

} // namespace dovetrel
