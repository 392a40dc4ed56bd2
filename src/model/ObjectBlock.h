// The stored properties of one object kind, as plain data. Each kind lists its
// fields once in fields(); the codecs, the JSON form and the inspector are
// driven by that list.
#pragma once

#include "model/FieldVisitor.h"
#include "model/ObjectType.h"

#include <memory>

namespace dovetrel {

class ObjectBlock {
  public:
    virtual ~ObjectBlock() = default;
    virtual TObjectType kind() const = 0;
    virtual void fields(FieldVisitor& v) = 0;
    // Sets the values that a new object of the kind starts with (after naming).
    virtual void initNew(const QString& name) { (void)name; }
};

// A block whose kind is fixed at compile time.
template <TObjectType K> class KindBlock : public ObjectBlock {
  public:
    static constexpr TObjectType Kind = K;
    TObjectType kind() const override { return K; }
};

} // namespace dovetrel
