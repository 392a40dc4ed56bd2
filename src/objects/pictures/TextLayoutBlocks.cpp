/*
 * The stored names of the three layout enumerations, each listed in enumerator order so that an
 * index matches its value.
 */
#include "objects/pictures/TextLayoutBlocks.h"

namespace dovetrel {

const EnumNames kTextAlignmentNames{{"taLeftJustify", "taRightJustify", "taCenter"}};
const EnumNames kTextLayoutNames{{"tlTop", "tlCenter", "tlBottom"}};
const EnumNames kImageLayoutNames{{"ilLeft", "ilTop", "ilRight", "ilBottom", "ilCenter", "ilCenterStretch"}};

} // namespace dovetrel
