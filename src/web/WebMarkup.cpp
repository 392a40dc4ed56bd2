/*
 * Turns stored object settings into markup. html escapes text; the css functions map colours,
 * fonts and cursor numbers to CSS; boxStyle places an object at its own bounds or, when aligned,
 * by summing its visible aligned siblings. controlAttributes gives the id and tag that tie an
 * element back to its object.
 */
#include "web/WebMarkup.h"

#include "model/Color.h"

namespace dovetrel::web {

QString html(const QString& text) {
    QString out;
    // Leaves room for a few references beyond the text's own length; the string still grows when
    // more are needed.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString cssColor(TColor color) {
    if (color == clNone) return {};
    const TColor rgb = ColorToRGBValue(color);
    // The low byte is written first, as red: an RGB value of 0x004080FF gives "#ff8040".
    return QStringLiteral("#%1%2%3")
        .arg(int(rgb & 0xFF), 2, 16, QChar(u'0'))
        .arg(int((rgb >> 8) & 0xFF), 2, 16, QChar(u'0'))
        .arg(int((rgb >> 16) & 0xFF), 2, 16, QChar(u'0'));
}

QString cssFont(const TFontData& font) {
    // The declarations go into a double-quoted style attribute: the family
    // keeps only letters, digits, spaces, hyphens and underscores, and is
    // quoted with single quotes.
    QString family;
    // For example "Times New Roman;" keeps "Times New Roman"; a name with no allowed character
    // gives font-family:'',sans-serif.
    for (const QChar c : font.Name)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') family += c;
    QString css = QStringLiteral("font-family:'%1',sans-serif;").arg(family);
    // A negative size is a character height in pixels.
    if (font.Size < 0)
        css += QStringLiteral("font-size:%1px;").arg(-font.Size);
    else if (font.Size > 0)
        css += QStringLiteral("font-size:%1pt;").arg(font.Size);
    // The style bits are 1 for bold, 2 for italic, 4 for underline and 8 for line-through; a Style
    // of 12 gives "text-decoration: underline line-through;".
    if (font.Style & 1) css += QLatin1String("font-weight:bold;");
    if (font.Style & 2) css += QLatin1String("font-style:italic;");
    if (font.Style & 12) {
        css += QLatin1String("text-decoration:");
        if (font.Style & 4) css += QLatin1String(" underline");
        if (font.Style & 8) css += QLatin1String(" line-through");
        css += u';';
    }
    // A colour of clNone adds no color declaration.
    if (const QString color = cssColor(font.Color); !color.isEmpty())
        css += QStringLiteral("color:%1;").arg(color);
    return css;
}

QString cssCursor(int16_t cursor) {
    // Any other number, zero included, gives "auto".
    switch (cursor) {
    case -22:
        return QStringLiteral("move");
    case -21:
        return QStringLiteral("pointer");
    case -20:
        return QStringLiteral("help");
    case -11:
        return QStringLiteral("wait");
    case -4:
        return QStringLiteral("text");
    case -3:
        return QStringLiteral("crosshair");
    case -2:
        return QStringLiteral("default");
    default:
        return QStringLiteral("auto");
    }
}

namespace {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Where an aligned object sits on its page, as the desktop's parent places
// it: the top and bottom ones stack along the page's edges in stream order,
// the left and right ones between those bands, and a client one fills what
// is left. Hidden objects take no room.
QString alignedPlace(const TAuObject& object) {
    int top = 0, bottom = 0, left = 0, right = 0;             // taken before this object
    int allTop = 0, allBottom = 0, allLeft = 0, allRight = 0; // taken by every aligned sibling
    // Siblings before this object in stream order add to the first four sums; every visible
    // aligned sibling adds to the totals.
    bool before = true;
    const auto& siblings = object.Parent->Objects;
    for (const auto& sibling : siblings) {
        if (sibling.get() == &object) before = false;
        // The object itself never counts, and neither does a hidden sibling.
        if (!sibling->Visible || sibling.get() == &object) continue;
        switch (sibling->Align) {
        case alTop:
            allTop += sibling->Height;
            if (before) top += sibling->Height;
            break;
        case alBottom:
            allBottom += sibling->Height;
            if (before) bottom += sibling->Height;
            break;
        case alLeft:
            allLeft += sibling->Width;
            if (before) left += sibling->Width;
            break;
        case alRight:
            allRight += sibling->Width;
            if (before) right += sibling->Width;
            break;
        default:
            break;
        }
    }
    switch (object.Align) {
    case alTop:
        // Two top siblings of heights 30 and 20 before this one give top:50px; a top sibling after
        // it counts only in allTop.
        return QStringLiteral("left:0;right:0;top:%1px;height:%2px;").arg(top).arg(object.Height);
    case alBottom:
        return QStringLiteral("left:0;right:0;bottom:%1px;height:%2px;").arg(bottom).arg(object.Height);
    // Left and right objects sit between all the top and bottom bands, whatever their order.
    case alLeft:
        return QStringLiteral("top:%1px;bottom:%2px;left:%3px;width:%4px;")
            .arg(allTop)
            .arg(allBottom)
            .arg(left)
            .arg(object.Width);
    case alRight:
        return QStringLiteral("top:%1px;bottom:%2px;right:%3px;width:%4px;")
            .arg(allTop)
            .arg(allBottom)
            .arg(right)
            .arg(object.Width);
    // A client object fills the space that every aligned sibling leaves.
    default:
        return QStringLiteral("top:%1px;bottom:%2px;left:%3px;right:%4px;")
            .arg(allTop)
            .arg(allBottom)
            .arg(allLeft)
            .arg(allRight);
    }
}

} // namespace

QString boxStyle(const TAuObject& object) {
    // Align values above alClient, and objects without a parent, use the stored Left, Top, Width
    // and Height.
    QString css = object.Align != alNone && object.Align <= alClient && object.Parent
                      ? alignedPlace(object)
                      : QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                            .arg(object.Left)
                            .arg(object.Top)
                            .arg(object.Width)
                            .arg(object.Height);
    css += QStringLiteral("cursor:%1;").arg(cssCursor(object.Cursor));
    if (!object.Visible) css += QLatin1String("display:none;");
    return css;
}

QString controlAttributes(const TAuObject& object, int tag) {
    // The tag is both the id's suffix and the data-tag, so a posted tag finds the object and its
    // "o<tag>" input.
    QString attributes = QStringLiteral(" id=\"o%1\" data-tag=\"%1\"").arg(tag);
    // The hint is escaped because it goes inside a double-quoted attribute.
    if (!object.Hint.isEmpty()) attributes += QStringLiteral(" title=\"%1\"").arg(html(object.Hint));
    return attributes;
}

} // namespace dovetrel::web
