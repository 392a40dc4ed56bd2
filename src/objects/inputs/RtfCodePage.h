// The 8-bit code pages that rich text names: Windows 1252 built in, the
// others through Qt's converters.
#pragma once

#include <QByteArray>
#include <QString>

namespace dovetrel::rtf {

// The character of byte `b` in code page 1252.
QChar fromCp1252(uint8_t b);
// The byte of `c` in code page 1252; -1 when it has none.
int toCp1252(QChar c);

// The code page of a font's character set (\fcharset); 0 for the document's own.
int codePageOfCharset(int charset);

// Decodes bytes of a code page; unknown code pages read as code page 1252.
QString decode(const QByteArray& bytes, int codePage);

} // namespace dovetrel::rtf
