#pragma once
// Pictures for the tests of the picture readers and of the windows that show them: four
// quadrants of their own colour, and files whose header claims another size than their
// data have (the header is judged before the data).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Bitmap.h"

namespace pictures {

inline constexpr TColor quadrantcolours[4] = {RGBColor(220, 30, 30), RGBColor(30, 200, 40), RGBColor(20, 40, 210),
                                              RGBColor(240, 240, 240)};

// Top-left, top-right, bottom-left, bottom-right.
inline Bitmap quadrants(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, quadrantcolours[(y >= h / 2) * 2 + (x >= w / 2)]);
    return b;
}

// The quadrants with a fine grain, so that no two places of a quadrant look alike.
inline Bitmap textured(int w, int h) {
    Bitmap b = quadrants(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = (x / 4 + 3 * (y / 4)) % 7 - 3;  // -3 .. 3
            const TColor c = b.Pixel(x, y);
            const auto ch = [&](int shift) { return static_cast<int>((c >> shift) & 255) + 3 * d; };
            b.SetPixel(x, y, RGBColor(ch(16), ch(8), ch(0)));
        }
    return b;
}

// A JPEG file whose frame header claims w x h.
inline std::string jpegclaiming(std::string jpg, int w, int h) {
    for (std::size_t i = 2; i + 9 < jpg.size();) {
        const unsigned char marker = static_cast<unsigned char>(jpg[i + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpg[i + 5] = static_cast<char>(h >> 8);
            jpg[i + 6] = static_cast<char>(h & 255);
            jpg[i + 7] = static_cast<char>(w >> 8);
            jpg[i + 8] = static_cast<char>(w & 255);
            return jpg;
        }
        i += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpg[i + 2])) << 8) +
             static_cast<unsigned char>(jpg[i + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return jpg;
}

// A BMP file (info header) whose header claims w x h.
inline std::string bmpclaiming(std::string bmp, int w, int h) {
    for (int k = 0; k < 4; ++k) {
        bmp[18 + k] = static_cast<char>((static_cast<unsigned>(w) >> (8 * k)) & 255);
        bmp[22 + k] = static_cast<char>((static_cast<unsigned>(h) >> (8 * k)) & 255);
    }
    return bmp;
}

}  // namespace pictures
