#pragma once

#include "platform/grid/GridTypes.h"

namespace platform::grid {

// The one place twips and pixels meet.
inline int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// Sizes a grid starts with.
inline constexpr int StandardColWidthTwips = 960;
inline constexpr int StandardRowHeightTwips = 300;

} // namespace platform::grid
