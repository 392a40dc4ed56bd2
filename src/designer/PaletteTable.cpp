/*
 * Collects palette entries from each family, stamps the family's colour on them, and keeps the
 * entries ordered by position. paletteTable fills the shared table once, on its first call.
 * paletteEntry finds an entry by a linear search on kind. kindIcon draws one cached icon per kind
 * from that entry's colour and glyph.
 */
#include "designer/PaletteTable.h"

#include "model/KindTable.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>

namespace dovetrel {

void PaletteTable::add(QColor colour, std::initializer_list<PaletteEntry> entries) {
    for (PaletteEntry entry : entries) {
        entry.colour = colour;
        m_entries.push_back(entry);
    }
    // The list is re-sorted after each family; stable_sort keeps entries with equal positions in
    // the order they were added.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const PaletteEntry& a, const PaletteEntry& b) { return a.position < b.position; });
}

const PaletteTable& paletteTable() {
    static const PaletteTable table = [] {
        PaletteTable t;
        registerPaletteKinds(t);
        return t;
    }();
    return table;
}

const PaletteEntry* paletteEntry(TObjectType kind) {
    const std::vector<PaletteEntry>& entries = paletteTable().entries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [kind](const PaletteEntry& e) { return e.kind == kind; });
    // Points into the static table's vector, which is not changed after it is built.
    return it == entries.end() ? nullptr : &*it;
}

namespace {

QPixmap drawTile(const QColor& colour, const QString& glyph, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font;
    font.setBold(true);
    // Glyphs longer than two characters use a smaller font: at 32 px the size is 12 px instead of
    // 16.
    font.setPixelSize(glyph.size() > 2 ? size * 3 / 8 : size / 2);
    p.setFont(font);
    // The text is black on tiles whose lightness is above 150 and white on darker ones.
    p.setPen(colour.lightness() > 150 ? Qt::black : Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pixmap;
}

} // namespace

QIcon kindIcon(TObjectType kind) {
    // Icons are asked for once per tree node; the tiles are drawn once per kind.
    static std::map<TObjectType, QIcon> cache;
    if (const auto it = cache.find(kind); it != cache.end()) return it->second;
    QColor colour(Qt::lightGray);
    QString glyph;
    if (const PaletteEntry* entry = paletteEntry(kind)) {
        colour = entry->colour;
        glyph = QString::fromUtf8(entry->glyph);
    } else {
        // A kind without a palette entry shows the first two characters of its display name on the
        // grey tile.
        glyph = KindDisplayName(kind).left(2);
    }
    QIcon icon;
    // Each icon holds pixmaps in three sizes, so QIcon can pick the nearest size wherever it is
    // shown.
    for (int size : {16, 24, 32})
        icon.addPixmap(drawTile(colour, glyph, size));
    return cache.emplace(kind, icon).first->second;
}

} // namespace dovetrel
