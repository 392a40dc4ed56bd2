// How the text and button kinds place a text and a picture inside themselves.
// The picture, fade and shape kinds all store these as one byte each.
#pragma once

#include "model/FieldVisitor.h"

namespace dovetrel {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
// Picture and caption arrangement of the image button and the fade button.
enum TImageLayout : uint8_t { ilLeft, ilTop, ilRight, ilBottom, ilCenter, ilCenterStretch };

extern const EnumNames kTextAlignmentNames;
extern const EnumNames kTextLayoutNames;
extern const EnumNames kImageLayoutNames;

} // namespace dovetrel
