// Finding a block's stored field by the name its field list gives it
// ("Color", "PanelBack.Caption"), so code outside the kind's folder reads and
// writes one field without knowing the block's type. Only the scalar, text,
// font, picture and byte fields are found; lists and nested items are not.
#pragma once

#include "model/ObjectBlock.h"

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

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
    Extended,
    DateTime,
    Font,
    Picture,
    Bytes
};

struct StoredField {
    void* address = nullptr;
    StoredKind kind = StoredKind::None;
    // The member names of an enumeration byte that lists them.
    const EnumNames* names = nullptr;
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

// Fields that are used again and again in the blocks of one kind (property
// access by name). One pass over a block's field list finds all of them, the
// first time the block is asked; the block keeps the addresses, so later
// look-ups cost an index and a block that replaces another finds its own.
// The blocks of one list are used from one thread at a time.
class FieldList {
  public:
    // The field's index. A block whose field under `path` is kept as another
    // kind lacks it.
    int add(QStringView path, StoredKind kind);
    int size() const { return int(m_fields.size()); }
    const QString& path(int index) const { return m_fields[size_t(index)].first; }
    StoredKind kind(int index) const { return m_fields[size_t(index)].second; }

    // The field's address in the block, or nullptr when the block lacks it.
    void* address(ObjectBlock& block, int index) const {
        FoundFields& found = block.m_found;
        if (found.m_list != m_id) find(block);
        return found.m_addresses[size_t(index)];
    }

  private:
    void find(ObjectBlock& block) const;

    std::vector<std::pair<QString, StoredKind>> m_fields;
    // Renewed by every change, so blocks find the fields of a changed list again.
    uint32_t m_id = 0;
};

} // namespace dovetrel
