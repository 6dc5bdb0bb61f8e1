#pragma once

// Positions and sizes are stored in twips (1/1440 inch) and shown in pixels,
// at 15 twips a pixel (96 dots per inch). The one place that converts them.
namespace core {

inline constexpr int kTwipsPerPixel = 15;

inline constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Rounded to the nearest pixel.
inline constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

} // namespace core
