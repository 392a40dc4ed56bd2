// The named special folders that actions address by name, mapped onto the
// XDG folders of the same meaning. A name with no Linux counterpart (the
// Windows system folders, virtual shell folders, browser folders) has an empty
// path, as a shell folder without a file-system path has.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dovetrel {

enum TSpecialFolder {
    sfDesktop,
    sfInternet,
    sfPrograms,
    sfControls,
    sfPrinters,
    sfPersonal,
    sfFavorites,
    sfStartup,
    sfRecent,
    sfSendTo,
    sfBitBucket,
    sfStartMenu,
    sfMyDocuments,
    sfMyMusic,
    sfMyVideo,
    sfDesktopDirectory,
    sfDrives,
    sfNetwork,
    sfNethood,
    sfFonts,
    sfTemplates,
    sfCommonStartMenu,
    sfCommonPrograms,
    sfCommonStartup,
    sfCommonDesktopDirectory,
    sfAppData,
    sfPrinthood,
    sfLocalAppData,
    sfALTStartup,
    sfCommonALTStartup,
    sfCommonFavorites,
    sfInternetCache,
    sfCookies,
    sfHistory,
    sfCommonAppData,
    sfWindows,
    sfSystem,
    sfProgramFiles,
    sfMyPictures,
    sfProfile,
    sfSystemX86,
    sfProgramFilesX86,
    sfProgramFilesCommon,
    sfProgramFilesCommonX86,
    sfCommonTemplates,
    sfCommonDocuments,
    sfCommonAdminTools,
    sfAdminTools,
    sfConnections,
    sfCommonMusic,
    sfCommonPictures,
    sfCommonVideo,
    sfResources,
    sfResourcesLocalized,
    sfCommonOEMLinks,
    sfCDBurnArea,
    sfComputersNearMe
};
inline constexpr int kSpecialFolderCount = 57;

struct TSpecialFolderInfo {
    TSpecialFolder FolderId;
    QString FolderName;
};

// The table in its fixed order (the order of TSpecialFolder).
const std::array<TSpecialFolderInfo, kSpecialFolderCount>& SpecialFolders();

// The folder of that name (compared without regard to letter case).
std::optional<TSpecialFolder> SpecialFolderFromName(const QString& name);

// The folder's path without a trailing separator; empty when Linux has none.
QString GetSpecialFolderPath(TSpecialFolder folder);

} // namespace dovetrel
