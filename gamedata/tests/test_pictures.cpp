// The pictures: formats and sizes the windows need, and backgrounds that keep each
// window's labels readable.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "gamedata/tests/DataFiles.h"
#include "platform/core/Bitmap.h"

namespace {

double Luma(TColor c) { return (0.299 * ((c >> 16) & 255) + 0.587 * ((c >> 8) & 255) + 0.114 * (c & 255)) / 255.0; }

// Half-open: x0 and y0 are inside, x1 and y1 are not, so the width is x1 - x0.
struct Area {
    int x0, y0, x1, y1;  // right and bottom outside
};

double MeanLuma(const Bitmap& b, Area a) {
    double sum = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) sum += Luma(b.Pixel(x, y));
    return sum / ((a.x1 - a.x0) * (a.y1 - a.y0));
}

// Standard deviation of the luma, taken as the root of the mean square minus the squared mean; the
// max clamps a slightly negative rounding result to zero.
double LumaSpread(const Bitmap& b) {
    double sum = 0, sq = 0;
    for (TColor c : b.Pixels()) {
        sum += Luma(c);
        sq += Luma(c) * Luma(c);
    }
    const double n = static_cast<double>(b.Pixels().size());
    return std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
}

// Checks the JPEG start marker FF D8 and end marker FF D9. A file under 4 bytes gives an empty
// bitmap, which then fails the callers' width checks.
Bitmap LoadJpeg(const std::string& path) {
    const std::string bytes = DataBytes(path);
    EXPECT_GE(bytes.size(), 4u) << path;
    if (bytes.size() < 4) return {};
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xD8")) << path << " is not a JPEG file";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xD9")) << path << " is cut short";
    return DecodeJpeg(bytes);
}

// An uncompressed 24-bit BMP whose headers account for the whole file.
Bitmap LoadBmp24(const std::string& path) {
    const std::string bytes = DataBytes(path);
    EXPECT_GE(bytes.size(), 54u) << path;
    if (bytes.size() < 54) return {};
    EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
    // Offsets 28 and 30 are the bit count and compression fields of the info header that follows
    // the 14-byte file header; compression 0 means uncompressed.
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << path << ": bits per pixel";
    EXPECT_EQ(Le(bytes, 30, 4), 0u) << path << ": compression";
    EXPECT_EQ(BmpImageLength(bytes), bytes.size()) << path;
    return ReadBmp(bytes);
}

struct Readable {
    const char* what;
    Area area;
    bool light;  // the window writes dark text there (else light text)
};

// A label in dark text needs a mean luma above 0.72; one in light text needs a mean below 0.35.
void ExpectReadable(const Bitmap& b, const std::vector<Readable>& spots) {
    for (const Readable& r : spots) {
        const double l = MeanLuma(b, r.area);
        if (r.light) {
            EXPECT_GT(l, 0.72) << r.what << " needs a light background";
        } else {
            EXPECT_LT(l, 0.35) << r.what << " needs a dark background";
        }
    }
}

}  // namespace

TEST(Pictures, BackgroundsHaveTheirWindowSizes) {
    const struct {
        const char* path;
        int w, h;
    } pictures[] = {{DATA "skin/title.jpg", 640, 480},  {DATA "skin/main.jpg", 660, 461},
                    {DATA "skin/save.jpg", 700, 520},   {DATA "skin/news.jpg", 640, 480},
                    {DATA "skin/caster.jpg", 162, 122}, {DATA "skin/trade.jpg", 660, 461},
                    {DATA "skin/pitch.jpg", 640, 480}};
    for (const auto& p : pictures) {
        const Bitmap b = LoadJpeg(p.path);
        EXPECT_EQ(b.Width(), p.w) << p.path;
        EXPECT_EQ(b.Height(), p.h) << p.path;
        if (b.Width() > 0) {
            // A spread of 0.04 or less means the picture is close to one flat tone.
            EXPECT_GT(LumaSpread(b), 0.04) << p.path << " is nearly blank";
        }
    }
}

TEST(Pictures, PitchIsDrawnToTheEngineGeometry) {
    const Bitmap b = LoadJpeg(DATA "skin/pitch.jpg");
    ASSERT_EQ(b.Width(), 640);
    // Lines on the picture borders are tested a pixel or two inside. White means luma above 0.7;
    // grass means green above both red and blue by more than 30.
    auto white = [&](int x, int y) { return Luma(b.Pixel(x, y)) > 0.7; };
    auto grass = [&](int x, int y) {
        const TColor c = b.Pixel(x, y);
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, bl = c & 255;
        return g > r + 30 && g > bl + 30;
    };
    EXPECT_TRUE(white(1, 100) && white(638, 380)) << "goal lines at x 0 and 640";
    EXPECT_TRUE(white(200, 1) && white(450, 478)) << "touchlines at y 0 and 480";
    // A line at x 320 may fall in either of the two middle columns.
    EXPECT_TRUE(white(319, 60) || white(320, 60)) << "halfway line at x 320";
    EXPECT_TRUE(white(320, 240)) << "centre spot";
    for (int y : {210, 270}) {
        EXPECT_TRUE(white(2, y)) << "post at y " << y;
        EXPECT_TRUE(white(637, y)) << "post at y " << y;
    }
    // At x 2 and 637 the posts at y 210 and 270 must be white, and row 240 between them must not.
    EXPECT_FALSE(white(2, 240) || white(637, 240)) << "the goal mouth is open between the posts";
    for (auto [x, y] : {std::pair{160, 150}, {480, 330}, {250, 440}, {60, 240}})
        EXPECT_TRUE(grass(x, y)) << x << "," << y;
}

TEST(Pictures, TitleShowsTheGameName) {
    const Bitmap b = LoadJpeg(DATA "skin/title.jpg");
    ASSERT_EQ(b.Width(), 640);
    // Gold means red above 200, green above 140 and blue below 140. The box holds 460 × 90 = 41400
    // pixels, so between about a tenth and a half of it must be lettering.
    int gold = 0;
    for (int y = 90; y < 180; ++y)
        for (int x = 90; x < 550; ++x) {
            const TColor c = b.Pixel(x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, bl = c & 255;
            gold += r > 200 && g > 140 && bl < 140;
        }
    EXPECT_GT(gold, 4000) << "the lettering of the title is missing";
    EXPECT_LT(gold, 20000);
}

TEST(Pictures, WindowLabelsStayReadable) {
    const Bitmap mainPic = LoadJpeg(DATA "skin/main.jpg");
    // Each picture is checked only at its expected width, so a wrong size, which the size test
    // reports, never sends MeanLuma outside the image.
    if (mainPic.Width() == 660)
        ExpectReadable(mainPic, {{"selected-club caption", {16, 24, 110, 44}, false},
                                 {"club name", {40, 58, 180, 80}, true},
                                 {"money", {72, 96, 230, 118}, true},
                                 {"Div1", {96, 138, 150, 160}, false},
                                 {"Div2", {96, 266, 150, 288}, false},
                                 {"watch switch", {470, 410, 640, 455}, true}});
    const Bitmap trade = LoadJpeg(DATA "skin/trade.jpg");
    if (trade.Width() == 660)
        ExpectReadable(trade, {{"money", {46, 165, 190, 188}, false},
                               {"recommended heading", {212, 1, 400, 16}, true},
                               {"market heading", {210, 208, 320, 224}, false},
                               {"filter labels", {10, 214, 196, 410}, true}});
    const Bitmap news = LoadJpeg(DATA "skin/news.jpg");
    if (news.Width() == 640)
        ExpectReadable(news,
                       {{"page title", {170, 8, 470, 35}, false}, {"opponent markers", {20, 44, 290, 320}, false}});
    const Bitmap save = LoadJpeg(DATA "skin/save.jpg");
    if (save.Width() == 700) {
        ExpectReadable(save, {{"slot name", {224, 264, 481, 285}, false}});
    }
}

TEST(Pictures, LargeCasterStandsOnOneKeyColour) {
    const Bitmap b = LoadBmp24(DATA "skin/caster2.bmp");
    ASSERT_EQ(b.Width(), 350);
    ASSERT_EQ(b.Height(), 262);
    // The bottom-left pixel defines the key; the top corners must match it too.
    const TColor key = b.Pixel(0, 261);
    std::size_t keyed = 0;
    for (TColor c : b.Pixels()) {
        if (c == key) {
            ++keyed;
            continue;
        }
        // No fringe of near-key pixels that would show once the key is cut away.
        const int d = std::abs(int((c >> 16) & 255) - int((key >> 16) & 255)) +
                      std::abs(int((c >> 8) & 255) - int((key >> 8) & 255)) + std::abs(int(c & 255) - int(key & 255));
        EXPECT_GT(d, 90) << "a pixel close to the key colour";
        // Stops at the first near-key pixel, so one fringe gives one failure, not thousands.
        if (d <= 90) break;
    }
    // The key must cover between a quarter and 85 percent of the picture.
    const double share = double(keyed) / b.Pixels().size();
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.85);
    EXPECT_EQ(b.Pixel(0, 0), key);
    EXPECT_EQ(b.Pixel(349, 0), key);
}

TEST(Pictures, EmblemSheetHoldsTwentyDistinctEmblems) {
    const Bitmap b = LoadBmp24(DATA "teamimage.bmp");
    ASSERT_GE(b.Width(), 120);
    ASSERT_GE(b.Height(), 24);
    std::vector<std::vector<TColor>> tiles;
    for (int j = 0; j < 20; ++j) {
        std::vector<TColor> t;
        std::map<TColor, int> colours;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Tile j sits in column j % 10 and row j / 10: emblem 13 covers x 36 to 47 and y
                // 12 to 23.
                t.push_back(b.Pixel((j % 10) * 12 + x, (j / 10) * 12 + y));
                ++colours[t.back()];
            }
        // Recognisable: at least two colours in real areas, not one flat square.
        int big = 0;
        // A colour counts as a real area when it covers 12 or more of the tile's 144 pixels.
        for (const auto& [c, n] : colours) big += n >= 12;
        EXPECT_GE(big, 2) << "emblem " << j;
        tiles.push_back(t);
    }
    for (int a = 0; a < 20; ++a)
        for (int b2 = a + 1; b2 < 20; ++b2) {
            int differ = 0;
            // Pixels are compared position by position; at least 20 of the 144 must differ.
            for (int i = 0; i < 144; ++i) differ += tiles[a][i] != tiles[b2][i];
            EXPECT_GE(differ, 20) << "emblems " << a << " and " << b2 << " look alike";
        }
}
