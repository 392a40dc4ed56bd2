// The lossless JSON form of a whole project: every record and field by name,
// each form decoded down to its objects' property blocks. Values that the
// project file derives (form positions and lengths, the object index, the
// form header's caption and colour) are left out and recomputed on import.
//
// Layout: the project's fields at the top with "connections" and "forms";
// each form holds its name, its settings and "root", the root object; an
// object holds its header fields, its six action lists, "PopupMenu",
// "properties" (the kind's block) and "objects" (its children). Value
// conventions are described in JsonCodec.h.
#pragma once

#include "model/ObjectBlock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace dovetrel {

class MessageSink;

// The project as JSON. Forms are decoded from their in-memory copy or from
// `projectFile` at their positions; a form that cannot be read has shown its
// message through `messages` and gives false.
bool ProjectToJson(const TAutoRunProject& project, const QString& projectFile, QByteArray& json,
                   MessageSink& messages);

// Replaces the project by the one in `json` (forms become in-memory form
// stream copies, ready for SaveProjectToFile). A document that does not
// match the schema is refused with `error` naming the path of the first bad
// value, e.g. "forms[0].root.objects[3].properties.Font.Size: expected an
// integer"; the project is then left as it was.
bool ProjectFromJson(TAutoRunProject& project, const QByteArray& json, QString& error);

// One property block by its field list, with the same conventions. On
// failure the block holds the values read up to the bad one.
QJsonObject ObjectBlockToJson(ObjectBlock& block);
bool ObjectBlockFromJson(const QJsonObject& json, ObjectBlock& block, QString& error);

} // namespace dovetrel
