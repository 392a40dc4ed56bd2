// Writing page markup: every text that goes into HTML goes through html(),
// and the styles a web control takes from its object (bounds, cursor,
// visibility, fonts, colours).
#pragma once

#include "model/Records.h"

#include <QString>

namespace dovetrel::web {

// The text with &, <, >, " and ' written as character references: safe as
// element content and as a quoted attribute value.
QString html(const QString& text);
// "#rrggbb" of a stored colour; empty for clNone.
QString cssColor(TColor color);
// The font declarations of a web font ("font-family:...;font-size:...;"),
// safe inside a double-quoted attribute.
QString cssFont(const TFontData& font);
// The CSS cursor of a stored cursor number.
QString cssCursor(int16_t cursor);
// Placement and the common settings of a top-level object: its bounds (an
// aligned object along the page's edges or filling it, as its Align says),
// cursor and visibility.
QString boxStyle(const TAuObject& object);
// The attributes every control element carries: its id, the tag that the
// script posts back, a disabled flag and the hint as a title.
QString controlAttributes(const TAuObject& object, int tag);

} // namespace dovetrel::web
