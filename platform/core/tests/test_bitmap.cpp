/*
 * Tests the bitmap type and the picture readers and writers. Covered are pixel bounds, BMP round
 * trips, every uncompressed BMP layout built by hand, length from headers alone, and refusals of
 * bad BMP and JPEG data. LoadPicture is checked for choosing its decoder by content, and the
 * readers for scaling or cropping under a TPictureBound. Hand-made files come from buildBmp, fed a
 * BmpLayout whose raw callback supplies each stored pixel value. kColours and expected() give the
 * 3 x 2 picture most layouts must decode to. refusal() turns a read into its error text so the
 * last tests can compare the exact message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "testsupport/Pictures.h"
#include "testsupport/TempDir.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"

namespace {

// Little-endian: 0x1234 appends 0x34, then 0x12.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Overwrites four bytes in place; used to patch the pixel offset once it is known and, in the
// tests, to corrupt single header fields.
void set32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// A hand-made BMP of any uncompressed layout. raw(x, y) gives the stored value of the pixel
// at (x, y) from the top: a palette index or the packed 16/32-bit value or 0xRRGGBB for 24 bits.
struct BmpLayout {
    // 12 selects the core header; 40 and larger ones use the info-header layout, the ones above 40
    // carrying the masks inside the header.
    std::uint32_t headerSize = 40;
    std::int32_t width = 3, height = 2;  // negative: top-down
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<TColor> palette;
    std::uint32_t masks[3] = {0, 0, 0};
    std::uint32_t colorsUsed = 0;
    // Zero writes no size; a value above the rows' total adds trailing zero bytes.
    std::uint32_t imageSizeField = 0;
    std::uint32_t planes = 1;
    std::function<std::uint32_t(int, int)> raw;
};

std::string buildBmp(const BmpLayout& b) {
    std::string s = "BM";
    put32(s, 0);  // file size: not used by the reader
    put32(s, 0);
    put32(s, 0);  // pixel offset: filled in below
    const int absH = b.height < 0 ? -b.height : b.height;
    // The core header stores width, height, planes and bit count as 16-bit fields.
    if (b.headerSize == 12) {
        put32(s, 12);
        put16(s, static_cast<std::uint32_t>(b.width));
        put16(s, static_cast<std::uint32_t>(b.height));
        put16(s, b.planes);
        put16(s, static_cast<std::uint32_t>(b.bitCount));
    } else {
        put32(s, b.headerSize);
        put32(s, static_cast<std::uint32_t>(b.width));
        put32(s, static_cast<std::uint32_t>(b.height));
        put16(s, b.planes);
        put16(s, static_cast<std::uint32_t>(b.bitCount));
        put32(s, b.compression);
        put32(s, b.imageSizeField);
        put32(s, 2835);
        put32(s, 2835);
        put32(s, b.colorsUsed);
        put32(s, 0);
        // For a header above 40 bytes the three masks are written and zeros fill up to the
        // declared size, so 52 holds exactly the masks and 124 is mostly padding; a 40-byte header
        // gets the masks after it only with compression 3.
        if (b.headerSize > 40) {
            for (auto m : b.masks) put32(s, m);
            while (s.size() < 14 + b.headerSize) s += '\0';
        } else if (b.compression == 3) {
            for (auto m : b.masks) put32(s, m);
        }
    }
    // Entries are stored blue, green, red, plus a zero byte except in the core header, where each
    // entry is 3 bytes.
    for (TColor c : b.palette) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>((c >> 16) & 0xFF);
        if (b.headerSize != 12) s += '\0';
    }
    // The pixel offset at byte 10 is patched now that header and palette lengths are known.
    set32(s, 10, static_cast<std::uint32_t>(s.size()));
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 * 4
    // = 12 bytes; width 9 at 1 bit gives 4 bytes.
    const std::size_t rowSize = static_cast<std::size_t>((b.width * b.bitCount + 31) / 32 * 4);
    for (int fileRow = 0; fileRow < absH; ++fileRow) {
        // With a positive height the file's first row is the picture's bottom one: for height 2,
        // file row 0 holds y = 1.
        int y = b.height < 0 ? fileRow : absH - 1 - fileRow;
        std::string row(rowSize, '\0');
        for (int x = 0; x < b.width; ++x) {
            std::uint32_t v = b.raw(x, y);
            switch (b.bitCount) {
                case 1:
                case 4:
                case 8: {
                    // Packed pixels fill each byte from its high bits: at 4 bits x = 0 shifts by 4
                    // into the high nibble, x = 1 by 0 into the low one.
                    std::size_t bit = static_cast<std::size_t>(x * b.bitCount);
                    row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) |
                                                     (v << (8 - b.bitCount - static_cast<int>(bit % 8))));
                    break;
                }
                case 16:
                    row[2 * x] = static_cast<char>(v & 0xFF);
                    row[2 * x + 1] = static_cast<char>(v >> 8);
                    break;
                case 24:
                    row[3 * x] = static_cast<char>(v & 0xFF);
                    row[3 * x + 1] = static_cast<char>((v >> 8) & 0xFF);
                    row[3 * x + 2] = static_cast<char>((v >> 16) & 0xFF);
                    break;
                case 32:
                    for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
                    break;
            }
        }
        s += row;
    }
    // Pads the data out to the length the image-size field claims.
    if (b.imageSizeField > rowSize * static_cast<std::size_t>(absH))
        s.append(b.imageSizeField - rowSize * static_cast<std::size_t>(absH), '\0');
    return s;
}

// The test picture: 3 x 2, every pixel different.
const TColor kColours[2][3] = {{RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255)},
                               {RGBColor(255, 255, 255), RGBColor(0, 0, 0), RGBColor(255, 255, 0)}};

// The Bitmap every layout built from kColours must decode to.
Bitmap expected() {
    Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.SetPixel(x, y, kColours[y][x]);
    return b;
}

// In index order y * 3 + x, so a pixel's index lambda picks its own colour.
std::vector<TColor> paletteOf6() {
    return {kColours[0][0], kColours[0][1], kColours[0][2], kColours[1][0], kColours[1][1], kColours[1][2]};
}

// Keeps the top bits of each 8-bit channel and places them at the shift: red 255 with 5 bits at
// shift 10 gives 31 << 10 = 0x7C00.
std::uint32_t channelBits(TColor c, int shiftR, int bitsR, int shiftG, int bitsG, int shiftB, int bitsB) {
    auto f = [](int v, int bits) { return static_cast<std::uint32_t>(v) >> (8 - bits); };
    return (f((c >> 16) & 255, bitsR) << shiftR) | (f((c >> 8) & 255, bitsG) << shiftG) | (f(c & 255, bitsB) << shiftB);
}

}  // namespace

TEST(Bitmap, PixelsChecked) {
    Bitmap b(2, 2, RGBColor(1, 2, 3));
    // Red sits in bits 16 to 23 of a TColor, as RGBColor(1, 2, 3) reading back as 0x010203 shows.
    EXPECT_EQ(b.Pixel(1, 1), 0x010203u);
    b.SetPixel(0, 1, 0xABCDEF);
    EXPECT_EQ(b.Pixel(0, 1), 0xABCDEFu);
    EXPECT_THROW(b.Pixel(2, 0), EGameError);
    EXPECT_THROW(b.SetPixel(0, -1, 0), EGameError);
    b.Fill(7);
    EXPECT_EQ(b.Pixel(0, 1), 7u);
}

TEST(Bmp, Write24RoundTrip) {
    Bitmap b = expected();
    std::string file = WriteBmp24(b);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(file.size(), 14u + 40 + 2 * 12);  // rows of 9 bytes padded to 12
    EXPECT_EQ(BmpImageLength(file), file.size());
    EXPECT_EQ(ReadBmp(file), b);
    // The emblem: 12 x 12, with more record fields after it.
    Bitmap emblem(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) emblem.SetPixel(x, y, RGBColor(x * 20, y * 20, (x + y) * 10));
    std::string e = WriteBmp24(emblem);
    // The length is taken from the headers, so a BMP followed by other record fields can be
    // measured without them.
    EXPECT_EQ(BmpImageLength(e + "more fields"), e.size());
    EXPECT_EQ(ReadBmp(e), emblem);
    // A bitmap with no pixels is refused rather than written.
    EXPECT_THROW(WriteBmp24(Bitmap()), EGameError);
}

TEST(Bmp, EveryUncompressedLayout) {
    const Bitmap want = expected();
    auto index = [](int x, int y) { return static_cast<std::uint32_t>(y * 3 + x); };
    auto direct = [](int x, int y) { return kColours[y][x]; };
    struct Case {
        const char* name;
        BmpLayout layout;
    };
    // One builder per block is changed between push_backs; each push copies its state at that
    // moment, so later changes do not reach earlier cases.
    std::vector<Case> cases;
    {
        BmpLayout s;
        s.bitCount = 24;
        s.raw = direct;
        cases.push_back({"24 bottom-up", s});
        s.height = -2;
        cases.push_back({"24 top-down", s});
        s.height = 2;
        s.headerSize = 12;
        cases.push_back({"24 core", s});
        // A 124-byte header with compression 0 and zero masks must still read as plain 24-bit
        // data.
        s.headerSize = 124;
        cases.push_back({"24 v5", s});
    }
    {
        BmpLayout s;
        s.bitCount = 8;
        s.palette = paletteOf6();
        // Six colours declared means a six-entry palette; with colorsUsed 0 the table must hold
        // the full 256 entries, hence the resize.
        s.colorsUsed = 6;
        s.raw = index;
        cases.push_back({"8 colours used", s});
        s.colorsUsed = 0;
        s.palette.resize(256, 0);
        cases.push_back({"8 full palette", s});
        // The core header at 8 bits then carries 256 three-byte entries.
        s.headerSize = 12;
        cases.push_back({"8 core", s});
    }
    {
        BmpLayout s;
        s.bitCount = 4;
        s.palette = paletteOf6();
        s.palette.resize(16, 0);
        s.raw = index;
        cases.push_back({"4 bits", s});
        s.height = -2;
        cases.push_back({"4 bits top-down", s});
    }
    {
        // Checked on its own because two palette colours cannot show the six of kColours; width 9
        // needs 9 bits, so a row spans two bytes padded to four.
        BmpLayout s;
        s.bitCount = 1;
        s.width = 9;  // more than one byte per row
        s.height = 2;
        s.palette = {RGBColor(10, 20, 30), RGBColor(200, 210, 220)};
        s.raw = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); };
        Bitmap b1 = ReadBmp(buildBmp(s));
        ASSERT_EQ(b1.Width(), 9);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x) EXPECT_EQ(b1.Pixel(x, y), s.palette[static_cast<std::size_t>((x + y) % 2)]);
    }
    {
        BmpLayout s;
        s.bitCount = 32;
        s.raw = [](int x, int y) { return kColours[y][x] | 0xFF000000u; };  // BGRX, the top byte ignored
        cases.push_back({"32 plain", s});
        s.compression = 3;
        s.masks[0] = 0x000000FF;  // red in the lowest byte: the masks really are used
        s.masks[1] = 0x0000FF00;
        s.masks[2] = 0x00FF0000;
        s.raw = [](int x, int y) {
            TColor c = kColours[y][x];
            return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
        };
        cases.push_back({"32 bit fields", s});
        // At 108 bytes the masks sit inside the header rather than after it.
        s.headerSize = 108;
        cases.push_back({"32 bit fields v4", s});
        s.headerSize = 56;
        cases.push_back({"32 bit fields v3", s});
    }
    {
        BmpLayout s;
        s.bitCount = 16;
        // The 5-5-5 layout, with no masks: red at bit 10, green at 5, blue at 0.
        s.raw = [](int x, int y) { return channelBits(kColours[y][x], 10, 5, 5, 5, 0, 5); };
        cases.push_back({"16 555", s});
        s.compression = 3;
        s.masks[0] = 0xF800;
        s.masks[1] = 0x07E0;
        s.masks[2] = 0x001F;
        s.raw = [](int x, int y) { return channelBits(kColours[y][x], 11, 5, 5, 6, 0, 5); };
        cases.push_back({"16 565", s});
        // A 52-byte header holds exactly the three 5-6-5 masks.
        s.headerSize = 52;
        cases.push_back({"16 565 v2", s});
    }
    {
        BmpLayout s;
        s.bitCount = 24;
        s.raw = direct;
        s.imageSizeField = 2 * 12 + 8;  // the image-size field may exceed the rows
        cases.push_back({"24 image size", s});
    }
    for (const auto& c : cases) {
        std::string file = buildBmp(c.layout);
        SCOPED_TRACE(c.name);
        // The appended "tail" shows the length comes from the headers, not from the data's size.
        EXPECT_EQ(BmpImageLength(file + "tail"), file.size());
        EXPECT_EQ(ReadBmp(file), want);
    }
}

TEST(Bmp, LengthFromHeadersAlone) {
    BmpLayout s;
    s.bitCount = 8;
    s.palette = paletteOf6();
    s.colorsUsed = 6;
    s.raw = [](int x, int y) { return static_cast<std::uint32_t>(y * 3 + x); };
    std::string file = buildBmp(s);
    // 14 file header + 40 info header + 6 four-byte palette entries + 2 rows of 3 one-byte pixels
    // padded to 4.
    EXPECT_EQ(file.size(), 14u + 40 + 6 * 4 + 2 * 4);
    // The file size and pixel offset fields are not used.
    std::string odd = file;
    set32(odd, 2, 999999);
    set32(odd, 10, 3);
    EXPECT_EQ(BmpImageLength(odd), file.size());
    EXPECT_EQ(ReadBmp(odd), expected());
    // The core header's palette entries are 3 bytes.
    s.headerSize = 12;
    s.palette.resize(256, 0);
    // 14 + 12 + 256 three-byte entries + 2 padded rows of 4.
    EXPECT_EQ(BmpImageLength(buildBmp(s)), 14u + 12 + 256 * 3 + 2 * 4);
}

TEST(Bmp, Refusals) {
    BmpLayout base;
    base.raw = [](int x, int y) { return kColours[y][x]; };
    const std::string good = buildBmp(base);
    // Each bad input must be refused both when measured and when read.
    auto refused = [](const std::string& data, const char* why) {
        EXPECT_THROW(BmpImageLength(data), EGameError) << why;
        EXPECT_THROW(ReadBmp(data), EGameError) << why;
    };
    // Not "BM" (the previous save layout starts with a picture of another kind).
    std::string notBm = good;
    notBm[0] = 'M';
    notBm[1] = 'B';
    refused(notBm, "signature");
    refused(std::string("\xFF\xD8\xFF\xE0", 4), "a JPEG");
    refused("", "empty");
    refused("BM", "file header only");
    // Planes other than 1.
    for (std::uint32_t planes : {0u, 2u}) {
        BmpLayout s = base;
        s.planes = planes;
        refused(buildBmp(s), "planes");
    }
    // Run-length compression, and bit fields where they do not belong.
    {
        BmpLayout s = base;
        s.bitCount = 8;
        s.palette.assign(256, 0);
        s.raw = [](int, int) { return 0u; };
        s.compression = 1;
        refused(buildBmp(s), "RLE8");
        s.bitCount = 4;
        s.palette.assign(16, 0);
        s.compression = 2;
        refused(buildBmp(s), "RLE4");
        s.compression = 3;
        refused(buildBmp(s), "bit fields at 4 bits");
        BmpLayout t = base;
        t.compression = 4;  // embedded JPEG
        refused(buildBmp(t), "JPEG compression");
    }
    // Header sizes that are not a BMP header.
    for (std::uint32_t h : {0u, 11u, 16u, 39u, 41u, 64u, 200u}) {
        std::string bad = good;
        set32(bad, 14, h);
        refused(bad, "header size");
    }
    // Bit depths that do not exist.
    for (int bits : {0, 2, 15, 48}) {
        // Offset 28 is the bit-count field.
        std::string bad = good;
        bad[28] = static_cast<char>(bits);
        refused(bad, "bit depth");
    }
    // Absurd dimensions.
    for (auto [w, h] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, 2}, {3, 0}, {-3, 2}, {100000, 1}, {1, 100000}, {30000, 30000}, {1, -2147483647 - 1}}) {
        std::string bad = good;
        set32(bad, 18, static_cast<std::uint32_t>(w));
        set32(bad, 22, static_cast<std::uint32_t>(h));
        refused(bad, "dimensions");
    }
    // A colour table larger than the bit depth allows.
    {
        std::string bad = good;
        set32(bad, 46, 100000);
        refused(bad, "colours used");
    }
    // Short data: every cut of a good image is refused.
    for (std::size_t n = 0; n < good.size(); ++n) refused(good.substr(0, n), "short data");
    // An image-size field smaller than the rows, or beyond the data.
    {
        std::string bad = good;
        // Offset 34 is the image-size field: 4 is less than the 24 bytes of rows, 1000 more than
        // the file holds.
        set32(bad, 34, 4);
        refused(bad, "image size too small");
        set32(bad, 34, 1000);
        refused(bad, "image size beyond the data");
    }
}

TEST(Jpeg, DecodesWhatWasEncoded) {
    Bitmap b(64, 48);
    const TColor quad[4] = {RGBColor(220, 30, 30), RGBColor(30, 200, 40), RGBColor(20, 40, 210),
                            RGBColor(240, 240, 240)};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) b.SetPixel(x, y, quad[(y >= 24) * 2 + (x >= 32)]);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        std::string jpg = progressive ? EncodeJpegProgressive(b, 95) : EncodeJpeg(b, 95);
        ASSERT_GE(jpg.size(), 4u);
        EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
        // A progressive file carries an SOF2 marker, a baseline one SOF0.
        bool sof2 = jpg.find("\xFF\xC2") != std::string::npos;
        EXPECT_EQ(sof2, progressive);
        Bitmap d = DecodeJpeg(jpg);
        ASSERT_EQ(d.Width(), 64);
        ASSERT_EQ(d.Height(), 48);
        const int probes[4][2] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
        for (int q = 0; q < 4; ++q) {
            TColor got = d.Pixel(probes[q][0], probes[q][1]);
            for (int shift : {16, 8, 0}) {
                int want = static_cast<int>((quad[q] >> shift) & 255), have = static_cast<int>((got >> shift) & 255);
                EXPECT_NEAR(have, want, 8) << "quadrant " << q << " channel shift " << shift;
            }
        }
    }
}

TEST(Jpeg, Refusals) {
    Bitmap b(16, 16, RGBColor(100, 150, 200));
    std::string jpg = EncodeJpeg(b);
    EXPECT_THROW(DecodeJpeg(""), EGameError);
    EXPECT_THROW(DecodeJpeg("not a picture"), EGameError);
    EXPECT_THROW(DecodeJpeg(jpg.substr(0, 2)), EGameError);
    EXPECT_THROW(DecodeJpeg(jpg.substr(0, jpg.size() / 2)), EGameError);
    std::string broken = jpg;
    // Inverts every byte from 20 up to the last two, keeping the start marker and the final two
    // bytes.
    for (std::size_t i = 20; i < broken.size() - 2; ++i) broken[i] = static_cast<char>(0xFF ^ broken[i]);
    EXPECT_THROW(DecodeJpeg(broken), EGameError);
}

TEST(Picture, LoadsBmpAndJpegByContent) {
    TempDir dir;
    Bitmap b = expected();
    // A BMP written under a .jpg name must still load as a BMP, and the reverse below.
    AtomicWriteFile(dir / "pic.jpg", WriteBmp24(b));  // a BMP whatever the extension
    EXPECT_EQ(LoadPicture(dir / "pic.jpg"), b);
    Bitmap big(40, 30, RGBColor(10, 200, 10));
    AtomicWriteFile(dir / "pic.bmp", EncodeJpeg(big));
    Bitmap d = LoadPicture(dir / "pic.bmp");
    EXPECT_EQ(d.Width(), 40);
    EXPECT_EQ(d.Height(), 30);
    AtomicWriteFile(dir / "junk.jpg", "junk");
    try {
        LoadPicture(dir / "junk.jpg");
        FAIL();
    } catch (const EGameError& e) {
        // The refusal's message includes the file's name.
        EXPECT_NE(std::string(e.what()).find("junk.jpg"), std::string::npos);
    }
    EXPECT_THROW(LoadPicture(dir / "missing.jpg"), EGameError);
}

// ---- pictures kept at the size they are drawn

namespace {

// The refusal's message, or "" when the picture is read (into `kept`).
std::string refusal(const std::function<Bitmap()>& read, Bitmap* kept) {
    try {
        *kept = read();
    } catch (const EGameError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// The top-left width x height of a picture.
Bitmap corner(const Bitmap& picture, int width, int height) {
    // The min keeps a picture smaller than the bound whole.
    Bitmap out(std::min(width, picture.Width()), std::min(height, picture.Height()));
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, picture.Pixel(x, y));
    return out;
}

TEST(PictureBound, EveryReaderKeepsAPictureAsItsControlDrawsIt) {
    // Pictures and the control they are drawn on: the window's 640 x 480 but for the last.
    struct Size {
        const char* what;
        int w, h;
        int boundw = 640, boundh = 480;
    };
    const Size sizes[] = {{"smaller", 320, 240},
                          {"equal", 640, 480},
                          {"larger", 1280, 960},
                          {"very wide", 30000, 10},
                          {"one pixel", 1, 1},
                          {"larger across only", 1000, 300},
                          {"larger down only", 200, 900},
                          {"twenty times larger", 2000, 1500, 100, 75}};
    struct Reader {
        const char* what;
        std::function<std::string(const Bitmap&)> encode;
        std::function<Bitmap(const std::string&, const TPictureBound&)> read;
        // Largest channel difference allowed: 0 for lossless BMP, 10 for JPEG.
        int tolerance;
    };
    const Reader readers[] = {
        {"BMP", WriteBmp24, [](const std::string& d, const TPictureBound& b) { return ReadBmp(d, b); }, 0},
        {"JPEG", [](const Bitmap& b) { return EncodeJpeg(b, 95); },
         [](const std::string& d, const TPictureBound& b) { return DecodeJpeg(d, b); }, 10},
        {"progressive JPEG", [](const Bitmap& b) { return EncodeJpegProgressive(b, 95); },
         [](const std::string& d, const TPictureBound& b) { return DecodeJpeg(d, b); }, 10},
    };
    struct Draw {
        const char* what;
        TPictureDraw draw;
    };
    const Draw draws[] = {
        {"plain", TPictureDraw::plain}, {"stretched", TPictureDraw::stretched}, {"pitch", TPictureDraw::exact}};
    for (const Size& size : sizes) {
        const Bitmap picture = pictures::quadrants(size.w, size.h);
        for (const Reader& r : readers) {
            const std::string file = r.encode(picture);
            // An empty bound reads the whole picture, the reference for the plain and unbounded
            // cases.
            const Bitmap whole = r.read(file, {});
            for (const Draw& d : draws) {
                SCOPED_TRACE(std::string(size.what) + ", " + r.what + ", " + d.what);
                const Bitmap kept = r.read(file, {size.boundw, size.boundh, d.draw});
                const bool fits = size.w <= size.boundw && size.h <= size.boundh;
                // An exact draw gives the bound's size even from a smaller picture: one pixel
                // becomes 640 x 480.
                if (d.draw == TPictureDraw::exact) {
                    ASSERT_EQ(kept.Width(), size.boundw);
                    ASSERT_EQ(kept.Height(), size.boundh);
                } else {
                    // Plain and stretched draws never enlarge, keeping the smaller of picture and
                    // bound on each side.
                    ASSERT_EQ(kept.Width(), std::min(size.w, size.boundw));
                    ASSERT_EQ(kept.Height(), std::min(size.h, size.boundh));
                }
                if (d.draw == TPictureDraw::plain) {
                    // Pixel for pixel the picture's top-left, as a whole reading gives it.
                    EXPECT_TRUE(kept == corner(whole, size.boundw, size.boundh));
                    continue;
                }
                // A picture that fits a stretched control is read exactly as without a bound.
                if (fits && d.draw == TPictureDraw::stretched) {
                    EXPECT_TRUE(kept == whole);
                }
                // Scaled, each quadrant stays where it was, in its colour.
                for (int q = 0; q < 4; ++q) {
                    // Probes at a quarter and three quarters of the kept picture, mapped back by
                    // proportion: 1280 x 960 kept as 640 x 480, quadrant 3 probes (480, 360)
                    // against the picture's (960, 720).
                    const int x = (q % 2 == 0 ? 1 : 3) * kept.Width() / 4, y = (q < 2 ? 1 : 3) * kept.Height() / 4;
                    const TColor want = picture.Pixel(x * size.w / kept.Width(), y * size.h / kept.Height());
                    const TColor got = kept.Pixel(x, y);
                    for (int shift : {16, 8, 0})
                        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((want >> shift) & 255),
                                    r.tolerance)
                            << "quadrant " << q << " channel shift " << shift;
                }
            }
        }
    }
}

TEST(PictureBound, AKeptPixelIsTheMeanOfThoseItStandsForOrOneOfThem) {
    // A checkerboard of single pixels halved: the mean is grey; a sample is black or white.
    // The bottom-left pixel, a drawn BMP's transparent colour, is kept by sampling.
    Bitmap board(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) board.SetPixel(x, y, (x + y) % 2 ? RGBColor(255, 255, 255) : RGBColor(0, 0, 0));
    board.SetPixel(0, 5, RGBColor(255, 0, 255));
    const std::string file = WriteBmp24(board);

    // Halving 8 x 6 to 4 x 3 makes each kept pixel stand for a 2 x 2 block.
    const Bitmap mean = ReadBmp(file, {4, 3});
    ASSERT_EQ(mean.Width(), 4);
    ASSERT_EQ(mean.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 0 || y != 2) {
                EXPECT_EQ(mean.Pixel(x, y), RGBColor(128, 128, 128)) << x << "," << y;
            }
    // The block of (0, 4) to (1, 5) holds black, white, magenta and black: red (255 + 255) / 4 =
    // 127.5 and blue alike give 128, green 255 / 4 = 63.75 gives 64.
    EXPECT_EQ(mean.Pixel(0, 2), RGBColor(128, 64, 128));  // magenta, white and two black

    // The fourth member set true picks one source pixel instead of the mean.
    const Bitmap sampled = ReadBmp(file, {4, 3, TPictureDraw::stretched, true});
    ASSERT_EQ(sampled.Width(), 4);
    ASSERT_EQ(sampled.Height(), 3);
    EXPECT_EQ(sampled.Pixel(0, 2), RGBColor(255, 0, 255));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const TColor c = sampled.Pixel(x, y);
            EXPECT_TRUE(c == RGBColor(0, 0, 0) || c == RGBColor(255, 255, 255) || (x == 0 && y == 2))
                << x << "," << y << ": " << std::hex << c;
        }
    // Both ends of each direction are the picture's own ends.
    EXPECT_EQ(sampled.Pixel(0, 0), board.Pixel(0, 0));
    EXPECT_EQ(sampled.Pixel(3, 0), board.Pixel(7, 0));
    EXPECT_EQ(sampled.Pixel(3, 2), board.Pixel(7, 5));
}

TEST(PictureBound, APictureBeyondTheSaneSizeIsRefusedFromItsHeader) {
    const Bitmap small = pictures::quadrants(64, 48);
    const std::string baseline = EncodeJpeg(small), progressive = EncodeJpegProgressive(small);
    // Headers claim 9000 x 9000 over the data of a 64 x 48 picture.
    const std::string bmp = pictures::bmpclaiming(WriteBmp24(small), 9000, 9000);
    struct Case {
        const char* what;
        std::function<Bitmap(const TPictureBound&)> read;
        const char* refusal;  // nullptr: read, the part its data leave out grey
    };
    const Case cases[] = {
        {"a JPEG beyond the pixel count",
         [&](const TPictureBound& b) { return DecodeJpeg(pictures::jpegclaiming(baseline, 9000, 9000), b); },
         "大きすぎる画像のため読めません（9000 × 9000。読めるのは一辺 32768 画素、画素数 8192 × 8192 まで）"},
        {"a JPEG beyond a side",
         [&](const TPictureBound& b) { return DecodeJpeg(pictures::jpegclaiming(baseline, 40000, 100), b); },
         "大きすぎる画像のため読めません（40000 × 100。読めるのは一辺 32768 画素、画素数 8192 × 8192 まで）"},
        {"a JPEG at the pixel count",
         [&](const TPictureBound& b) { return DecodeJpeg(pictures::jpegclaiming(baseline, 8192, 8192), b); },
         nullptr},
        {"a BMP beyond the pixel count", [&](const TPictureBound& b) { return ReadBmp(bmp, b); },
         "大きすぎる画像のため読めません（9000 × 9000。読めるのは一辺 32768 画素、画素数 8192 × 8192 まで）"},
        // A progressive picture is held whole while it is read, whatever part of it is kept.
        {"a progressive JPEG of 48 megapixels",
         [&](const TPictureBound& b) { return DecodeJpeg(pictures::jpegclaiming(progressive, 8000, 6000), b); },
         "プログレッシブ JPEG で大きすぎる画像のため読めません（8000 × 6000。この形式は読む間まるごとメモリに置く"
         "ため、80 MB に収まるものまで）"},
        {"a progressive JPEG of 12 megapixels",
         [&](const TPictureBound& b) { return DecodeJpeg(pictures::jpegclaiming(progressive, 4000, 3000), b); },
         nullptr},
    };
    // The size checks must refuse from the header whether the picture is to be stretched or
    // cropped.
    for (const TPictureDraw draw : {TPictureDraw::stretched, TPictureDraw::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (draw == TPictureDraw::plain ? ", plain" : ", stretched"));
            Bitmap kept;
            const std::string message = refusal([&] { return c.read({640, 480, draw}); }, &kept);
            if (c.refusal) {
                EXPECT_EQ(message, c.refusal);
            } else {
                EXPECT_EQ(message, "");
                // An accepted picture, whatever its claimed size, is kept at the bound's 640 x
                // 480.
                EXPECT_EQ(kept.Width(), 640);
                EXPECT_EQ(kept.Height(), 480);
            }
        }
    }
}

// What the player reads when a picture he gives is refused: the file, then what is wrong
// with it.
TEST(PictureBound, EachRefusalNamesTheFileAndSaysFirstWhatIsWrong) {
    const Bitmap small = pictures::quadrants(64, 48);
    const std::string bmp = WriteBmp24(small), jpeg = EncodeJpeg(small);
    BmpLayout rle;
    rle.bitCount = 8;
    rle.palette.assign(256, 0);
    rle.raw = [](int, int) { return 0u; };
    rle.compression = 1;
    BmpLayout twobits;
    twobits.raw = [](int x, int y) { return kColours[y][x]; };
    std::string twobitfile = buildBmp(twobits);
    // Offset 28 is the bit count, set to 2, which is no valid depth.
    twobitfile[28] = 2;
    // emblem reads a BMP file under a 28 x 28 bound; supplied loads a JPEG or BMP, drawn plain in
    // 640 x 480.
    const auto emblem = [](const std::string& f) { ReadBmpFile(f, {28, 28}); };
    const auto supplied = [](const std::string& f) { LoadPicture(f, {640, 480, TPictureDraw::plain}); };
    struct Case {
        const char* file;
        std::string bytes;
        std::function<void(const std::string&)> read;
        const char* says;  // after the file's name
    };
    const Case cases[] = {
        {"rle.bmp", buildBmp(rle), emblem, " は圧縮された BMP 画像のため読めません（圧縮方式 RLE8）"},
        {"lies.bmp", pictures::bmpclaiming(bmp, 2000, 1500), emblem,
         " は BMP のヘッダがファイルの大きさと合わないため読めません（ヘッダの示す画像は 9000054 バイト、ファイルは "
         "9270 バイト）"},
        {"cut.bmp", bmp.substr(0, 5000), emblem,
         " はファイルが途中で切れているため読めません（BMP のヘッダでは 9270 バイト、ファイルは 5000 バイト）"},
        {"huge.bmp", pictures::bmpclaiming(bmp, 8193, 8192), emblem,
         " は大きすぎる画像のため読めません（8193 × 8192。読めるのは一辺 32768 画素、画素数 8192 × 8192 まで）"},
        {"photo.bmp", jpeg, emblem, " は BMP ではなく JPEG 画像のため読めません"},
        {"twobits.bmp", twobitfile, emblem, " は対応していない色深度の BMP 画像のため読めません（2 ビット）"},
        {"title.jpg", pictures::jpegclaiming(jpeg, 9000, 9000), supplied,
         " は大きすぎる画像のため読めません（9000 × 9000。読めるのは一辺 32768 画素、画素数 8192 × 8192 まで）"},
        {"pitch.jpg", jpeg.substr(0, jpeg.size() / 2), supplied, " はデータが画像の途中で終わっているため読めません"},
        {"news.jpg", "\x89PNG\r\n\x1A\n", supplied, " は PNG 画像のため読めません（読めるのは JPEG と BMP の画像です）"},
        {"main.jpg", "hello", supplied, " は JPEG 画像でも BMP 画像でもないため読めません"},
        {"caster2.bmp", buildBmp(rle), supplied,
         " は圧縮された BMP 画像のため読めません（圧縮方式 RLE8）"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir / c.file;
        AtomicWriteFile(path, c.bytes);
        Bitmap unused;
        // The expected message is the full path followed by the case's text.
        EXPECT_EQ(refusal(
                      [&] {
                          c.read(path);
                          return Bitmap();
                      },
                      &unused),
                  path + c.says);
    }
}

TEST(PictureBound, ABmpFileGivesItsCornerAsItIsAndTheRestWithinTheBound) {
    TempDir dir;
    Bitmap picture(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) picture.SetPixel(x, y, RGBColor(x * 8, y * 12, 77));
    AtomicWriteFile(dir / "large.bmp", WriteBmp24(picture));
    AtomicWriteFile(dir / "small.bmp", WriteBmp24(expected()));

    Bitmap corner(12, 12, RGBColor(255, 255, 255));
    // The corner receives the file's top-left 12 x 12 unscaled, while the returned picture is held
    // to 15 x 10.
    const Bitmap shown = ReadBmpFile(dir / "large.bmp", {15, 10}, &corner);
    EXPECT_EQ(shown.Width(), 15);
    EXPECT_EQ(shown.Height(), 10);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(corner.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;

    // A picture smaller than the corner leaves the rest of it as it was.
    Bitmap padded(12, 12, RGBColor(255, 255, 255));
    // Only the 3 x 2 that the picture covers is overwritten; the rest of the corner stays white.
    EXPECT_TRUE(ReadBmpFile(dir / "small.bmp", {28, 28}, &padded) == expected());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(padded.Pixel(x, y), x < 3 && y < 2 ? kColours[y][x] : RGBColor(255, 255, 255)) << x << "," << y;

    // A file that is no picture leaves the corner alone.
    AtomicWriteFile(dir / "junk.bmp", "BMjunk");
    Bitmap untouched(12, 12, RGBColor(1, 2, 3));
    // A refused file writes nothing into the corner.
    EXPECT_THROW(ReadBmpFile(dir / "junk.bmp", {28, 28}, &untouched), EGameError);
    EXPECT_TRUE(untouched == Bitmap(12, 12, RGBColor(1, 2, 3)));
}
