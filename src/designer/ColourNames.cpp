/*
 * Holds one fixed table that pairs readable colour names with colour values: sixteen basic
 * colours, four extra ones, the system colours from systemColor() and "None" (clNone).
 * colourNames() exposes the whole table in its fixed order for building colour lists. colourName()
 * maps a value back to its name by searching the same table. Both functions read the same constant
 * array and keep no other state, so they can be called in any order.
 */
#include "designer/ColourNames.h"

namespace dovetrel {

namespace {

// The literal values keep red in the low byte and blue in the high byte: "Red" is 0x0000FF and
// "Blue" is 0xFF0000, so "Navy" (0x800000) is half-strength blue. The entry order is the order
// colourNames() hands out. It also decides which name colourName() returns when two entries hold
// the same value.
constexpr ColourName kColours[] = {{"Black", 0x000000},
                                   {"Maroon", 0x000080},
                                   {"Green", 0x008000},
                                   {"Olive", 0x008080},
                                   {"Navy", 0x800000},
                                   {"Purple", 0x800080},
                                   {"Teal", 0x808000},
                                   {"Gray", 0x808080},
                                   {"Silver", 0xC0C0C0},
                                   {"Red", 0x0000FF},
                                   {"Lime", 0x00FF00},
                                   {"Yellow", 0x00FFFF},
                                   {"Blue", 0xFF0000},
                                   {"Fuchsia", 0xFF00FF},
                                   {"Aqua", 0xFFFF00},
                                   {"White", 0xFFFFFF},
                                   {"Money Green", 0xC0DCC0},
                                   {"Sky Blue", 0xF0CAA6},
                                   {"Cream", 0xF0FBFF},
                                   {"Medium Gray", 0xA4A0A0},
                                   {"Scroll Bar", systemColor(0)},
                                   {"Background", systemColor(1)},
                                   {"Active Caption", systemColor(2)},
                                   {"Inactive Caption", systemColor(3)},
                                   {"Menu", systemColor(4)},
                                   {"Window", systemColor(5)},
                                   {"Window Frame", systemColor(6)},
                                   {"Menu Text", systemColor(7)},
                                   {"Window Text", systemColor(8)},
                                   {"Caption Text", systemColor(9)},
                                   {"Active Border", systemColor(10)},
                                   {"Inactive Border", systemColor(11)},
                                   {"Application Workspace", systemColor(12)},
                                   {"Highlight", systemColor(13)},
                                   {"Highlight Text", systemColor(14)},
                                   {"Button Face", systemColor(15)},
                                   {"Button Shadow", systemColor(16)},
                                   {"Gray Text", systemColor(17)},
                                   {"Button Text", systemColor(18)},
                                   {"Inactive Caption Text", systemColor(19)},
                                   {"Button Highlight", systemColor(20)},
                                   {"3D Dark Shadow", systemColor(21)},
                                   {"3D Light", systemColor(22)},
                                   {"Info Text", systemColor(23)},
                                   {"Info Background", systemColor(24)},
                                   {"Hot Light", systemColor(26)},
                                   {"Gradient Active Caption", systemColor(27)},
                                   {"Gradient Inactive Caption", systemColor(28)},
                                   {"Menu Highlight", systemColor(29)},
                                   {"Menu Bar", systemColor(30)},
                                   {"None", clNone}};

} // namespace

// Returns a view over the static array itself. Nothing is copied, and the view stays valid for the
// whole run of the program.
std::span<const ColourName> colourNames() {
    return kColours;
}

QString colourName(TColor value) {
    // A linear scan in table order. The first entry whose value equals the argument wins. Every
    // name is plain ASCII text, so reading it as Latin-1 gives the same characters.
    for (const ColourName& c : kColours)
        if (c.value == value) return QString::fromLatin1(c.name);
    // Reached for every value that matches no entry, including any custom RGB value the user has
    // picked.
    return QStringLiteral("Custom");
}

} // namespace dovetrel
