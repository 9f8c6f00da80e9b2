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
    // Row y from the top, Width() pixels; checked, throws outside the image.
    TColor* Row(int y);
    const TColor* Row(int y) const;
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

// How a picture is kept once it is read, for the control that draws it. A `plain` control
// draws the picture at its own size from its top-left corner, so only the top-left
// width x height of it is kept, pixel for pixel, and no more of it is decoded to pixels. A
// `stretched` one scales it over itself: a picture larger than width x height in a
// direction is brought down to it in that direction as it is read. `exact` brings it to
// width x height either way (the match's pitch, whatever the picture, is the ground of the
// game's coordinates). A kept pixel stands for several of the picture's as their mean or,
// with `sample`, as one of them, so that a BMP's colour key stays exact (a JPEG has none:
// it is drawn opaque and always averaged); a picture brought up repeats its pixels. A
// width or height of 0 leaves that direction as it is.
enum class TPictureDraw { plain, stretched, exact };
struct TPictureBound {
    int width = 0, height = 0;
    TPictureDraw draw = TPictureDraw::stretched;
    bool sample = false;
};

// What a picture file held beside the pixels kept of it.
struct TPictureFacts {
    bool jpeg = false;
    int width = 0, height = 0;  // the picture's own size
    TColor bottomleft = 0;      // a BMP's bottom-left pixel, its colour key, kept or not
};

// A picture that cannot be read is refused with an EGameError that says first what is
// wrong with it ("圧縮された BMP 画像のため読めません（圧縮方式 RLE8）"); the readers of a
// file put its name before that ("data/a.bmp は圧縮された…").

// Byte length of the complete BMP image at the start of `data`, found from its headers
// alone (file header, info header, palette, pixel rows). Throws EGameError when the headers
// are not a supported uncompressed BMP (signature, header size, planes, bit depth,
// compression, sane dimensions) or when `data` holds fewer bytes than the image needs.
std::size_t BmpImageLength(std::string_view data);
// Decodes an uncompressed BMP (1, 4, 8, 16, 24, 32 bits; core or info headers; bit-field
// masks; bottom-up or top-down) within `bound`. Throws EGameError on anything else.
Bitmap ReadBmp(std::string_view data, const TPictureBound& bound = {}, TPictureFacts* facts = nullptr);
// A BMP file that a player names (an emblem, the emblem sheet): only a regular file of at
// most 16 MB is read (ReadPlainFile), and the picture is kept within `bound`. `corner`,
// when given, receives the picture's top-left corner->Width() x corner->Height() pixels as
// they are; where the picture ends it keeps its own. Throws EGameError naming the file.
Bitmap ReadBmpFile(const std::string& path, const TPictureBound& bound = {}, Bitmap* corner = nullptr);
// A complete 24-bit bottom-up BMP file image.
std::string WriteBmp24(const Bitmap& bmp);

// Decodes a whole JPEG file image (baseline or progressive) with libjpeg-turbo, within
// `bound`; a large picture is decoded at a fraction of its size to begin with.
Bitmap DecodeJpeg(std::string_view data, const TPictureBound& bound = {}, TPictureFacts* facts = nullptr);
// Encodes as baseline JPEG (the build's picture generator and the tests use it).
std::string EncodeJpeg(const Bitmap& bmp, int quality = 90);
// Encodes as progressive JPEG (for the tests of the decoder).
std::string EncodeJpegProgressive(const Bitmap& bmp, int quality = 90);
// Reads a picture file (JPEG or BMP by content, read once through ReadWholeFile) and
// decodes it within `bound`; `facts`, when given, tells what the file held.
Bitmap LoadPicture(const std::string& path, const TPictureBound& bound = {}, TPictureFacts* facts = nullptr);
