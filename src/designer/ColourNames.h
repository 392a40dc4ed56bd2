// The colour list of the inspector and the colour dialog: the standard, the
// extended and the system colours and "None", each with a readable name.
#pragma once

#include "model/Color.h"

#include <QString>
#include <span>

namespace dovetrel {

struct ColourName {
    const char* name;
    TColor value;
};

std::span<const ColourName> colourNames();
// The name of a listed colour; "Custom" for any other value.
QString colourName(TColor value);

} // namespace dovetrel
