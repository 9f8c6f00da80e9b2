#pragma once
// Our own stroke font for the titles drawn into the pictures: each glyph is a few
// polylines on a grid whose capitals are 10 units high, drawn as round-capped strokes.
#include <string_view>

#include "gamedata/generator/Canvas.h"

struct TextStyle {
    double capHeight = 20;  // pixels from baseline to the top of a capital
    double weight = 2;      // stroke half width in pixels
    double spacing = 1.2;   // units between the strokes of neighbouring glyphs
    double slant = 0;       // horizontal shift per unit of height (italic)
};

// Width in pixels of the text set in the style.
double TextWidth(std::string_view text, const TextStyle& style);
// The text as one shape, its baseline starting at (x, baseline).
Shape TextShape(std::string_view text, double x, double baseline, const TextStyle& style);
// The same, centred on cx.
Shape CentredText(std::string_view text, double cx, double baseline, const TextStyle& style);
