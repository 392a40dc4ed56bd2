/*
 * Maps the dotted paths of one form's object tree to objects; the map is rebuilt at the first find
 * after setRoot or invalidate, and a 256-slot cache keyed by the identity of the caller's string
 * sits in front of it.
 */
#include "actions/ObjectIndex.h"

namespace dovetrel {

void ObjectIndex::setRoot(TAuObject* root) {
    m_root = root;
    invalidate();
}

TAuObject* ObjectIndex::find(const QString& path) {
    if (!m_root || path.isEmpty()) return nullptr;
    if (!m_built) build();
    const quintptr address = reinterpret_cast<quintptr>(path.constData());
    // Slot from the character address shifted right by 4, mixed with the length: address 0x1230
    // with size 5 gives (0x123 ^ 5) % 256 = 0x26.
    Seen& seen = m_seen[((address >> 4) ^ quintptr(path.size())) % m_seen.size()];
    // A hit needs the same character buffer and length; an equal text in another buffer misses and
    // is hashed.
    if (seen.text.constData() == path.constData() && seen.text.size() == path.size()) return seen.object;
    // Misses are cached too, nullptr included, so an unknown path is not hashed again from the
    // same string.
    seen = Seen{path, m_paths.value(path, nullptr)};
    return seen.object;
}

void ObjectIndex::build() {
    m_paths.clear();
    add(*m_root, QString());
    m_built = true;
}

void ObjectIndex::add(TAuObject& parent, const QString& prefix) {
    for (auto& child : parent.Objects) {
        const QString path = prefix.isEmpty() ? child->ObjectName : prefix + u'.' + child->ObjectName;
        // Depth-first order: an earlier object keeps a path that a later one repeats.
        if (!m_paths.contains(path)) m_paths.insert(path, child.get());
        add(*child, path);
    }
}

} // namespace dovetrel
