/*
 * Holds an in-memory bitmap of TColor pixels, and reads and writes Windows BMP data. parseBmp
 * checks the headers and works out offsets and sizes into a BmpInfo, refusing unsupported or
 * inconsistent data with an EGameError message. BmpRows decodes single rows from that layout, and
 * readBmp feeds only the rows a TPictureFit wants into it, optionally copying the top-left corner
 * and reporting picture facts. WriteBmp24 emits an uncompressed, bottom-up, 24-bit file with a
 * 40-byte info header.
 */
#include "platform/core/Bitmap.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/PictureFit.h"

Bitmap::Bitmap(int width, int height, TColor fill) {
    // Zero width or height is allowed and gives an empty pixel vector; only negative sizes throw.
    if (width < 0 || height < 0) throw EProgramError("invalid bitmap size");
    width_ = width;
    height_ = height;
    // Pixels are stored row-major, top row first; the size_t product keeps large sizes from
    // overflowing int.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EProgramError("bitmap pixel outside the image");
    // Pixel (x, y) sits at y * width + x, after the same bounds check that SetPixel uses.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EProgramError("bitmap pixel outside the image");
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

TColor* Bitmap::Row(int y) {
    if (y < 0 || y >= height_) throw EProgramError("bitmap row outside the image");
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

// Shares the bounds check of the non-const Row; the cast only drops const on this, and the result
// is returned as const.
const TColor* Bitmap::Row(int y) const { return const_cast<Bitmap*>(this)->Row(y); }

void Bitmap::Fill(TColor c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// ---------------------------------------------------------------- BMP

namespace {

// Layout of one BMP as parseBmp works it out; every offset counts from the first byte of the data.
struct BmpInfo {
    std::size_t headerSize = 0;  // info header size h
    // True for the 12-byte header form, which has 16-bit sizes, no compression field and 3-byte
    // palette entries.
    bool core = false;
    std::int64_t width = 0, height = 0;  // height < 0: top-down
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    // paletteEntry holds blue, green, red and, outside the 12-byte form, a spare fourth byte.
    std::size_t paletteOffset = 0, paletteCount = 0, paletteEntry = 4;
    // rowSize is one stored row padded to a multiple of 4 bytes; pixelBytes is the image size
    // field when set, otherwise rowSize * rows.
    std::size_t pixelOffset = 0, rowSize = 0, pixelBytes = 0;
    std::size_t length = 0;  // whole image
};

// The uncompressed and bit-field values of the BMP compression field.
constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;

[[noreturn]] void refuse(const std::string& why) { throw EGameError(why); }

std::string bytes(std::size_t n) { return std::to_string(n) + " バイト"; }

// Little-endian reads at a byte offset; callers have already checked via headers() that the bytes
// exist.
std::uint32_t u16(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8);
}
std::uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) | (u16(d, at + 2) << 16); }

// The headers end within the first `n` bytes.
void headers(std::string_view d, std::size_t n) {
    if (d.size() < n) refuse("BMP のヘッダが途中で切れているため読めません（ファイルは " + bytes(d.size()) + "です）");
}

// Picks the message by the data's leading signature so a JPEG, PNG or GIF is named; anything else
// gets the plain not-BMP refusal.
[[noreturn]] void notbmp(std::string_view d) {
    if (d.starts_with("\xFF\xD8\xFF")) refuse("BMP ではなく JPEG 画像のため読めません");
    if (d.starts_with("\x89PNG")) refuse("BMP ではなく PNG 画像のため読めません");
    if (d.starts_with("GIF8")) refuse("BMP ではなく GIF 画像のため読めません");
    refuse("BMP 画像ではないため読めません（先頭に BM の印がありません）");
}

// Known compression ids get a name for the refusal message; others return empty so the numeric
// value is shown instead.
std::string compressionname(std::uint32_t c) {
    switch (c) {
        case 1: return "RLE8";
        case 2: return "RLE4";
        case 4: return "JPEG";
        case 5: return "PNG";
    }
    return "";
}

BmpInfo parseBmp(std::string_view d) {
    BmpInfo b;
    if (d.size() < 2 || d[0] != 'B' || d[1] != 'M') notbmp(d);
    // Eighteen bytes cover the 14-byte file header plus the 4-byte info-header size.
    headers(d, 18);
    b.headerSize = u32(d, 14);
    const std::size_t h = b.headerSize;
    if (h != 12 && h != 40 && h != 52 && h != 56 && h != 108 && h != 124)
        refuse("対応していない形式の BMP 画像のため読めません（情報ヘッダが " + bytes(h) + "）");
    // The whole info header must be present before any of its fields are read.
    headers(d, 14 + h);
    std::uint32_t planes;
    if (h == 12) {
        b.core = true;
        b.width = u16(d, 18);
        b.height = u16(d, 20);
        planes = u16(d, 22);
        b.bitCount = static_cast<int>(u16(d, 24));
        b.paletteEntry = 3;
    } else {
        // Later forms store signed 32-bit sizes, so a negative height survives the cast and marks
        // top-down rows.
        b.width = static_cast<std::int32_t>(u32(d, 18));
        b.height = static_cast<std::int32_t>(u32(d, 22));
        planes = u16(d, 26);
        b.bitCount = static_cast<int>(u16(d, 28));
        b.compression = u32(d, 30);
        b.imageSize = u32(d, 34);
        // The colors-used count at offset 46 is capped at 256 before it sizes the palette.
        std::uint32_t used = u32(d, 46);
        if (used > 256) refuse("BMP の色表の色が多すぎるため読めません（" + std::to_string(used) + " 色）");
        b.paletteCount = used;
    }
    if (planes != 1) refuse("BMP のヘッダが壊れているため読めません（プレーン数が " + std::to_string(planes) + "）");
    const int bc = b.bitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
        refuse("対応していない色深度の BMP 画像のため読めません（" + std::to_string(bc) + " ビット）");
    if (b.core && (bc == 16 || bc == 32))
        refuse("対応していない色深度の BMP 画像のため読めません（古い形式のヘッダで " + std::to_string(bc) + " ビット）");
    // Only uncompressed data is accepted, plus bit-field masks at 16 or 32 bits; a named
    // compression gets its name in the message.
    if (b.compression != kBiRgb && !(b.compression == kBiBitfields && (bc == 16 || bc == 32))) {
        const std::string name = compressionname(b.compression);
        if (!name.empty()) refuse("圧縮された BMP 画像のため読めません（圧縮方式 " + name + "）");
        refuse("対応していない形式の BMP 画像のため読めません（" + std::to_string(bc) + " ビットで圧縮方式の欄が " +
               std::to_string(b.compression) + "）");
    }
    // Kept in 64 bits so negating the smallest 32-bit height cannot overflow.
    std::int64_t absH = b.height < 0 ? -b.height : b.height;
    if (b.width <= 0 || absH <= 0)
        refuse("BMP のヘッダが壊れているため読めません（大きさが " + std::to_string(b.width) + " × " +
               std::to_string(b.height) + "）");
    CheckPictureSize(b.width, absH);

    std::size_t p = 14 + h;
    // After a 40-byte header the three masks follow as 12 extra bytes and push the palette back.
    // Larger headers hold them at offset 54, within bytes already checked, since 14 + 52 = 66 = 54
    // + 12.
    if (b.compression == kBiBitfields) {
        if (h == 40) {
            headers(d, p + 12);
            for (int k = 0; k < 3; ++k) b.masks[k] = u32(d, p + 4 * static_cast<std::size_t>(k));
            p += 12;
        } else {
            for (int k = 0; k < 3; ++k) b.masks[k] = u32(d, 14 + 40 + 4 * static_cast<std::size_t>(k));
        }
    }
    // A palette count of 0 means the full 2^bc entries (16 at 4 bits), and a larger count is
    // refused. Above 8 bits, any listed colors are skipped over without a check.
    if (bc <= 8) {
        std::size_t full = std::size_t{1} << bc;
        if (b.paletteCount == 0) b.paletteCount = full;
        if (b.paletteCount > full)
            refuse("BMP の色表が色深度の許すより大きいため読めません（" + std::to_string(bc) + " ビットで " +
                   std::to_string(b.paletteCount) + " 色）");
    }
    b.paletteOffset = p;
    p += b.paletteCount * b.paletteEntry;
    headers(d, p);
    // Pixel data is taken to start right after the palette; the pixel-offset field of the file
    // header is not read.
    b.pixelOffset = p;
    // Each row is width * bits rounded up to 32 bits: width 5 at 24 bits gives (120 + 31) / 32 * 4
    // = 16 bytes.
    b.rowSize = static_cast<std::size_t>((b.width * bc + 31) / 32 * 4);
    const std::size_t rows = b.rowSize * static_cast<std::size_t>(absH);
    // The file-size field at offset 2 decides the message. If it covers the needed bytes, the file
    // was cut short; otherwise the header sizes disagree with the file.
    const auto fits = [&](std::size_t pixelbytes) {
        if (d.size() >= p + pixelbytes) return;
        // The file header's own size says whether the file was cut short or the header lies.
        if (u32(d, 2) >= p + pixelbytes)
            refuse("ファイルが途中で切れているため読めません（BMP のヘッダでは " + bytes(u32(d, 2)) + "、ファイルは " +
                   bytes(d.size()) + "）");
        refuse("BMP のヘッダがファイルの大きさと合わないため読めません（ヘッダの示す画像は " + bytes(p + pixelbytes) +
                   "、ファイルは " + bytes(d.size()) + "）");
    };
    fits(rows);
    // A non-zero image size may exceed the computed rows but not fall short of them, and it must
    // itself fit in the data.
    if (b.imageSize != 0 && b.imageSize < rows)
        refuse("BMP のヘッダの大きさの欄が食い違っているため読めません（画像サイズの欄が " + bytes(b.imageSize) +
               "、幅と高さでは " + bytes(rows) + "）");
    b.pixelBytes = b.imageSize != 0 ? b.imageSize : rows;
    fits(b.pixelBytes);
    // length is where the image ends, which BmpImageLength reports.
    b.length = p + b.pixelBytes;
    return b;
}

// Scales the masked field of v to 0..255.
int channel(std::uint32_t v, std::uint32_t mask) {
    // An absent mask yields 0 and keeps __builtin_ctz away from a zero argument.
    if (mask == 0) return 0;
    int shift = __builtin_ctz(mask);
    std::uint64_t max = mask >> shift;
    std::uint64_t x = (v & mask) >> shift;
    // Rounds to the nearest of 0..255: a 5-bit field holding 16 gives (16 * 255 + 15) / 31 = 132.
    return static_cast<int>((x * 255 + max / 2) / max);
}

// The pixel rows of a parsed BMP, each decoded on its own.
class BmpRows {
public:
    // b_ is stored as a reference and data_ as a view, so both the BmpInfo and the data must
    // outlive this object; readBmp keeps them in one scope.
    BmpRows(std::string_view data, const BmpInfo& b) : data_(data), b_(b), palette_(b.paletteCount) {
        for (std::size_t i = 0; i < b.paletteCount; ++i) {
            std::size_t at = b.paletteOffset + i * b.paletteEntry;
            auto c = [&](std::size_t k) { return static_cast<unsigned char>(data[at + k]); };
            palette_[i] = RGBColor(c(2), c(1), c(0));
        }
        for (int k = 0; k < 3; ++k) masks_[k] = b.masks[k];
        // Without bit fields, 16 bits means 5 bits each of red, green and blue, and 32 bits means
        // one byte each.
        if (b.compression != kBiBitfields) {
            if (b.bitCount == 16) {
                masks_[0] = 0x7C00;
                masks_[1] = 0x03E0;
                masks_[2] = 0x001F;
            } else if (b.bitCount == 32) {
                masks_[0] = 0xFF0000;
                masks_[1] = 0x00FF00;
                masks_[2] = 0x0000FF;
            }
        }
    }
    int Width() const { return static_cast<int>(b_.width); }
    int Height() const { return static_cast<int>(b_.height < 0 ? -b_.height : b_.height); }

    // The first `count` pixels of row y from the top.
    void Row(int y, TColor* out, int count) const {
        // File rows run bottom-up unless the height is negative.
        const int row = b_.height < 0 ? y : Height() - 1 - y;
        const unsigned char* src = reinterpret_cast<const unsigned char*>(data_.data()) + b_.pixelOffset +
                                   static_cast<std::size_t>(row) * b_.rowSize;
        for (int x = 0; x < count; ++x) out[x] = pixel(src, x);
    }

private:
    TColor pixel(const unsigned char* src, int x) const {
        switch (b_.bitCount) {
            case 1:
            case 4:
            case 8: {
                int bits = b_.bitCount;
                std::size_t bitPos = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
                unsigned byte = src[bitPos / 8];
                // The leftmost pixel sits in the high bits of each byte: at 4 bits, pixel 3 has
                // bitPos 12, so it reads byte 1 with shift 8 - 4 - 4 = 0, the low nibble.
                unsigned idx = (byte >> (8 - bits - static_cast<int>(bitPos % 8))) & ((1u << bits) - 1);
                // An index past the palette reads as 0 rather than running off the table.
                return idx < palette_.size() ? palette_[idx] : 0;
            }
            case 16: {
                std::uint32_t v = src[2 * x] | (static_cast<std::uint32_t>(src[2 * x + 1]) << 8);
                return RGBColor(channel(v, masks_[0]), channel(v, masks_[1]), channel(v, masks_[2]));
            }
            // Stored bytes run blue, green, red.
            case 24: return RGBColor(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            case 32: {
                const unsigned char* q = src + 4 * x;
                std::uint32_t v = q[0] | (static_cast<std::uint32_t>(q[1]) << 8) |
                                  (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[3]) << 24);
                return RGBColor(channel(v, masks_[0]), channel(v, masks_[1]), channel(v, masks_[2]));
            }
        }
        return 0;
    }

    std::string_view data_;
    const BmpInfo& b_;
    std::vector<TColor> palette_;
    std::uint32_t masks_[3];
};

Bitmap readBmp(std::string_view data, const TPictureBound& bound, Bitmap* corner, TPictureFacts* facts) {
    const BmpInfo b = parseBmp(data);
    const BmpRows rows(data, b);
    const int w = rows.Width(), h = rows.Height();
    std::vector<TColor> line(static_cast<std::size_t>(w));
    // The corner copy covers only the overlap of the image and the corner bitmap, counted from the
    // top-left.
    if (corner)
        for (int y = 0; y < std::min(h, corner->Height()); ++y) {
            rows.Row(y, line.data(), std::min(w, corner->Width()));
            for (int x = 0; x < std::min(w, corner->Width()); ++x)
                corner->SetPixel(x, y, line[static_cast<std::size_t>(x)]);
        }
    if (facts) {
        *facts = TPictureFacts{false, w, h, 0};
        // The bottom-left pixel is the first pixel of row h - 1 counted from the top.
        rows.Row(h - 1, &facts->bottomleft, 1);
    }
    TPictureFit fit(w, h, bound);
    // A plain picture's kept columns are the first ones: only they are decoded.
    const int used = bound.draw == TPictureDraw::plain ? fit.Width() : w;
    // Decoding stops as soon as the fit is full, and rows the fit does not want are never decoded.
    for (int y = 0; y < h && !fit.Full(); ++y) {
        if (!fit.Wants(y)) continue;
        rows.Row(y, line.data(), used);
        fit.Add(y, line.data());
    }
    return fit.Take();
}

}  // namespace

std::size_t BmpImageLength(std::string_view data) { return parseBmp(data).length; }

Bitmap ReadBmp(std::string_view data, const TPictureBound& bound, TPictureFacts* facts) {
    return readBmp(data, bound, nullptr, facts);
}

namespace {
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

std::string WriteBmp24(const Bitmap& bmp) {
    if (bmp.Width() <= 0 || bmp.Height() <= 0) throw EProgramError("cannot write an empty bitmap");
    const std::uint32_t w = static_cast<std::uint32_t>(bmp.Width()), h = static_cast<std::uint32_t>(bmp.Height());
    // Rows are padded as on reading: width 5 gives 16 bytes per row.
    const std::uint32_t rowSize = (w * 24 + 31) / 32 * 4;
    const std::uint32_t imageSize = rowSize * h;
    std::string s;
    s.reserve(54 + imageSize);
    s += "BM";
    // File size is the 54 header bytes (14 + 40) plus the pixel data, and pixels start at offset
    // 54.
    put32(s, 54 + imageSize);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, w);
    put32(s, h);
    put16(s, 1);
    put16(s, 24);
    put32(s, kBiRgb);
    put32(s, imageSize);
    // The resolution, colors-used and important-colors fields are zero.
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    // A positive height means bottom-up rows, so the bottom image row is written first.
    for (int y = bmp.Height() - 1; y >= 0; --y) {
        std::size_t start = s.size();
        for (int x = 0; x < bmp.Width(); ++x) {
            TColor c = bmp.Pixel(x, y);
            s += static_cast<char>(c & 0xFF);
            s += static_cast<char>((c >> 8) & 0xFF);
            s += static_cast<char>((c >> 16) & 0xFF);
        }
        // Pads each row with zero bytes up to rowSize.
        s.resize(start + rowSize, '\0');
    }
    return s;
}

Bitmap ReadBmpFile(const std::string& path, const TPictureBound& bound, Bitmap* corner) {
    // Reads the file with a limit of 16 MiB.
    const std::string bytes = ReadPlainFile(path, 16u << 20);
    try {
        return readBmp(bytes, bound, corner, nullptr);
    } catch (const EGameError& e) {
        // Only EGameError refusals are rethrown with the path added through PictureFileRefusal;
        // other exceptions pass through unchanged.
        throw EGameError(PictureFileRefusal(path, e.what()));
    }
}
