/*
 * Turns text into stroke segments. Each glyph's path string is parsed into polylines in font
 * units, where a capital is 10 units tall. The points are then scaled by capHeight/10, sheared by
 * the slant, flipped so y grows downward, and handed to Strokes as one shape. TextWidth and
 * TextShape advance by the same amount per glyph: the glyph width plus spacing in units, plus two
 * stroke half widths. That is why CentredText can centre by the measured width; TextWidth leaves
 * out only the spacing after the last glyph. A character missing from the table is set as a space.
 */
#include "gamedata/generator/StrokeFont.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Glyph outlines in font units, y up from the baseline. Commands: "M x y" starts a
// polyline, "L x y" extends it, "A cx cy rx ry a0 a1" extends it along an arc.
struct GlyphDef {
    // Advance in font units, not counting the stroke; 0 for a glyph drawn as one vertical stroke
    // such as 'I', which then takes only its stroke width plus spacing.
    double width;
    const char* path;
};

// Built once, on the first call, and shared by every lookup after it.
const std::map<char, GlyphDef>& Glyphs() {
    static const std::map<char, GlyphDef> g = {
        {'A', {6, "M0 0 L3 10 L6 0 M1.2 4 L4.8 4"}},
        {'B', {6.3, "M0 5 L0 10 L3.5 10 A3.5 7.5 2.5 2.5 90 -90 L0 5 L3.6 5 A3.6 2.5 2.6 2.5 90 -90 L0 0 L0 5"}},
        {'C', {6.5, "A3.6 5 3.6 5 40 320"}},
        {'D', {6.6, "M0 0 L0 10 L2.2 10 A2.2 5 4.4 5 90 -90 L0 0"}},
        {'E', {5.4, "M5.4 10 L0 10 L0 0 L5.4 0 M0 5 L4.4 5"}},
        {'F', {5.2, "M5.2 10 L0 10 L0 0 M0 5 L4.2 5"}},
        {'G', {7, "A3.6 5 3.6 5 45 360 L4.2 5"}},
        {'H', {6, "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5"}},
        {'I', {0, "M0 0 L0 10"}},
        {'J', {4.4, "M4.4 10 L4.4 2.4 A2.2 2.4 2.2 2.4 0 -180"}},
        {'K', {5.6, "M0 0 L0 10 M5.6 10 L0 3.4 M1.9 5.6 L5.6 0"}},
        {'L', {5, "M0 10 L0 0 L5 0"}},
        {'M', {7.4, "M0 0 L0 10 L3.7 2.6 L7.4 10 L7.4 0"}},
        {'N', {6, "M0 0 L0 10 L6 0 L6 10"}},
        {'O', {7.2, "A3.6 5 3.6 5 0 360"}},
        {'P', {6, "M0 0 L0 10 L3.4 10 A3.4 7.3 2.6 2.7 90 -90 L0 4.6"}},
        {'Q', {7.2, "A3.6 5 3.6 5 0 360 M4.4 2.4 L7.2 -0.6"}},
        {'R', {6.2, "M0 0 L0 10 L3.4 10 A3.4 7.3 2.6 2.7 90 -90 L0 4.6 M3 4.6 L6.2 0"}},
        {'S', {6, "A3 7.5 3 2.5 15 270 A3 2.5 3 2.5 90 -165"}},
        {'T', {6.4, "M0 10 L6.4 10 M3.2 10 L3.2 0"}},
        {'U', {6, "M0 10 L0 3 A3 3 3 3 180 360 L6 10"}},
        {'V', {6.4, "M0 10 L3.2 0 L6.4 10"}},
        {'W', {8.6, "M0 10 L2.1 0 L4.3 7.4 L6.5 0 L8.6 10"}},
        {'X', {6, "M0 0 L6 10 M0 10 L6 0"}},
        {'Y', {6.4, "M0 10 L3.2 5 L6.4 10 M3.2 5 L3.2 0"}},
        {'Z', {6, "M0 10 L6 10 L0 0 L6 0"}},
        {'a', {5, "M5 7 L5 0 M5 3.5 A2.5 3.5 2.5 3.5 0 360"}},
        {'b', {5, "M0 10 L0 0 M0 3.5 A2.5 3.5 2.5 3.5 180 540"}},
        {'c', {5, "A2.7 3.5 2.7 3.5 45 315"}},
        {'d', {5, "M5 10 L5 0 M5 3.5 A2.5 3.5 2.5 3.5 0 360"}},
        {'e', {5.2, "M0.1 3.6 L5.2 3.6 A2.6 3.5 2.6 3.5 0 315"}},
        {'f', {4, "M4.2 9.7 A3.2 8.4 1.6 1.6 60 180 L1.6 0 M0 7 L3.8 7"}},
        {'g', {5, "M5 3.5 A2.5 3.5 2.5 3.5 0 360 M5 7 L5 -0.8 A2.5 -0.8 2.5 2.2 0 -160"}},
        {'h', {5, "M0 10 L0 0 M0 4.5 A2.5 4.5 2.5 2.5 180 0 L5 0"}},
        {'i', {0, "M0 0 L0 7 M0 9.4 L0 9.7"}},
        {'j', {2, "M2 7 L2 -1.4 A0.4 -1.4 1.6 1.6 0 -150 M2 9.4 L2 9.7"}},
        {'k', {4.8, "M0 10 L0 0 M4.6 7 L0 2.4 M1.6 4 L4.8 0"}},
        {'l', {0, "M0 10 L0 0"}},
        {'m', {8, "M0 0 L0 7 M0 5 A2 5 2 2 180 0 L4 0 M4 5 A6 5 2 2 180 0 L8 0"}},
        {'n', {5, "M0 0 L0 7 M0 4.5 A2.5 4.5 2.5 2.5 180 0 L5 0"}},
        {'o', {5.6, "A2.8 3.5 2.8 3.5 0 360"}},
        {'p', {5, "M0 7 L0 -3 M0 3.5 A2.5 3.5 2.5 3.5 180 540"}},
        {'q', {5, "M5 7 L5 -3 M5 3.5 A2.5 3.5 2.5 3.5 0 360"}},
        {'r', {3.6, "M0 0 L0 7 M0 4 A3 4 3 3 180 75"}},
        {'s', {4.6, "A2.3 5.25 2.3 1.75 20 270 A2.3 1.75 2.3 1.75 90 -160"}},
        {'t', {4, "M1.4 9.6 L1.4 1.5 A2.9 1.5 1.5 1.5 180 270 L4 0 M0 7 L3.8 7"}},
        {'u', {5, "M0 7 L0 2.5 A2.5 2.5 2.5 2.5 180 360 M5 7 L5 0"}},
        {'v', {5, "M0 7 L2.5 0 L5 7"}},
        {'w', {7.2, "M0 7 L1.8 0 L3.6 5 L5.4 0 L7.2 7"}},
        {'x', {5, "M0 0 L5 7 M0 7 L5 0"}},
        {'y', {5, "M0 7 L2.6 0.4 M5 7 L1.8 -3"}},
        {'z', {5, "M0 7 L5 7 L0 0 L5 0"}},
        {'0', {6, "A3 5 3 5 0 360"}},
        {'1', {3.4, "M0.4 7.6 L3 10 L3 0"}},
        {'2', {6, "A3 7 3 3 160 -35 L0 0 L6 0"}},
        {'3', {6, "A3 7.5 2.8 2.5 155 -90 L2.4 5 M3 5 A3 2.5 3 2.5 90 -155"}},
        {'4', {6, "M4.6 0 L4.6 10 L0 3 L6 3"}},
        {'5', {6, "M5.6 10 L0.8 10 L0.4 5.4 A3 3.2 3 3.2 135 -150"}},
        {'6', {6, "M5 9.8 L0.3 4.4 M0 3 A3 3 3 3 180 540"}},
        {'7', {6, "M0 10 L6 10 L2 0"}},
        {'8', {6, "A3 7.6 2.6 2.4 0 360 M6 2.7 A3 2.7 3 2.7 0 360"}},
        {'9', {6, "M6 7 A3 7 3 3 0 360 M6 7 L5.4 3.2 L2.6 0"}},
        {' ', {3, ""}},
        {'.', {0, "M0 0 L0 0.3"}},
        {'-', {3.6, "M0 4 L3.6 4"}},
        {':', {0, "M0 0 L0 0.3 M0 6 L0 6.3"}},
        {'!', {0, "M0 10 L0 3 M0 0 L0 0.3"}},
        {'/', {4, "M0 -1 L4 11"}},
    };
    return g;
}

using Polylines = std::vector<std::vector<Pt>>;

// Each command letter is glued to its first number, as in "M0" or "A3.6", so the first value comes
// from the token after the letter and the rest are read as separate tokens. An arc continues the
// current polyline, or starts one when there is none. So 'O' ("A3.6 5 3.6 5 0 360") becomes a
// single polyline of the points ArcPoints gives for an ellipse centred at (3.6, 5).
Polylines ParseGlyph(const char* path) {
    Polylines lines;
    std::istringstream in(path);
    std::string cmd;
    while (in >> cmd) {
        if (cmd[0] == 'M') {
            double x = std::stod(cmd.substr(1)), y;
            in >> y;
            lines.push_back({{x, y}});
        } else if (cmd[0] == 'L') {
            double x = std::stod(cmd.substr(1)), y;
            in >> y;
            lines.back().push_back({x, y});
        } else if (cmd[0] == 'A') {
            double cx = std::stod(cmd.substr(1)), cy, rx, ry, a0, a1;
            in >> cy >> rx >> ry >> a0 >> a1;
            if (lines.empty()) lines.emplace_back();
            for (const Pt& p : ArcPoints(cx, cy, rx, ry, a0, a1)) lines.back().push_back(p);
        }
    }
    return lines;
}

const GlyphDef& Glyph(char c) {
    const auto& g = Glyphs();
    auto it = g.find(c);
    // An unknown character falls back to the space: no strokes, width 3.
    return it != g.end() ? it->second : g.at(' ');
}

}  // namespace

// With the default style (capHeight 20, weight 2, spacing 1.2) one unit is 2 pixels, so "AB"
// measures 6*2+4 for A, 2.4 of spacing, and 6.3*2+4 for B: 35 pixels in all.
double TextWidth(std::string_view text, const TextStyle& style) {
    const double unit = style.capHeight / 10.0;
    double w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += Glyph(text[i]).width * unit + 2 * style.weight;
        if (i + 1 < text.size()) w += style.spacing * unit;
    }
    return w;
}

Shape TextShape(std::string_view text, double x, double baseline, const TextStyle& style) {
    const double unit = style.capHeight / 10.0;
    std::vector<std::pair<Pt, Pt>> segs;
    // Starting half a stroke in puts the left edge of a stroke at glyph x 0 on x itself.
    double pen = x + style.weight;
    for (char c : text) {
        const GlyphDef& gd = Glyph(c);
        for (const auto& line : ParseGlyph(gd.path)) {
            // Shear by slant per unit of height, then flip y because pixel rows grow downward:
            // with unit 2 and slant 0.2, the apex (3, 10) of 'A' lands at pen + 10, baseline - 20.
            auto map = [&](Pt p) { return Pt{pen + (p.x + style.slant * p.y) * unit, baseline - p.y * unit}; };
            // A one-point polyline has no pair for the loop below, so it becomes a zero-length
            // segment.
            if (line.size() == 1) segs.push_back({map(line[0]), map(line[0])});
            for (std::size_t i = 1; i < line.size(); ++i) segs.push_back({map(line[i - 1]), map(line[i])});
        }
        pen += (gd.width + style.spacing) * unit + 2 * style.weight;
    }
    // Empty or all-space text yields no segment; a zero-length one at the start means Strokes
    // always gets at least one.
    if (segs.empty()) segs.push_back({{x, baseline}, {x, baseline}});
    return Strokes(std::move(segs), style.weight);
}

Shape CentredText(std::string_view text, double cx, double baseline, const TextStyle& style) {
    return TextShape(text, cx - TextWidth(text, style) / 2, baseline, style);
}
