#pragma once
// Integer points and rectangles, shared by the model (formation points), the match engine
// (overlap tests) and the windows (cells, controls, drawing).
#include <algorithm>
#include <cstdint>

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and Bottom lie outside the rectangle.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(std::int32_t x, std::int32_t y) { return TPoint{x, y}; }
inline TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return TRect{left, top, right, bottom};
}
inline TRect Bounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return TRect{left, top, left + width, top + height};
}

// The common part of a and b; false (and an empty out) when they do not overlap.
inline bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
    out = TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    if (out.Left >= out.Right || out.Top >= out.Bottom) {
        out = TRect{};
        return false;
    }
    return true;
}
