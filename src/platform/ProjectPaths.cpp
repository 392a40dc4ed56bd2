/*
 * Works out the project folder from the shared role state and converts paths to and from the
 * stored form that starts with a backslash. MakeProjectRelativePath calls GetProjectFolder without
 * a sink, so its own box is the only one shown. JoinProjectPath turns a stored path back into a
 * full path under a given folder.
 */
#include "platform/ProjectPaths.h"

#include "model/Messages.h"
#include "model/RoleState.h"

#include <QFileInfo>

namespace dovetrel {

namespace {

QString withoutTrailingSeparators(QString path) {
    // Stops at one character, so "/home/a//" becomes "/home/a" and the root "/" stays "/".
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

} // namespace

QString GetProjectFolder(MessageSink* messages) {
    const RoleState& state = roleState();
    if (!state.DesignerRole) return withoutTrailingSeparators(state.ProgramFolder);
    if (state.ProjectFileName.isEmpty()) {
        if (messages)
            showMessage(*messages, QStringLiteral("Project Folder"),
                        QStringLiteral("The project has not been saved. Please save your project first."),
                        MessageIcon::Information);
        return {};
    }
    return withoutTrailingSeparators(QFileInfo(state.ProjectFileName).absolutePath());
}

bool IsProjectRelativePath(const QString& path) {
    return path.startsWith(u'\\');
}

QString JoinProjectPath(const QString& folder, const QString& relativePath) {
    QString relative = relativePath;
    relative.replace(u'\\', u'/');
    QString base = folder;
    while (base.endsWith(u'/') || base.endsWith(u'\\'))
        base.chop(1);
    // Exactly one "/" joins the parts: folder "/p/" and "\img\a.png" give "/p/img/a.png", and an
    // empty relative path gives "/p/".
    if (!relative.startsWith(u'/')) relative.prepend(u'/');
    return base + relative;
}

QString MakeProjectRelativePath(const QString& path, bool keepOutside, MessageSink& messages) {
    const QString folder = GetProjectFolder(nullptr);
    // The folder is empty for an unsaved project in the designer, and no box is shown for that
    // here.
    if (folder.isEmpty()) return keepOutside ? path : QString();
    // The root folder "/" is its own separator.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // Both tests ignore letter case, so "/P/img" counts as inside "/p".
    if (path.compare(folder, Qt::CaseInsensitive) == 0 || path.compare(prefix, Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\");
    if (path.startsWith(prefix, Qt::CaseInsensitive)) {
        // Keeps the separator before the rest: folder "/p" and path "/p/img/a.png" give
        // "\img\a.png".
        QString rest = path.mid(prefix.size() - 1);
        rest.replace(u'/', u'\\');
        return rest;
    }
    if (keepOutside) return path;
    showMessage(messages, QStringLiteral("Information"),
                QStringLiteral("The file or folder you selected is not in the project folder."),
                MessageIcon::Information);
    return {};
}

} // namespace dovetrel
