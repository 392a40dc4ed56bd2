/*
 * Resolves the template folders from the role state, and lists, names and previews template files.
 * templateFolders() is the one source of paths: objectTemplateGroups and objectGroupFolder map
 * group names onto it. listTemplates reads each file's preview through the project-file routines,
 * and the next*File functions pick an unused name in a folder. previewBitmap renders a widget into
 * the BMP bytes used as a preview.
 */
#include "designer/templates/TemplateLibrary.h"

#include "model/KindTable.h"
#include "model/ProjectFile.h"
#include "model/RoleState.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace dovetrel {

namespace {

// Template files carry no extension of their own.
QString numbered(const QString& folder, const QString& stem) {
    // Counts up from 1 until a name is free. With "Button001" and "Button002" present, the stem
    // "Button" yields "Button003". The width of 3 is only a minimum, so past 999 the number simply
    // grows.
    for (int n = 1;; ++n) {
        const QString name = stem + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(folder + u'/' + name)) return name;
    }
}

} // namespace

TemplateFolders templateFolders() {
    const RoleState& state = roleState();
    // Beside the program (a build folder), else in the installed data folder.
    QString shipped = state.ProgramFolder + QStringLiteral("/Templates");
    const QString installed = state.ProgramFolder + QStringLiteral("/../share/quellmaker/Templates");
    // The installed folder is used only when the folder beside the program is missing and the
    // installed one exists. Otherwise the path beside the program stays, even if it does not
    // exist.
    if (!QFileInfo(shipped).isDir() && QFileInfo(installed).isDir()) shipped = QDir::cleanPath(installed);
    const QString custom = state.LocalDataFolder + u'/' + QLatin1String(ProductConstants::LocalDataFolder) +
                           QStringLiteral("/Templates");
    return {shipped + QStringLiteral("/Forms"), shipped + QStringLiteral("/Objects"),
            custom + QStringLiteral("/Forms"), custom + QStringLiteral("/Objects")};
}

QStringList objectTemplateGroups() {
    const TemplateFolders folders = templateFolders();
    const QDir shipped(folders.shippedObjects);
    if (!shipped.exists()) return {};
    QStringList groups = shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Reached only when the shipped objects folder exists; the per-user form and object folders
    // are then created so that they can be listed and written into.
    QDir().mkpath(folders.customForms);
    QDir().mkpath(folders.customObjects);
    groups << kCustomGroup;
    return groups;
}

QString objectGroupFolder(const QString& group) {
    const TemplateFolders folders = templateFolders();
    return group == kCustomGroup ? folders.customObjects : folders.shippedObjects + u'/' + group;
}

std::vector<TemplateItem> listTemplates(const QString& folder, bool forms) {
    std::vector<TemplateItem> items;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const QString file = dir.filePath(name);
        QByteArray preview;
        const bool readable =
            forms ? LoadFormTemplatePreview(file, preview) : LoadObjectTemplatePreview(file, preview);
        if (!readable) continue;
        items.push_back({file, name, QImage::fromData(preview)});
    }
    return items;
}

QString nextObjectTemplateFile(const QString& folder, TObjectType kind) {
    return folder + u'/' + numbered(folder, KindDisplayName(kind));
}

QString nextFormTemplateFile(const QString& folder) {
    return folder + u'/' + numbered(folder, QString());
}

bool canBeObjectTemplate(TObjectType kind) {
    // Relies on the kinds from otDBQuery to otRepContainer being contiguous in TObjectType.
    const bool dataOrReport = kind >= otDBQuery && kind <= otRepContainer;
    return !dataOrReport && kind != otTabSheet && kind != otSplitter && kind != otWebBrowser &&
           kind != otMediaPlayer && kind != otFlashPlayer && kind != otPDFReader;
}

QByteArray previewBitmap(QWidget* widget, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (widget) {
        const QImage shot =
            widget->grab().toImage().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter p(&image);
        // Centres the scaled shot on the white canvas: a 300x100 widget in a 144x96 preview scales
        // to 144x48 and is drawn at (0, 24).
        p.drawImage((size.width() - shot.width()) / 2, (size.height() - shot.height()) / 2, shot);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace dovetrel
