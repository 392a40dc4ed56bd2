// The action editor's private clipboard type: a 32-bit count, then each
// action record as the project file stores it, nested lists included. Like
// the object type, its name holds the product and version.
#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QString>

namespace dovetrel {

class MessageSink;

// "Dovetrel V<version> Actions" as a MIME type.
QString actionClipboardType();

QByteArray writeActions(const TAuActions& actions, MessageSink& messages);
// False, with nothing read, when the block is not whole.
bool readActions(const QByteArray& data, TAuActions& actions, MessageSink& messages);

// The actions block on the system clipboard, empty when there is none.
QByteArray clipboardActions();
void putActionsOnClipboard(const QByteArray& data);
// Plain text, as "Copy Settings As Text" puts it.
void putTextOnClipboard(const QString& text);

} // namespace dovetrel
