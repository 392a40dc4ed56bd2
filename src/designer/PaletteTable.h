// The object palette of the designer: one button per kind that the user can
// add from it. Each kind family registers its own entries from its folder;
// the families are listed once, in designer/PaletteKinds.cpp. The table is
// built on first use and read-only afterwards.
#pragma once

#include "model/ObjectType.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <initializer_list>
#include <vector>

namespace dovetrel {

class MessageSink;
struct TAuObject;

// What a kind's after-add step may use: the designer's boxes and its grid.
struct PaletteAddContext {
    MessageSink& messages;
    int gridX;
    int gridY;
    bool snap;
};

// Runs once an object of the kind has been added from the palette, before
// its controls are made (a report offers its bands).
using AfterAdd = void (*)(TAuObject& added, const PaletteAddContext& context);

struct PaletteEntry {
    TObjectType kind;
    int position;       // place on the palette, from 1
    const char* hint;   // the button's hint text
    bool desktopOnly;   // hidden while a web project is open
    const char* glyph;  // the short text its icon shows
    QColor colour = {}; // the family's colour, set by PaletteTable::add
    AfterAdd afterAdd = nullptr;
};

class PaletteTable {
  public:
    // A family's entries, drawn in the family's colour.
    void add(QColor colour, std::initializer_list<PaletteEntry> entries);
    // Every entry in palette order.
    const std::vector<PaletteEntry>& entries() const { return m_entries; }

  private:
    std::vector<PaletteEntry> m_entries;
};

// Fills the table with every family's entries; defined in PaletteKinds.cpp.
void registerPaletteKinds(PaletteTable& table);

const PaletteTable& paletteTable();
// The entry of the kind, or nullptr when the palette has no button for it.
const PaletteEntry* paletteEntry(TObjectType kind);
// The palette's, the tree's and the menu's picture of a kind: a tile in the
// family's colour with the kind's glyph; kinds without a palette entry get a
// grey tile with their display name's first letters.
QIcon kindIcon(TObjectType kind);

} // namespace dovetrel
