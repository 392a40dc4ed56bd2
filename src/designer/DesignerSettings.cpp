/*
 * Reads and writes the designer's settings in an INI file through QSettings, with keys written as
 * "SECTION/KEY". load falls back to defaults for missing keys: grid shown and snapped, a step of
 * 8, white colours and empty recent entries. It keeps the current background when none is stored.
 * save writes every field back. PutRecentProject keeps the recent list newest first, and colours
 * are stored as three bytes with red lowest.
 */
#include "designer/DesignerSettings.h"

#include <QSettings>
#include <algorithm>

namespace dovetrel {

// Finds the entry for the same file, ignoring letter case and skipping empty entries. If there is
// none, the last slot is used, so the oldest entry drops out. move_backward shifts the entries
// before that slot down by one and writes over it. Slot 0 then takes the project. For A,B,C,D with
// C saved again, the list becomes C,A,B,D.
void PutRecentProject(RecentList& list, const QString& title, const QString& file) {
    auto found = std::find_if(list.begin(), list.end(), [&](const RecentProject& r) {
        return !r.ProjectFileName.isEmpty() && r.ProjectFileName.compare(file, Qt::CaseInsensitive) == 0;
    });
    // The list is a fixed array of kRecentCount entries, so end() - 1 is always a real slot.
    if (found == list.end()) found = list.end() - 1;
    std::move_backward(list.begin(), found, found + 1);
    list[0] = RecentProject{title, file};
}

namespace {

// Falls back to 8 and clamps to 2..99, the same range as the grid dialog's spin boxes. A stored 1
// reads as 2 and 150 reads as 99.
int gridStep(const QSettings& s, const char* key) {
    return std::clamp(s.value(QLatin1String(key), 8).toInt(), 2, 99);
}

// Colours are stored as Windows colour values: 0x00BBGGRR.
QColor fromStoredColour(uint value) {
    // Red is the low byte, green the next and blue the third. 0x00FF8000 reads as red 0x00, green
    // 0x80, blue 0xFF.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// The inverse of fromStoredColour. Alpha is dropped.
uint toStoredColour(const QColor& c) {
    return uint(c.red()) | uint(c.green()) << 8 | uint(c.blue()) << 16;
}

} // namespace

void DesignerSettings::load(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    // Stored as integers; any nonzero value means on, and a missing key reads as 1.
    displayGrid = s.value(QStringLiteral("SETTINGS/DISPLAYGRID"), 1).toInt() != 0;
    snapToGrid = s.value(QStringLiteral("SETTINGS/SNAPTOGRID"), 1).toInt() != 0;
    gridX = gridStep(s, "SETTINGS/GRIDSIZEX");
    gridY = gridStep(s, "SETTINGS/GRIDSIZEY");
    const QVariant colour = s.value(QStringLiteral("SETTINGS/BACKGROUNDCOLOR"));
    // Only a stored value replaces the background, so a missing key keeps whatever the settings
    // held.
    if (colour.isValid()) background = fromStoredColour(colour.toUInt());
    supportAddress = s.value(QStringLiteral("HELP/SUPPORT")).toString();
    websiteAddress = s.value(QStringLiteral("HELP/WEBSITE")).toString();
    // The keys count from 0: RECENT0 to RECENT4 and CUSTOM0 to CUSTOM4.
    for (size_t i = 0; i < colours.recent.size(); ++i) {
        colours.recent[i] = s.value(QStringLiteral("RECENTCOLORS/RECENT%1").arg(i), clWhite).toInt();
        colours.custom[i] = s.value(QStringLiteral("RECENTCOLORS/CUSTOM%1").arg(i), clWhite).toInt();
    }
    // A missing key reads as an empty string, and an empty file name marks the entry as unused.
    for (int i = 0; i < kRecentCount; ++i) {
        recent[size_t(i)].ProjectName = s.value(QStringLiteral("RECENT/NAME%1").arg(i)).toString();
        recent[size_t(i)].ProjectFileName = s.value(QStringLiteral("RECENT/FILENAME%1").arg(i)).toString();
    }
}

void DesignerSettings::save(const QString& file) const {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("SETTINGS/DISPLAYGRID"), displayGrid ? 1 : 0);
    s.setValue(QStringLiteral("SETTINGS/SNAPTOGRID"), snapToGrid ? 1 : 0);
    s.setValue(QStringLiteral("SETTINGS/GRIDSIZEX"), gridX);
    s.setValue(QStringLiteral("SETTINGS/GRIDSIZEY"), gridY);
    s.setValue(QStringLiteral("SETTINGS/BACKGROUNDCOLOR"), toStoredColour(background));
    for (size_t i = 0; i < colours.recent.size(); ++i) {
        s.setValue(QStringLiteral("RECENTCOLORS/RECENT%1").arg(i), colours.recent[i]);
        s.setValue(QStringLiteral("RECENTCOLORS/CUSTOM%1").arg(i), colours.custom[i]);
    }
    for (int i = 0; i < kRecentCount; ++i) {
        s.setValue(QStringLiteral("RECENT/NAME%1").arg(i), recent[size_t(i)].ProjectName);
        s.setValue(QStringLiteral("RECENT/FILENAME%1").arg(i), recent[size_t(i)].ProjectFileName);
    }
}

// Opens the file on its own and writes only this key, leaving the others as they are.
void SaveDefaultFile(const QString& settingsFile, const QString& projectFile) {
    QSettings s(settingsFile, QSettings::IniFormat);
    s.setValue(QStringLiteral("START/DEFAULTFILE"), projectFile);
}

} // namespace dovetrel
