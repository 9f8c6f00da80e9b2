#pragma once
// The backgrounds and pictures under data/skin/, drawn to the sizes the windows use.
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"

Bitmap DrawPitch();        // 640 × 480, the engine's pitch geometry
Bitmap DrawTitle();        // 640 × 480
Bitmap DrawClubHouse();    // 660 × 461, main screen
Bitmap DrawSaveRoom();     // 700 × 520, save-slot window
Bitmap DrawStudio();       // 640 × 480, news
Bitmap DrawCaster();       // 162 × 122, small caster beside the message
Bitmap DrawCasterLarge();  // 350 × 262, large caster on the key colour
Bitmap DrawMarket();       // 660 × 461, transfer window

// The key colour around the large caster; its bottom-left pixel carries it.
constexpr TColor kCasterKey = RGBColor(255, 0, 255);

struct EmblemLayout {
    std::string pattern;
    TColor main = 0, second = 0;
};
// Reads the emblem source (pattern,RRGGBB,RRGGBB per line; '#' lines are notes).
std::vector<EmblemLayout> ParseEmblems(const std::string& utf8);
// The 120 × 24 sheet: emblem j at ((j mod 10) × 12, (j div 10) × 12).
Bitmap DrawEmblemSheet(const std::vector<EmblemLayout>& emblems);
