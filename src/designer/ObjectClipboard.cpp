/*
 * Serializes object records for the clipboard under a MIME type built from the program's version
 * string, and reads them back as new children of a target object. Writing puts a 32-bit count
 * before the records. Reading stops at the count, at the end of the stream, at a record that
 * fails, or when a StreamFailure is thrown. The children added before that point are kept.
 */
#include "designer/ObjectClipboard.h"

#include "model/ObjectRecord.h"
#include "platform/VersionBlock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace dovetrel {

QString designerVersionText() {
    return version::versionString(version::ownVersionBlock(), u"StringFileInfo\\040904E4\\FileVersion")
        .value_or(QString())
        .trimmed();
}

QString designerClipboardType(const QString& what) {
    QString name = QStringLiteral("Dovetrel V") + designerVersionText() + u' ' + what;
    // Lower-cases the name and turns spaces into dashes: version 2.1 and "Objects" give
    // "application/x-dovetrel-v2.1-objects".
    return QStringLiteral("application/x-") + name.toLower().replace(u' ', u'-');
}

QString objectClipboardType() {
    return designerClipboardType(QStringLiteral("Objects"));
}

QByteArray writeObjects(const std::vector<TAuObject*>& objects, MessageSink& messages) {
    StreamWriter s(messages);
    s.writeI32(int32_t(objects.size()));
    for (TAuObject* object : objects)
        if (!WriteAuObject(s, *object)) return {};
    return s.takeData();
}

std::vector<TAuObject*> readObjects(const QByteArray& data, TAuObject& target, MessageSink& messages) {
    std::vector<TAuObject*> added;
    StreamReader s(data, messages);
    try {
        const int32_t count = s.readI32();
        // atEnd stops the loop when the stored count is larger than the records actually present.
        for (int32_t i = 0; i < count && !s.atEnd(); ++i) {
            std::unique_ptr<TAuObject> object = NewAuObject();
            if (!ReadAuObject(s, *object)) break;
            // Each object becomes a child as soon as it is read, so a later failure leaves the
            // earlier ones in both target and added.
            added.push_back(target.appendChild(std::move(object)));
        }
    } catch (const StreamFailure&) {
        // What was read whole stays; the rest of the block is lost.
    }
    return added;
}

QByteArray clipboardObjects() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = objectClipboardType();
    return mime && mime->hasFormat(type) ? mime->data(type) : QByteArray();
}

void putObjectsOnClipboard(const QByteArray& data) {
    // setMimeData gives the clipboard ownership of this object, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(objectClipboardType(), data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace dovetrel
