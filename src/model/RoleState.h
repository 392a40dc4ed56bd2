// Process-wide role state, decided once at start and read everywhere.
#pragma once

#include <QString>

namespace dovetrel {

// Fixed product strings usable at compile time; none of them can change at run time.
struct ProductConstants {
    static constexpr const char* Title = "Dovetrel";
    static constexpr const char* ExecutableName = "quellmaker";
    static constexpr const char* OriginalFilename = "quellmaker";
    static constexpr const char* ProjectExtension = ".qmkprj";
    static constexpr const char* ProjectTypeDescription = "Dovetrel Projects";
    static constexpr const char* PersonalProjectsFolder = "Dovetrel Projects";
    static constexpr const char* LocalDataFolder = "Velkora/Quellmaker";
};

// Flags start false and strings start empty, so a field not yet set reads as off or empty.
struct RoleState {
    QString ProgramFolder;
    QString ExecutableName;
    bool DesignerRole = false;
    bool Preview = false;
    QString ProjectFileName;
    bool FreshProject = false;
    QString PersonalFolder;
    QString LocalDataFolder;
    QString SettingsFile;
    bool PdfUsed = false;
    QString ApplicationTitle;
};

// Returns the one instance kept in a function-local static, so every caller reads and changes the
// same fields.
RoleState& roleState();

} // namespace dovetrel
