#pragma once
// RGB pixel image with the BMP reader and writer, and whole-file JPEG decoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TObject.h"

// 0xRRGGBB
using TColor = std::uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
    return (static_cast<TColor>(r & 255) << 16) | (static_cast<TColor>(g & 255) << 8) | static_cast<TColor>(b & 255);
}

class Bitmap : public TObject {
public:
    Bitmap() = default;
    Bitmap(int width, int height, TColor fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // (x, y) from the top-left corner; checked, throws EGameError outside the image.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);
    void Fill(TColor c);
    const std::vector<TColor>& Pixels() const { return pixels_; }
    bool operator==(const Bitmap& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<TColor> pixels_;  // row-major from the top
};

// The largest picture read, in pixels and along a side. Photos of ordinary cameras and
// phones, 12 to 50 megapixels (a larger one no longer fits the 16 MB a picture file may
// hold), are all taken: a picture is brought to the size it is drawn at while it is read,
// row by row, so only the time of reading grows with it. Beyond 8192 x 8192 lies no photo
// a picture file can hold, only a crafted or broken header (a flat picture of a few KB may
// claim a billion pixels), which is refused like any damaged picture.
inline constexpr long long kMaxPicturePixels = 8192ll * 8192;
inline constexpr long long kMaxPictureSide = 32768;

// The most of a picture that is kept once it is read: one larger than this in a direction
// is brought down to it in that direction as it is read, each kept pixel the mean of the
// pixels it stands for or, with `sample`, one of them, so that a BMP's colour key stays
// exact (a JPEG has none: it is drawn opaque and always averaged). 0 leaves that direction
// as it is.
struct TPictureBound {
    int width = 0, height = 0;
    bool sample = false;
};

// Byte length of the complete BMP image at the start of `data`, found from its headers
// alone (file header, info header, palette, pixel rows). Throws EGameError when the headers
// are not a supported uncompressed BMP (signature, header size, planes, bit depth,
// compression, sane dimensions) or when `data` holds fewer bytes than the image needs.
std::size_t BmpImageLength(std::string_view data);
// Decodes an uncompressed BMP (1, 4, 8, 16, 24, 32 bits; core or info headers; bit-field
// masks; bottom-up or top-down) within `bound`. Throws EGameError on anything else.
Bitmap ReadBmp(std::string_view data, const TPictureBound& bound = {});
// A BMP file that a player names (an emblem, the emblem sheet): only a regular file of at
// most 16 MB is read (ReadPlainFile), and the picture is kept within `bound`. `corner`,
// when given, receives the picture's top-left corner->Width() x corner->Height() pixels as
// they are; where the picture ends it keeps its own. Throws EGameError naming the file.
Bitmap ReadBmpFile(const std::string& path, const TPictureBound& bound = {}, Bitmap* corner = nullptr);
// A complete 24-bit bottom-up BMP file image.
std::string WriteBmp24(const Bitmap& bmp);

// Decodes a whole JPEG file image (baseline or progressive) with libjpeg-turbo, within
// `bound`; a large picture is decoded at a fraction of its size to begin with.
Bitmap DecodeJpeg(std::string_view data, const TPictureBound& bound = {});
// Encodes as baseline JPEG (the build's picture generator and the tests use it).
std::string EncodeJpeg(const Bitmap& bmp, int quality = 90);
// Encodes as progressive JPEG (for the tests of the decoder).
std::string EncodeJpegProgressive(const Bitmap& bmp, int quality = 90);
// Reads a picture file (JPEG or BMP by content, read once through ReadWholeFile) and
// decodes it within `bound`; `jpeg`, when given, tells which it was.
Bitmap LoadPicture(const std::string& path, bool* jpeg = nullptr, const TPictureBound& bound = {});
