/*
 * Converts between bytes and text in the code pages that rich text names. Code page 1252 uses a
 * built-in table for bytes 0x80 to 0x9F, and every other byte maps to the character of the same
 * number. Other code pages are looked up by name as Qt converters. decode falls back to the 1252
 * table whenever Qt has no converter for that name.
 */
#include "objects/inputs/RtfCodePage.h"

#include <QStringDecoder>
#include <array>

namespace dovetrel::rtf {

namespace {

// Bytes 0x80-0x9F of code page 1252; 0 where the code page has no character
// (those bytes read as the control character of the same number).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Maps a code page number to a name that QStringDecoder understands. Numbers not listed become
// "windows-" plus the number, so 1251 gives "windows-1251".
QByteArray converterName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

} // namespace

QChar fromCp1252(uint8_t b) {
    // Only the range 0x80 to 0x9F differs from Latin-1. Byte 0x80 yields the table's first entry,
    // while 0x81, whose entry is 0, falls through to U+0081.
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return QChar(kCp1252High[b - 0x80]);
    return QChar(char16_t(b));
}

int toCp1252(QChar c) {
    const char16_t u = c.unicode();
    // Characters below 0x80 and from 0xA0 to 0xFF are their own byte. Characters from U+0080 to
    // U+009F are found only if the table holds them.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // The entry's index plus 0x80 is the byte. Zero entries never match, because a character of
    // value 0 already returned above.
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == u) return int(0x80 + i);
    return -1;
}

int codePageOfCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // 0 tells callers to use the document's own code page.
        return 0;
    }
}

QString decode(const QByteArray& bytes, int codePage) {
    // Code page 1252 skips the Qt converter and always goes through the table.
    if (codePage != 1252) {
        QStringDecoder decoder(converterName(codePage).constData());
        // An invalid decoder, meaning Qt has no converter of that name, falls through to the 1252
        // table.
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    QString text;
    text.reserve(bytes.size());
    // Each byte becomes exactly one character.
    for (char b : bytes)
        text += fromCp1252(uint8_t(b));
    return text;
}

} // namespace dovetrel::rtf
