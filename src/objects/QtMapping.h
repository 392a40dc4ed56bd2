// Stored values as Qt sees them: colours, fonts, cursors, pictures, shortcuts.
#pragma once

#include "model/Records.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QKeySequence>

namespace dovetrel {

QColor toQColor(TColor color);
inline QRgb toQRgb(TColor color) {
    return toQColor(color).rgb();
}
// The colour as stored: red in the low byte, then green and blue.
TColor fromQColor(const QColor& color);
QFont toQFont(const TFontData& font);
// A font picked in Qt over the stored one: colour and character set are not
// Qt's to choose, so they stay as they were.
TFontData fromQFont(const QFont& f, TFontData font);
Qt::CursorShape toCursorShape(int16_t cursor);
// The image of a picture: the first frame of an animation, the largest image
// of an icon; a null image when it is empty or Qt cannot decode it (a
// metafile, say; the stored bytes stay as they are either way). Animated
// pictures are drawn through PictureGraphic.
QImage decodePicture(const TPicture& picture);
// A stored menu shortcut: virtual-key code in the low byte plus Shift 0x2000,
// Ctrl 0x4000 and Alt 0x8000.
QKeySequence toKeySequence(int16_t shortcut);

} // namespace dovetrel
