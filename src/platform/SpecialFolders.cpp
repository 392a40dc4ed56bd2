/*
 * Maps the named special folders onto Qt and XDG standard locations. kFolders pairs each enum
 * position with a name and an optional path function. SpecialFolders builds the public name table
 * from it once, SpecialFolderFromName searches that table, and GetSpecialFolderPath calls the
 * entry's function and cleans the result. User folders come from the writable locations, the
 * common ones from the first system-wide search folder, and Templates from the user-dirs.dirs
 * file.
 */
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace dovetrel {

namespace {

QString userLocation(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

// The first system-wide folder of a kind: the XDG search path after the
// user's own folder.
QString systemLocation(QStandardPaths::StandardLocation location) {
    // standardLocations lists the user's own folder first, so the first other entry is the first
    // system folder; with no other entry the result is empty.
    const QString own = QStandardPaths::writableLocation(location);
    for (const QString& folder : QStandardPaths::standardLocations(location))
        if (folder != own) return folder;
    return {};
}

// A folder of the user's user-dirs.dirs ("XDG_<name>_DIR"); empty when it is
// not configured or points at the home folder, which disables it.
QString userDirsEntry(const QString& name) {
    // The file sits in the user's config folder, usually ~/.config/user-dirs.dirs; an unreadable
    // or missing file gives empty.
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString key = QStringLiteral("XDG_%1_DIR").arg(name);
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Skips comments, lines without "=" and other keys. The first line with the key decides
        // the result, even when it is empty or disabled.
        if (line.startsWith(u'#') || eq < 0 || line.left(eq).trimmed() != key) continue;
        QString value = line.mid(eq + 1).trimmed();
        // Strips one pair of surrounding quotes, so XDG_TEMPLATES_DIR="$HOME/Templates" yields
        // $HOME/Templates.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // Expands only a leading $HOME; mid(5) drops its five characters, giving the home path
        // plus "/Templates".
        if (value.startsWith(QStringLiteral("$HOME"))) value = QDir::homePath() + value.mid(5);
        value = QDir::cleanPath(value);
        // A value of "$HOME/" cleans to the home folder itself and so counts as empty, as does a
        // blank value.
        if (value.isEmpty() || value == QDir::cleanPath(QDir::homePath())) return {};
        return value;
    }
    return {};
}

using PathFn = QString (*)();

struct FolderEntry {
    const char16_t* name;
    // The name is a UTF-16 literal that SpecialFolders turns into a QString.
    PathFn path; // nullptr: no Linux counterpart
};

QString documents() {
    return userLocation(QStandardPaths::DocumentsLocation);
}
QString desktop() {
    return userLocation(QStandardPaths::DesktopLocation);
}
QString applications() {
    return userLocation(QStandardPaths::ApplicationsLocation);
}
QString commonApplications() {
    return systemLocation(QStandardPaths::ApplicationsLocation);
}
QString autostart() {
    return userLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}
QString commonAutostart() {
    // Empty when there is no system config folder, instead of a bare "/autostart".
    const QString base = systemLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/autostart");
}
QString dataHome() {
    return userLocation(QStandardPaths::GenericDataLocation);
}

// In the order of TSpecialFolder.
constexpr FolderEntry kFolders[kSpecialFolderCount] = {
    {u"Desktop", desktop},
    {u"Internet", nullptr},
    {u"Programs", applications},
    {u"Controls", nullptr},
    {u"Printers", nullptr},
    {u"Personal", documents},
    {u"Favorites", nullptr},
    {u"Startup", autostart},
    {u"Recent", nullptr},
    {u"SendTo", nullptr},
    {u"BitBucket", nullptr},
    {u"StartMenu", applications},
    {u"MyDocuments", documents},
    {u"MyMusic", [] { return userLocation(QStandardPaths::MusicLocation); }},
    {u"MyVideo", [] { return userLocation(QStandardPaths::MoviesLocation); }},
    {u"DesktopDirectory", desktop},
    {u"Drives", nullptr},
    {u"Network", nullptr},
    {u"Nethood", nullptr},
    {u"Fonts", [] { return userLocation(QStandardPaths::FontsLocation); }},
    {u"Templates", [] { return userDirsEntry(QStringLiteral("TEMPLATES")); }},
    {u"CommonStartMenu", commonApplications},
    {u"CommonPrograms", commonApplications},
    {u"CommonStartup", commonAutostart},
    {u"CommonDesktopDirectory", nullptr},
    {u"AppData", dataHome},
    {u"Printhood", nullptr},
    {u"LocalAppData", dataHome},
    {u"ALTStartup", nullptr},
    {u"CommonALTStartup", nullptr},
    {u"CommonFavorites", nullptr},
    {u"InternetCache", nullptr},
    {u"Cookies", nullptr},
    {u"History", nullptr},
    {u"CommonAppData", [] { return systemLocation(QStandardPaths::GenericDataLocation); }},
    {u"Windows", nullptr},
    {u"System", nullptr},
    {u"ProgramFiles", [] { return QStringLiteral("/opt"); }},
    {u"MyPictures", [] { return userLocation(QStandardPaths::PicturesLocation); }},
    {u"Profile", [] { return userLocation(QStandardPaths::HomeLocation); }},
    {u"SystemX86", nullptr},
    {u"ProgramFilesX86", nullptr},
    {u"ProgramFilesCommon", nullptr},
    {u"ProgramFilesCommonX86", nullptr},
    {u"CommonTemplates", nullptr},
    {u"CommonDocuments", nullptr},
    {u"CommonAdminTools", nullptr},
    {u"AdminTools", nullptr},
    {u"Connections", nullptr},
    {u"CommonMusic", nullptr},
    {u"CommonPictures", nullptr},
    {u"CommonVideo", nullptr},
    {u"Resources", nullptr},
    {u"ResourcesLocalized", nullptr},
    {u"CommonOEMLinks", nullptr},
    {u"CDBurnArea", nullptr},
    {u"ComputersNearMe", nullptr},
};

} // namespace

const std::array<TSpecialFolderInfo, kSpecialFolderCount>& SpecialFolders() {
    // Built once, on the first call, under C++'s thread-safe static initialisation. Entry i gets
    // enum value i, so the table is right only while kFolders lists its names in TSpecialFolder
    // order and has kSpecialFolderCount entries.
    static const std::array<TSpecialFolderInfo, kSpecialFolderCount> table = [] {
        std::array<TSpecialFolderInfo, kSpecialFolderCount> t{};
        for (int i = 0; i < kSpecialFolderCount; ++i)
            t[size_t(i)] = {TSpecialFolder(i), QString::fromUtf16(kFolders[i].name)};
        return t;
    }();
    return table;
}

std::optional<TSpecialFolder> SpecialFolderFromName(const QString& name) {
    for (const TSpecialFolderInfo& info : SpecialFolders())
        if (info.FolderName.compare(name, Qt::CaseInsensitive) == 0) return info.FolderId;
    return std::nullopt;
}

QString GetSpecialFolderPath(TSpecialFolder folder) {
    const int i = int(folder);
    // An out-of-range value, such as an int cast to the enum, and a name without a Linux path both
    // give empty before any lookup.
    if (i < 0 || i >= kSpecialFolderCount || !kFolders[i].path) return {};
    const QString path = kFolders[i].path();
    // cleanPath drops doubled and trailing separators and resolves "." and ".." parts, while an
    // empty result is returned as it is.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

} // namespace dovetrel
