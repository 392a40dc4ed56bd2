// The stored properties of one object kind, as plain data. Each kind lists its
// fields once in fields(); the codecs, the JSON form and the inspector are
// driven by that list.
#pragma once

#include "model/FieldVisitor.h"
#include "model/ObjectType.h"

#include <memory>
#include <vector>

namespace dovetrel {

// The addresses of a block's fields that a FieldList (FieldAccess.h) found
// in it. They stay with the block: a block that replaces another starts
// without them, and a copy of a block looks its own up again.
class FoundFields {
  public:
    FoundFields() = default;
    FoundFields(const FoundFields&) {}
    FoundFields& operator=(const FoundFields&) {
        m_list = 0;
        m_addresses.clear();
        return *this;
    }

  private:
    friend class FieldList;
    uint32_t m_list = 0; // the FieldList's identity; 0: none
    std::vector<void*> m_addresses;
};

class ObjectBlock {
  public:
    virtual ~ObjectBlock() = default;
    virtual TObjectType kind() const = 0;
    virtual void fields(FieldVisitor& v) = 0;
    // Sets the values that a new object of the kind starts with (after naming).
    virtual void initNew(const QString& name) { (void)name; }

  private:
    friend class FieldList;
    FoundFields m_found;
};

// A block whose kind is fixed at compile time.
template <TObjectType K> class KindBlock : public ObjectBlock {
  public:
    static constexpr TObjectType Kind = K;
    TObjectType kind() const override { return K; }
};

} // namespace dovetrel
