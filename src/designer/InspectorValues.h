// How the inspector shows and parses values: the boolean words, the cursor
// table, enumeration captions and the number parsers of typed rows.
#pragma once

#include "model/FieldVisitor.h"

#include <QStringList>
#include <cstdint>
#include <optional>

namespace dovetrel {

// "False", "True".
const QStringList& booleanWords();
// The cursor pick list: all 22 names, or the first eight for a web project.
QStringList cursorNames(bool web);
// The name of a cursor id; the number itself for an id the table lacks.
QString cursorName(int16_t id);
// A name the table lacks is the default cursor.
int16_t cursorId(const QString& name);
// An enumeration's member names without their lower-case scope prefix:
// "ecUpperCase" is offered as "UpperCase".
QStringList memberCaptions(const EnumNames& names);
// Decimal, or hexadecimal after a "$"; nothing for any other text.
std::optional<int64_t> parseInteger(const QString& text);
// A floating-point number in the C form or the user's own; nothing otherwise.
std::optional<double> parseReal(const QString& text);

} // namespace dovetrel
