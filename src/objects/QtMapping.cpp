/*
 * Converts stored values to and from their Qt forms: colours with red in the low byte, fonts whose
 * size sign picks pixels or points, numeric cursor codes, picture bytes and menu shortcuts. Each
 * function stands alone and keeps no state. Input it does not know falls back to the arrow cursor,
 * a null image or an empty key sequence.
 */
#include "objects/QtMapping.h"

#include <QBuffer>
#include <QImageReader>

namespace dovetrel {

QColor toQColor(TColor color) {
    // The colour goes through ColorToRGBValue first, and its bytes are then read as red low, green
    // next, blue third; 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    const TColor rgb = ColorToRGBValue(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Alpha is dropped, so the top byte of the result is always zero.
TColor fromQColor(const QColor& color) {
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QFont toQFont(const TFontData& font) {
    // A size of 0 sets neither pixel nor point size, so Qt's default size stays.
    QFont f(font.Name);
    // A negative size is a character height in pixels.
    if (font.Size < 0)
        f.setPixelSize(-font.Size);
    else if (font.Size > 0)
        f.setPointSize(font.Size);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out; higher bits are ignored.
    f.setBold(font.Style & 1);
    f.setItalic(font.Style & 2);
    f.setUnderline(font.Style & 4);
    f.setStrikeOut(font.Style & 8);
    return f;
}

TFontData fromQFont(const QFont& f, TFontData font) {
    font.Name = f.family();
    // Qt reports a point size of -1 for a font set in pixels, so the pixel size is stored negated;
    // when neither is positive the passed font's Size stays.
    if (f.pointSize() > 0)
        font.Size = f.pointSize();
    else if (f.pixelSize() > 0)
        font.Size = -f.pixelSize();
    // Style is rebuilt from the four bits alone, so any other bits of the old Style are cleared.
    font.Style = uint8_t((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
                         (f.strikeOut() ? 8 : 0));
    return font;
}

// Several codes share a shape (-11 and -17, -13 and -18), and any code not listed, 0 and positive
// ones included, gives the arrow.
Qt::CursorShape toCursorShape(int16_t cursor) {
    switch (cursor) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -13:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -16:
        return Qt::DragCopyCursor;
    case -17:
        return Qt::WaitCursor;
    case -18:
        return Qt::ForbiddenCursor;
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QImage decodePicture(const TPicture& picture) {
    // An empty picture gives a null image without touching a reader.
    if (picture.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(picture.Data);
    buffer.open(QIODevice::ReadOnly);
    // The class name does not pick the decoder: a WIC image holds whatever
    // file it was decoded from, and Qt's plugins recognise their formats.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Anything but a multi-image icon is read once, from the reader's first image; a failed decode
    // returns a null image.
    if (reader.format() != "ico" || reader.imageCount() < 2) return reader.read();
    // An icon file holds several sizes; the largest one is drawn.
    QImage largest;
    // The loop ends at the first index the reader will not jump to.
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        // Areas are compared in 64 bits so large sizes cannot overflow; only a strictly larger
        // image replaces the kept one, and a null image counts as area 0.
        if (qint64(image.width()) * image.height() > qint64(largest.width()) * largest.height())
            largest = image;
    }
    return largest;
}

QKeySequence toKeySequence(int16_t shortcut) {
    // The low byte is the key; the high byte carries the modifier bits tested below.
    const int vk = shortcut & 0xFF;
    if (vk == 0) return {};
    int key = 0;
    // Qt's codes for digits and capital letters equal their ASCII values, so these pass straight
    // through; 0x70 to 0x87 map in order to F1 to F24, so 0x75 gives F6.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = vk;
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else {
        switch (vk) {
        case 0x08:
            key = Qt::Key_Backspace;
            break;
        case 0x09:
            key = Qt::Key_Tab;
            break;
        case 0x0D:
            key = Qt::Key_Return;
            break;
        case 0x1B:
            key = Qt::Key_Escape;
            break;
        case 0x20:
            key = Qt::Key_Space;
            break;
        case 0x21:
            key = Qt::Key_PageUp;
            break;
        case 0x22:
            key = Qt::Key_PageDown;
            break;
        case 0x23:
            key = Qt::Key_End;
            break;
        case 0x24:
            key = Qt::Key_Home;
            break;
        case 0x25:
            key = Qt::Key_Left;
            break;
        case 0x26:
            key = Qt::Key_Up;
            break;
        case 0x27:
            key = Qt::Key_Right;
            break;
        case 0x28:
            key = Qt::Key_Down;
            break;
        case 0x2D:
            key = Qt::Key_Insert;
            break;
        case 0x2E:
            key = Qt::Key_Delete;
            break;
        // An unlisted key gives an empty sequence, even with modifiers set.
        default:
            return {};
        }
    }
    // Read unsigned so the Alt bit 0x8000, the sign bit of int16_t, tests the same; Ctrl+S,
    // 0x4053, gives Key_S with CTRL.
    const uint16_t mods = uint16_t(shortcut);
    int combined = key;
    if (mods & 0x2000) combined |= Qt::SHIFT;
    if (mods & 0x4000) combined |= Qt::CTRL;
    if (mods & 0x8000) combined |= Qt::ALT;
    return QKeySequence(combined);
}

} // namespace dovetrel
