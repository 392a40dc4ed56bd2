// Rich text format into a text document: paragraphs with their alignment,
// indents and spacing; character runs with font face, size, colour,
// highlight, bold, italic, underline and strike-out; tabs, line breaks,
// Unicode and code-page characters. Pictures, objects, style sheets and
// other destinations are skipped; tables read as tab-separated lines.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace dovetrel {

// Bytes that start a rich text document.
bool isRtf(const QByteArray& data);

// Replaces the document's content. Data that is not rich text is read as
// plain text in the Windows code page 1252 (UTF-8 after a byte order mark),
// as the platform's rich edit does with such a stream.
void readRtf(const QByteArray& data, QTextDocument& document);

} // namespace dovetrel
