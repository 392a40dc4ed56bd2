// Object records (their field list is Record<TAuObject>): the common header,
// six action lists, popup menu, the kind's property block and the children,
// recursively.
#pragma once

#include "model/Records.h"
#include "model/Stream.h"

namespace dovetrel {

// objectsPosition, when given, receives the stream position right after the
// property block (where the child count starts).
bool WriteAuObject(StreamWriter& s, TAuObject& object, qint64* objectsPosition = nullptr);
// Fills a record made by NewAuObject: header, lists, popup menu, block, children.
bool ReadAuObject(StreamReader& s, TAuObject& object);

// Object paths ("Panel1.Edit1") below a form's root object.
QString objectPath(const TAuObject& object);
TAuObject* GetAuObjectFromName(TAuObject& root, const QString& path);

// Depth-first walk over the root's descendants (not the root itself).
template <class F> void forEachObject(TAuObject& root, F&& visit) {
    for (auto& child : root.Objects) {
        visit(*child);
        forEachObject(*child, visit);
    }
}

} // namespace dovetrel
