/*
 * Moves the action editor's action lists to and from the system clipboard under its own MIME type,
 * through the project stream writer and reader. It also puts plain text on the clipboard.
 */
#include "designer/ActionClipboard.h"

#include "designer/ObjectClipboard.h"
#include "model/Stream.h"
#include "model/StreamPrimitives.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace dovetrel {

QString actionClipboardType() {
    return designerClipboardType(QStringLiteral("Actions"));
}

QByteArray writeActions(const TAuActions& actions, MessageSink& messages) {
    StreamWriter s(messages);
    // A failed write gives an empty array instead of a partial block.
    if (!WriteActionList(s, actions)) return {};
    return s.takeData();
}

bool readActions(const QByteArray& data, TAuActions& actions, MessageSink& messages) {
    StreamReader s(data, messages);
    TAuActions read;
    // Reads into a temporary list, so `actions` is only replaced when the whole block was read.
    if (!ReadActionList(s, read)) return false;
    actions = std::move(read);
    return true;
}

QByteArray clipboardActions() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = actionClipboardType();
    // Empty when the clipboard has no data or holds no data of this type.
    return mime && mime->hasFormat(type) ? mime->data(type) : QByteArray();
}

void putActionsOnClipboard(const QByteArray& data) {
    auto* mime = new QMimeData;
    mime->setData(actionClipboardType(), data);
    // The clipboard takes ownership of the QMimeData passed to setMimeData.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void putTextOnClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace dovetrel
