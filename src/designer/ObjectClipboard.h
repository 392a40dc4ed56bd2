// The designer's private clipboard type for objects: a 32-bit count, then
// each object's record as the project file stores it. The type's name holds
// the product and its version, so only designers of the same version
// exchange objects.
#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dovetrel {

class MessageSink;

// The program's file version as its version block states it.
QString designerVersionText();
// "Dovetrel V<version> <what>" as a MIME type.
QString designerClipboardType(const QString& what);
// "Dovetrel V<version> Objects" as a MIME type.
QString objectClipboardType();

QByteArray writeObjects(const std::vector<TAuObject*>& objects, MessageSink& messages);
// Appends the objects in `data` to `target`; an unreadable object ends the
// reading and the objects read before it stay. Returns the new children.
std::vector<TAuObject*> readObjects(const QByteArray& data, TAuObject& target, MessageSink& messages);

// The objects on the system clipboard in this type, or an empty array.
QByteArray clipboardObjects();
void putObjectsOnClipboard(const QByteArray& data);

} // namespace dovetrel
