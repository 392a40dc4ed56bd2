// Finding a block's stored field by the name its field list gives it
// ("Color", "PanelBack.Caption"), so code outside the kind's folder reads and
// writes one field without knowing the block's type. Only the scalar, text,
// font, picture and byte fields are found; lists and nested items are not.
#pragma once

#include "model/ObjectBlock.h"

#include <QStringView>

namespace dovetrel {

// How a stored field is kept in its block.
enum class StoredKind : uint8_t {
    None,
    String,
    Lines,
    Int32,
    Int16,
    Byte, // an enumeration or a small number
    Color,
    Boolean,
    Double,
    DateTime,
    Font,
    Picture,
    Bytes
};

struct StoredField {
    void* address = nullptr;
    StoredKind kind = StoredKind::None;
    explicit operator bool() const { return address != nullptr; }
    template <class T> T& as() const { return *static_cast<T*>(address); }
};

// The field listed under `path` in the block as its current version lists
// it; an empty result when the block lists no such field.
StoredField findStoredField(ObjectBlock& block, QStringView path);

// The address of the field when it is kept as T's stored kind, else nullptr.
template <class T> T* storedFieldAs(ObjectBlock& block, QStringView path, StoredKind kind) {
    const StoredField f = findStoredField(block, path);
    return f.kind == kind ? &f.as<T>() : nullptr;
}

} // namespace dovetrel
