// Object paths of one form, looked up by hash. Actions name objects by path
// on every run, so walking the tree for each name would dominate short lists.
// The index finds exactly the object GetAuObjectFromName finds: where two
// objects share a path, the first in depth-first child order.
//
// An action's texts stay the same string objects from run to run, so a
// text seen before is found by the identity of its characters, without
// hashing or comparing them. The index keeps a reference to each such text,
// which keeps its characters where they are and unchanged while it holds it.
#pragma once

#include "model/Records.h"

#include <QHash>
#include <QString>
#include <array>

namespace dovetrel {

class ObjectIndex {
  public:
    explicit ObjectIndex(TAuObject* root = nullptr) : m_root(root) {}
    // A new tree; forgets the old one's paths.
    void setRoot(TAuObject* root);
    // The tree changed (objects added, removed or renamed): the paths are
    // collected again at the next lookup.
    void invalidate() {
        m_built = false;
        m_seen.fill(Seen{});
    }
    TAuObject* find(const QString& path);

  private:
    struct Seen {
        QString text; // holds the characters the identity compares with
        TAuObject* object = nullptr;
    };

    void build();
    void add(TAuObject& parent, const QString& prefix);

    TAuObject* m_root;
    bool m_built = false;
    QHash<QString, TAuObject*> m_paths;
    // Texts seen, one per slot chosen by the address of their characters;
    // a text that meets another in its slot takes the slot over.
    std::array<Seen, 256> m_seen;
};

} // namespace dovetrel
