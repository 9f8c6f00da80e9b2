// The twenty club emblems: two club colours in a pattern, framed by a darker rim.
#include <cmath>
#include <sstream>

#include "gamedata/generator/Canvas.h"
#include "gamedata/generator/Pictures.h"
#include "gamedata/generator/TextSources.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ParseColour keeps the digits as one 0xRRGGBB integer, so Hex reads the TColor back with red in
// the high byte.
Rgb FromColor(TColor c) { return Hex(c); }

// Requires exactly six hex digits in either case and throws otherwise. For example, "1a2B3c" is
// accepted and "#1a2b3c" is rejected.
TColor ParseColour(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw EGameError("emblem colour is not RRGGBB: " + text);
    return static_cast<TColor>(std::stoul(text, nullptr, 16));
}

// The pattern's part in the second colour, in the tile's own 12 × 12 coordinates.
Shape PatternShape(const std::string& p) {
    // Coordinates run 0..12 from the tile's top-left. Parts that run past the tile, such as the
    // sash from −1 to 13, are cut by the canvas edge, and unknown names throw.
    if (p == "stripes") return Union(Rect(3, 0, 5, 12), Rect(7, 0, 9, 12));
    if (p == "hoops") return Union(Rect(0, 3, 12, 5), Rect(0, 7, 12, 9));
    if (p == "sash") return Polyline({{-1, -1}, {13, 13}}, 1.8);
    if (p == "star") {
        std::vector<Pt> pts;
        // Ten vertices, 36 degrees apart starting at the top, alternate between the outer radius
        // 4.9 and the inner radius 2.0.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 4.9 : 2.0;
            pts.push_back({6 + r * std::cos(a), 6.4 + r * std::sin(a)});
        }
        return Polygon(pts);
    }
    if (p == "halves") return Rect(6, 0, 12, 12);
    if (p == "chevron") return Polyline({{0.5, 3.5}, {6, 9}, {11.5, 3.5}}, 1.5);
    if (p == "ring") return Ring(6, 6, 3.1, 1.3);
    if (p == "quarters") return Union(Rect(6, 0, 12, 6), Rect(0, 6, 6, 12));
    if (p == "cross") return Union(Rect(4.8, 0, 7.2, 12), Rect(0, 4.8, 12, 7.2));
    if (p == "waves") {
        std::vector<Pt> a, b;
        // Two sine lines of 25 points at 0.5 steps span x 0..12, four units apart.
        for (int i = 0; i <= 24; ++i) {
            const double x = i * 0.5;
            a.push_back({x, 4.2 + 1.2 * std::sin(x * 1.1)});
            b.push_back({x, 8.2 + 1.2 * std::sin(x * 1.1)});
        }
        return Union(Polyline(a, 0.9), Polyline(b, 0.9));
    }
    if (p == "diamond") return Polygon({{6, 1.5}, {10.5, 6}, {6, 10.5}, {1.5, 6}});
    if (p == "saltire") return Union(Polyline({{0, 0}, {12, 12}}, 1.3), Polyline({{12, 0}, {0, 12}}, 1.3));
    if (p == "vee") return Polyline({{1, 0.5}, {6, 9.5}, {11, 0.5}}, 1.6);
    if (p == "mountain") return Polygon({{-0.5, 11.5}, {6, 2.5}, {12.5, 11.5}});
    if (p == "sun") {
        Shape s = Circle(6, 6, 2.7);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            s = Union(s, Polyline({{6 + 3.8 * std::cos(a), 6 + 3.8 * std::sin(a)},
                                   {6 + 5 * std::cos(a), 6 + 5 * std::sin(a)}},
                                  0.6));
        }
        return s;
    }
    if (p == "pinstripes") {
        Shape s = Rect(2.2, 0, 2.9, 12);
        // Adds stripes at x 2.2, 4.2, 6.2, 8.2 and 10.2, each 0.7 wide; the loop ends before 11.
        for (double x = 4.2; x < 11; x += 2) s = Union(s, Rect(x, 0, x + 0.7, 12));
        return s;
    }
    if (p == "frame") return Subtract(Rect(1, 1, 11, 11), Rect(3, 3, 9, 9));
    if (p == "diagonal") return Polygon({{0, 0}, {12, 0}, {0, 12}});
    if (p == "blossom") {
        // Five discs of radius 2.1 lie 2.6 from the centre, 72 degrees apart, the first straight
        // up.
        Shape s = Circle(6 + 2.6 * std::cos(-kPi / 2), 6 + 2.6 * std::sin(-kPi / 2), 2.1);
        for (int i = 1; i < 5; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 5;
            s = Union(s, Circle(6 + 2.6 * std::cos(a), 6 + 2.6 * std::sin(a), 2.1));
        }
        return s;
    }
    if (p == "band") return Rect(0, 4.5, 12, 7.5);
    throw EGameError("unknown emblem pattern: " + p);
}

}  // namespace

std::vector<EmblemLayout> ParseEmblems(const std::string& utf8) {
    std::vector<EmblemLayout> out;
    // Each source line must split into exactly three items (pattern, main colour, second colour)
    // or parsing throws. Pattern names are checked only when PatternShape draws them.
    for (const std::string& line : SourceLines(utf8)) {
        const std::vector<std::string> items = SplitCommaText(line);
        if (items.size() != 3) throw EGameError("emblem line needs pattern and two colours: " + line);
        out.push_back({items[0], ParseColour(items[1]), ParseColour(items[2])});
    }
    return out;
}

Bitmap DrawEmblemSheet(const std::vector<EmblemLayout>& emblems) {
    // Twenty tiles of 12 × 12 go ten to a row in two rows, filling the 120 × 24 sheet.
    if (emblems.size() != 20) throw EGameError("the emblem sheet needs twenty emblems");
    Bitmap sheet(120, 24);
    for (std::size_t j = 0; j < emblems.size(); ++j) {
        const EmblemLayout& e = emblems[j];
        const Rgb main = FromColor(e.main), second = FromColor(e.second);
        Canvas tile(12, 12, main);
        // Paint order matters: the pattern goes over the main fill, then the extras, then the rim,
        // which covers the pattern's outer pixel.
        tile.Paint(PatternShape(e.pattern), second);
        if (e.pattern == "blossom") tile.Paint(Circle(6, 6, 1.3), Hex(0xFFD200));
        // Repaints a small triangle at the mountain's peak in the main colour.
        if (e.pattern == "mountain") tile.Paint(Polygon({{6, 2.5}, {7.9, 5.1}, {4.1, 5.1}}), main);
        // A rim darker than the main colour, so the emblem stands out on grass and tables.
        tile.Paint(Subtract(Rect(0, 0, 12, 12), Rect(1, 1, 11, 11)), Mix(main, Hex(0x000000), 0.6));
        const Bitmap b = tile.ToBitmap();
        // Example: j = 13 gives column 3 and row 1, so the tile goes at (36, 12).
        const int ox = static_cast<int>(j % 10) * 12, oy = static_cast<int>(j / 10) * 12;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) sheet.SetPixel(ox + x, oy + y, b.Pixel(x, y));
    }
    return sheet;
}
