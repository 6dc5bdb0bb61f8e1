#pragma once

#include "platform/grid/GridTypes.h"

#include <QColor>

namespace platform::grid {

// System colour numbers (0x80000000 | index) that callers compare against.
inline constexpr OleColor SysColor(int index) { return 0x80000000u | static_cast<OleColor>(index); }
inline constexpr OleColor ColorWindow = SysColor(5);
inline constexpr OleColor ColorWindowText = SysColor(8);
inline constexpr OleColor ColorButtonFace = SysColor(15);
inline constexpr OleColor ColorHighlight = SysColor(13);
inline constexpr OleColor ColorHighlightText = SysColor(14);
inline constexpr OleColor ColorAppWorkspace = SysColor(12);
inline constexpr OleColor ColorInfoBackground = SysColor(24);
inline constexpr OleColor ColorInfoText = SysColor(23);

inline constexpr bool IsSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }

// 0x00BBGGRR from red, green, blue.
inline constexpr OleColor Rgb(int r, int g, int b) {
    return static_cast<OleColor>(r & 0xFF) | (static_cast<OleColor>(g & 0xFF) << 8)
           | (static_cast<OleColor>(b & 0xFF) << 16);
}

// The colour to draw with: system colours come from the application palette.
QColor ToQColor(OleColor color);

// The colour number of an RGB colour (alpha dropped).
OleColor FromQColor(const QColor& color);

} // namespace platform::grid
