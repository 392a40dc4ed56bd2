/*
 * Converts inspector values between text and their stored form. Cursors use a fixed table of name
 * and id pairs that is searched linearly in both directions. Enumeration captions drop the leading
 * run of lower-case letters from each member name. The integer and real parsers return nothing
 * when the text does not parse.
 */
#include "designer/InspectorValues.h"

#include <QLocale>

namespace dovetrel {

namespace {

struct CursorName {
    const char* name;
    int16_t id;
};

// The pick list's order.
constexpr CursorName kCursors[] = {{"Default", 0},    {"Arrow", -2},      {"HandPoint", -21}, {"IBeam", -4},
                                   {"Help", -20},     {"HourGlass", -11}, {"Cross", -3},      {"Size", -22},
                                   {"UpArrow", -10},  {"Drag", -12},      {"MultiDrag", -16}, {"NoDrop", -13},
                                   {"AppStart", -19}, {"No", -18},        {"HSplit", -14},    {"VSplit", -15},
                                   {"SizeNESW", -6},  {"SizeNS", -7},     {"SizeNWSE", -8},   {"SizeWE", -9},
                                   {"None", -1},      {"SQLWait", -17}};

} // namespace

const QStringList& booleanWords() {
    static const QStringList words = {QStringLiteral("False"), QStringLiteral("True")};
    return words;
}

QStringList cursorNames(bool web) {
    QStringList names;
    for (const CursorName& c : kCursors)
        names << QString::fromLatin1(c.name);
    // The web list is the first eight entries of kCursors, so the table's order decides which
    // cursors a web project offers.
    return web ? names.mid(0, 8) : names;
}

QString cursorName(int16_t id) {
    for (const CursorName& c : kCursors)
        if (c.id == id) return QString::fromLatin1(c.name);
    // An id missing from the table shows as its decimal text, for example "-30".
    return QString::number(id);
}

int16_t cursorId(const QString& name) {
    for (const CursorName& c : kCursors)
        if (name == QLatin1String(c.name)) return c.id;
    // Names are matched exactly, case included, so "arrow" does not match and gives 0.
    return 0;
}

QStringList memberCaptions(const EnumNames& names) {
    QStringList captions;
    for (const char* name : names.names) {
        const QString member = QString::fromLatin1(name);
        qsizetype start = 0;
        // Skips the leading lower-case run: "ecUpperCase" starts at index 2; a name with no
        // upper-case letter keeps its whole text instead of becoming empty.
        while (start < member.size() && member[start].isLower())
            ++start;
        captions << (start < member.size() ? member.mid(start) : member);
    }
    return captions;
}

std::optional<int64_t> parseInteger(const QString& text) {
    const QString s = text.trimmed();
    bool ok = false;
    // After trimming, a leading "$" parses the rest in base 16, so "$1F" gives 31 and " 42 " gives
    // 42.
    const qint64 value = s.startsWith(u'$') ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> parseReal(const QString& text) {
    const QString s = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(s, &ok);
    // The C locale is tried first, so "1.5" reads the same everywhere; the user's locale is tried
    // only when that fails, for example "1,5" where the comma is the decimal mark.
    if (!ok) value = QLocale().toDouble(s, &ok);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace dovetrel
