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

// Byte length of the complete BMP image at the start of `data`, found from its headers
// alone (file header, info header, palette, pixel rows). Throws EGameError when the headers
// are not a supported uncompressed BMP (signature, header size, planes, bit depth,
// compression, sane dimensions) or when `data` holds fewer bytes than the image needs.
std::size_t BmpImageLength(std::string_view data);
// Decodes an uncompressed BMP (1, 4, 8, 16, 24, 32 bits; core or info headers; bit-field
// masks; bottom-up or top-down). Throws EGameError on anything else.
Bitmap ReadBmp(std::string_view data);
// A BMP file that a player names (an emblem, the emblem sheet): only a regular file of at
// most `maxbytes` is read (ReadPlainFile). Throws EGameError naming the file.
Bitmap ReadBmpFile(const std::string& path, std::uintmax_t maxbytes = 16u << 20);
// A complete 24-bit bottom-up BMP file image.
std::string WriteBmp24(const Bitmap& bmp);

// Decodes a whole JPEG file image (baseline or progressive) with libjpeg-turbo.
Bitmap DecodeJpeg(std::string_view data);
// Encodes as baseline JPEG (the build's picture generator and the tests use it).
std::string EncodeJpeg(const Bitmap& bmp, int quality = 90);
// Encodes as progressive JPEG (for the tests of the decoder).
std::string EncodeJpegProgressive(const Bitmap& bmp, int quality = 90);
// Reads a picture file (JPEG or BMP by content, read once through ReadWholeFile) and
// decodes it; `jpeg`, when given, tells which it was.
Bitmap LoadPicture(const std::string& path, bool* jpeg = nullptr);
