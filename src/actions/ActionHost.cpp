#include "actions/ActionHost.h"

#include <QImageReader>
#include <QImageWriter>

namespace dovetrel {

namespace {

ActionHost* g_applicationHost = nullptr;

} // namespace

void setApplicationHost(ActionHost* host) {
    g_applicationHost = host;
}

ActionHost* applicationHost() {
    return g_applicationHost;
}

QString PictureFileFilter(FileDialogKind kind) {
    const QList<QByteArray> formats = kind == FileDialogKind::Save ? QImageWriter::supportedImageFormats()
                                                                   : QImageReader::supportedImageFormats();
    QStringList all, each;
    for (const QByteArray& format : formats) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format);
        all << pattern;
        each << QString::fromLatin1(format).toUpper() + QStringLiteral(" (") + pattern + u')';
    }
    return QStringLiteral("All pictures (") + all.join(u' ') + QStringLiteral(");;") +
           each.join(QLatin1String(";;"));
}

} // namespace dovetrel
