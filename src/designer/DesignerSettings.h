// The designer's settings and recent projects, kept in the per-user settings
// file (sections "SETTINGS", "RECENT" and "RECENTCOLORS").
#pragma once

#include "model/Color.h"

#include <QColor>
#include <QString>
#include <array>

namespace dovetrel {

struct RecentProject {
    QString ProjectName;     // the project's title
    QString ProjectFileName; // full path; empty marks an unused entry
};

inline constexpr int kRecentCount = 10;

// The colours the colour dialog offers beside its list, newest first.
struct ColourMemory {
    std::array<TColor, 5> recent{clWhite, clWhite, clWhite, clWhite, clWhite};
    std::array<TColor, 5> custom{clWhite, clWhite, clWhite, clWhite, clWhite};
};
using RecentList = std::array<RecentProject, kRecentCount>;

// Puts a just-saved project at the top: an entry of the same file (any letter
// case) moves up, otherwise the oldest falls out.
void PutRecentProject(RecentList& list, const QString& title, const QString& file);

struct DesignerSettings {
    bool displayGrid = true;
    bool snapToGrid = true;
    int gridX = 8;
    int gridY = 8;
    QColor background = QColor(255, 255, 225); // the design area's own colour
    RecentList recent;
    // The colour dialog's five recently chosen and five custom colours
    // ("RECENTCOLORS"); an unset entry is white.
    ColourMemory colours;
    // The maker's pages that the Help menu opens ("HELP" section); empty
    // leaves their commands off.
    QString supportAddress;
    QString websiteAddress;

    void load(const QString& file);
    void save(const QString& file) const;
};

// Writes "START"/"DEFAULTFILE" after a save.
void SaveDefaultFile(const QString& settingsFile, const QString& projectFile);

} // namespace dovetrel
