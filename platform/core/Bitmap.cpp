#include "platform/core/Bitmap.h"

#include "platform/core/Error.h"

Bitmap::Bitmap(int width, int height, TColor fill) {
    if (width < 0 || height < 0) throw EGameError("invalid bitmap size");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EGameError("bitmap pixel outside the image");
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EGameError("bitmap pixel outside the image");
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void Bitmap::Fill(TColor c) { std::fill(pixels_.begin(), pixels_.end(), c); }
