/*
 * Owns the object tree. Each TAuObject holds its children as unique pointers and keeps a raw
 * Parent back-link, which appendChild sets and takeChild clears. The free functions create
 * records, drop them and empty nested action lists.
 */
#include "model/Records.h"

#include "model/ObjectBlock.h"

namespace dovetrel {

TAuObject::TAuObject() = default;
TAuObject::~TAuObject() {
    // Children first, last child first, as the owner releases them.
    while (!Objects.empty())
        Objects.pop_back();
}

TAuObject* TAuObject::appendChild(std::unique_ptr<TAuObject> child) {
    child->Parent = this;
    Objects.push_back(std::move(child));
    return Objects.back().get();
}

// index must be in range. The caller receives ownership, and the child no longer points at this
// parent.
std::unique_ptr<TAuObject> TAuObject::takeChild(int index) {
    auto child = std::move(Objects[size_t(index)]);
    Objects.erase(Objects.begin() + index);
    child->Parent = nullptr;
    return child;
}

std::unique_ptr<TAuObject> NewAuObject() {
    return std::make_unique<TAuObject>();
}

void FreeAuObject(std::unique_ptr<TAuObject>& object) {
    object.reset();
}

// Each entry's two nested lists are emptied recursively before the entry is popped.
void ClearActionList(TAuActions& list) {
    while (!list.empty()) {
        ClearActionList(list.back().Actions1);
        ClearActionList(list.back().Actions2);
        list.pop_back();
    }
}

} // namespace dovetrel
