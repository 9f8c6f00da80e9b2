#include "platform/core/Bitmap.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/core/Files.h"

Bitmap::Bitmap(int width, int height, TColor fill) {
    if (width < 0 || height < 0) throw EProgramError("invalid bitmap size");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EProgramError("bitmap pixel outside the image");
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw EProgramError("bitmap pixel outside the image");
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void Bitmap::Fill(TColor c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// ---------------------------------------------------------------- BMP

namespace {

struct BmpInfo {
    std::size_t headerSize = 0;  // info header size h
    bool core = false;
    std::int64_t width = 0, height = 0;  // height < 0: top-down
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteOffset = 0, paletteCount = 0, paletteEntry = 4;
    std::size_t pixelOffset = 0, rowSize = 0, pixelBytes = 0;
    std::size_t length = 0;  // whole image
};

constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;
constexpr std::int64_t kMaxSide = 32768;
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

[[noreturn]] void bad(const std::string& why) { throw EGameError("BMP画像が正しくありません（" + why + "）"); }

std::uint32_t u16(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8);
}
std::uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) | (u16(d, at + 2) << 16); }

void need(std::string_view d, std::size_t bytes) {
    if (d.size() < bytes) bad("データが画像の途中で終わっています");
}

BmpInfo parseBmp(std::string_view d) {
    BmpInfo b;
    need(d, 14);
    if (d[0] != 'B' || d[1] != 'M') bad("先頭に BM の印がありません");
    need(d, 18);
    b.headerSize = u32(d, 14);
    const std::size_t h = b.headerSize;
    if (h != 12 && h != 40 && h != 52 && h != 56 && h != 108 && h != 124)
        bad("情報ヘッダの大きさ " + std::to_string(h) + " には対応していません");
    need(d, 14 + h);
    std::uint32_t planes;
    if (h == 12) {
        b.core = true;
        b.width = u16(d, 18);
        b.height = u16(d, 20);
        planes = u16(d, 22);
        b.bitCount = static_cast<int>(u16(d, 24));
        b.paletteEntry = 3;
    } else {
        b.width = static_cast<std::int32_t>(u32(d, 18));
        b.height = static_cast<std::int32_t>(u32(d, 22));
        planes = u16(d, 26);
        b.bitCount = static_cast<int>(u16(d, 28));
        b.compression = u32(d, 30);
        b.imageSize = u32(d, 34);
        std::uint32_t used = u32(d, 46);
        if (used > 256) bad(std::to_string(used) + " 色の色表には対応していません");
        b.paletteCount = used;
    }
    if (planes != 1) bad("プレーン数が 1 ではなく " + std::to_string(planes) + " です");
    const int bc = b.bitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
        bad("色深度 " + std::to_string(bc) + " ビットには対応していません");
    if (b.core && (bc == 16 || bc == 32)) bad("古い形式のヘッダでは対応していない色深度です");
    if (b.compression != kBiRgb && !(b.compression == kBiBitfields && (bc == 16 || bc == 32)))
        bad("圧縮された画像には対応していません（圧縮方式 " + std::to_string(b.compression) + "）");
    std::int64_t absH = b.height < 0 ? -b.height : b.height;
    if (b.width <= 0 || absH <= 0 || b.width > kMaxSide || absH > kMaxSide || b.width * absH > kMaxPixels)
        bad("大きさ " + std::to_string(b.width) + " × " + std::to_string(b.height) + " は扱えません");
    if (b.core && b.height < 0) bad("古い形式のヘッダで高さが負の数です");

    std::size_t p = 14 + h;
    if (b.compression == kBiBitfields) {
        if (h == 40) {
            need(d, p + 12);
            for (int k = 0; k < 3; ++k) b.masks[k] = u32(d, p + 4 * static_cast<std::size_t>(k));
            p += 12;
        } else {
            for (int k = 0; k < 3; ++k) b.masks[k] = u32(d, 14 + 40 + 4 * static_cast<std::size_t>(k));
        }
    }
    if (bc <= 8) {
        std::size_t full = std::size_t{1} << bc;
        if (b.paletteCount == 0) b.paletteCount = full;
        if (b.paletteCount > full) bad("色表が色深度の許す数より大きくなっています");
    }
    b.paletteOffset = p;
    p += b.paletteCount * b.paletteEntry;
    b.pixelOffset = p;
    b.rowSize = static_cast<std::size_t>((b.width * bc + 31) / 32 * 4);
    std::size_t rows = b.rowSize * static_cast<std::size_t>(absH);
    if (b.imageSize != 0 && b.imageSize < rows) bad("画像サイズの欄が画素の行より小さくなっています");
    b.pixelBytes = b.imageSize != 0 ? b.imageSize : rows;
    b.length = p + b.pixelBytes;
    need(d, b.length);
    return b;
}

// Scales the masked field of v to 0..255.
int channel(std::uint32_t v, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = __builtin_ctz(mask);
    std::uint64_t max = mask >> shift;
    std::uint64_t x = (v & mask) >> shift;
    return static_cast<int>((x * 255 + max / 2) / max);
}

}  // namespace

std::size_t BmpImageLength(std::string_view data) { return parseBmp(data).length; }

Bitmap ReadBmp(std::string_view data) {
    const BmpInfo b = parseBmp(data);
    const int w = static_cast<int>(b.width);
    const int h = static_cast<int>(b.height < 0 ? -b.height : b.height);
    Bitmap out(w, h);

    std::vector<TColor> palette(b.paletteCount);
    for (std::size_t i = 0; i < b.paletteCount; ++i) {
        std::size_t at = b.paletteOffset + i * b.paletteEntry;
        auto c = [&](std::size_t k) { return static_cast<unsigned char>(data[at + k]); };
        palette[i] = RGBColor(c(2), c(1), c(0));
    }
    std::uint32_t masks[3] = {b.masks[0], b.masks[1], b.masks[2]};
    if (b.compression != kBiBitfields) {
        if (b.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (b.bitCount == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }

    for (int row = 0; row < h; ++row) {
        int y = b.height < 0 ? row : h - 1 - row;  // file rows run bottom-up unless the height is negative
        const unsigned char* src = reinterpret_cast<const unsigned char*>(data.data()) + b.pixelOffset +
                                   static_cast<std::size_t>(row) * b.rowSize;
        for (int x = 0; x < w; ++x) {
            TColor c = 0;
            switch (b.bitCount) {
                case 1:
                case 4:
                case 8: {
                    int bits = b.bitCount;
                    std::size_t bitPos = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
                    unsigned byte = src[bitPos / 8];
                    unsigned idx = (byte >> (8 - bits - static_cast<int>(bitPos % 8))) & ((1u << bits) - 1);
                    c = idx < palette.size() ? palette[idx] : 0;
                    break;
                }
                case 16: {
                    std::uint32_t v = src[2 * x] | (static_cast<std::uint32_t>(src[2 * x + 1]) << 8);
                    c = RGBColor(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                    break;
                }
                case 24: c = RGBColor(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
                case 32: {
                    const unsigned char* q = src + 4 * x;
                    std::uint32_t v = q[0] | (static_cast<std::uint32_t>(q[1]) << 8) |
                                      (static_cast<std::uint32_t>(q[2]) << 16) |
                                      (static_cast<std::uint32_t>(q[3]) << 24);
                    c = RGBColor(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                    break;
                }
            }
            out.SetPixel(x, y, c);
        }
    }
    return out;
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
    const std::uint32_t rowSize = (w * 24 + 31) / 32 * 4;
    const std::uint32_t imageSize = rowSize * h;
    std::string s;
    s.reserve(54 + imageSize);
    s += "BM";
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
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    for (int y = bmp.Height() - 1; y >= 0; --y) {
        std::size_t start = s.size();
        for (int x = 0; x < bmp.Width(); ++x) {
            TColor c = bmp.Pixel(x, y);
            s += static_cast<char>(c & 0xFF);
            s += static_cast<char>((c >> 8) & 0xFF);
            s += static_cast<char>((c >> 16) & 0xFF);
        }
        s.resize(start + rowSize, '\0');
    }
    return s;
}

Bitmap ReadBmpFile(const std::string& path, std::uintmax_t maxbytes) {
    const std::string bytes = ReadPlainFile(path, maxbytes);
    try {
        return ReadBmp(bytes);
    } catch (const EGameError&) {
        throw EGameError(path + " は読める BMP 画像ではありません");
    }
}
