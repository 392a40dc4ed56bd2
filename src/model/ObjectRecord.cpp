/*
 * Writes and reads object records through the generic record codec. It also turns objects into
 * dotted paths by following Parent links, and finds an object from a path by walking the Objects
 * tree.
 */
#include "model/ObjectRecord.h"

#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

namespace dovetrel {

bool WriteAuObject(StreamWriter& s, TAuObject& o, qint64* objectsPosition) {
    return WriteRecord(s, o, {"objects", objectsPosition});
}

bool ReadAuObject(StreamReader& s, TAuObject& o) {
    return ReadRecord(s, o);
}

QString objectPath(const TAuObject& object) {
    QString path = object.ObjectName;
    // The loop stops before the root, so the root's name never appears. For Edit1 in Panel1
    // directly under the root, the path is Panel1.Edit1.
    for (const TAuObject* p = object.Parent; p && p->Parent; p = p->Parent)
        path = p->ObjectName + u'.' + path;
    return path;
}

namespace {

// Searches depth-first in child order and returns the first match. prefix is the path of parent,
// empty at the root.
TAuObject* findByPath(TAuObject& parent, const QString& prefix, const QString& path) {
    for (auto& child : parent.Objects) {
        const QString childPath = prefix.isEmpty() ? child->ObjectName : prefix + u'.' + child->ObjectName;
        if (childPath == path) return child.get();
        // A deeper match must continue this child's path.
        if (path.size() > childPath.size() && path.startsWith(childPath) && path[childPath.size()] == u'.')
            if (TAuObject* hit = findByPath(*child, childPath, path)) return hit;
    }
    return nullptr;
}

} // namespace

TAuObject* GetAuObjectFromName(TAuObject& root, const QString& path) {
    if (path.isEmpty()) return nullptr;
    return findByPath(root, QString(), path);
}

} // namespace dovetrel
