// The names of the pseudo-sources that GetAuObjectValue understands, in the
// order the action editor offers them. They come from the evaluation's own
// tables, so an editor that offers these offers nothing the engine ignores.
#pragma once

#include <QStringList>

namespace dovetrel {

// "[Constant String]", "[Constant Integer]", "[Constant Float]", "[Constant Boolean]".
QStringList TypedConstantSources();
// "[Constant]" and the operator constants ("[Constant Integer + ]" ...).
QStringList OperatorSources();
// The system values read through "[Global]"; a web page knows only the
// time and a random number.
QStringList GlobalValueNames(bool web);

} // namespace dovetrel
