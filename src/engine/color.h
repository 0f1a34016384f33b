#pragma once

#include <cstdint>

namespace velmora::engine {

// A colour value as stored in settings: 0x00BBGGRR for an RGB colour (red in the low byte), or
// 0x80000000 + index for a colour of the desktop scheme, resolved only when drawn.
using TColor = std::uint32_t;

inline constexpr TColor SystemColorFlag = 0x80000000u;

constexpr bool IsSystemColor(TColor c) {
    return (c & SystemColorFlag) != 0;
}
constexpr int SystemColorIndex(TColor c) {
    return static_cast<int>(c & 0xFFu);
}
constexpr TColor RgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

// Desktop-scheme colours (index = the classic scheme's colour number).
inline constexpr TColor clScrollBar = 0x80000000u;
inline constexpr TColor clBackground = 0x80000001u;
inline constexpr TColor clActiveCaption = 0x80000002u;
inline constexpr TColor clInactiveCaption = 0x80000003u;
inline constexpr TColor clMenu = 0x80000004u;
inline constexpr TColor clWindow = 0x80000005u;
inline constexpr TColor clWindowFrame = 0x80000006u;
inline constexpr TColor clMenuText = 0x80000007u;
inline constexpr TColor clWindowText = 0x80000008u;
inline constexpr TColor clCaptionText = 0x80000009u;
inline constexpr TColor clActiveBorder = 0x8000000Au;
inline constexpr TColor clInactiveBorder = 0x8000000Bu;
inline constexpr TColor clAppWorkSpace = 0x8000000Cu;
inline constexpr TColor clHighlight = 0x8000000Du;
inline constexpr TColor clHighlightText = 0x8000000Eu;
inline constexpr TColor clBtnFace = 0x8000000Fu;
inline constexpr TColor clBtnShadow = 0x80000010u;
inline constexpr TColor clGrayText = 0x80000011u;
inline constexpr TColor clBtnText = 0x80000012u;
inline constexpr TColor clInactiveCaptionText = 0x80000013u;
inline constexpr TColor clBtnHighlight = 0x80000014u;
inline constexpr TColor cl3DDkShadow = 0x80000015u;
inline constexpr TColor cl3DLight = 0x80000016u;
inline constexpr TColor clInfoText = 0x80000017u;
inline constexpr TColor clInfoBk = 0x80000018u;

// Plain RGB colours.
inline constexpr TColor clBlack = 0x00000000u;
inline constexpr TColor clWhite = 0x00FFFFFFu;
inline constexpr TColor clRed = 0x000000FFu;
inline constexpr TColor clLime = 0x0000FF00u;
inline constexpr TColor clBlue = 0x00FF0000u;

} // namespace velmora::engine
