// A text document as rich text format: a font table, a colour table, and
// the paragraphs with the formats that RtfReader reads back.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace dovetrel {

QByteArray writeRtf(const QTextDocument& document);

// The document's text as the platform's rich edit writes plain text: lines
// joined by CR LF in the Windows code page 1252, other characters as '?'.
QByteArray writePlainText(const QTextDocument& document);

} // namespace dovetrel
