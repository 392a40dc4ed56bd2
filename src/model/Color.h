// Stored colour values: 0x00BBGGRR, system colours 0x80000000 plus the
// system colour index, no colour 0x1FFFFFFF.
#pragma once

#include <cstdint>

namespace dovetrel {

using TColor = int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor systemColor(int index) {
    return TColor(0x80000000u | uint32_t(index));
}
inline constexpr TColor clScrollBar = systemColor(0);
inline constexpr TColor clBackground = systemColor(1);
inline constexpr TColor clWindow = systemColor(5);
inline constexpr TColor clWindowFrame = systemColor(6);
inline constexpr TColor clWindowText = systemColor(8);
inline constexpr TColor clHighlight = systemColor(13);
inline constexpr TColor clHighlightText = systemColor(14);
inline constexpr TColor clBtnFace = systemColor(15);
inline constexpr TColor clBtnShadow = systemColor(16);
inline constexpr TColor clGrayText = systemColor(17);
inline constexpr TColor clBtnText = systemColor(18);
inline constexpr TColor clBtnHighlight = systemColor(20);
inline constexpr TColor clInfoBk = systemColor(24);

inline constexpr bool isSystemColor(TColor c) {
    return c < 0;
}

} // namespace dovetrel

namespace dovetrel {

// A system colour (negative value) becomes its 0x00BBGGRR value from the
// system colour table; no colour becomes black; others stay as they are.
TColor ColorToRGBValue(TColor color);

} // namespace dovetrel
