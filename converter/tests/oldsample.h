#pragma once
// A game folder of previous-layout files, for the window test and for running the
// converter by hand.
#include <string>

// dir/data/savedata: a save made in season 4 with both divisions and one made before a
// season (8-bit emblem sheet, no season line); dir/data/vs: two exported clubs (24-bit and
// 4-bit core-header emblems). With mixed, also a save already in the current layout and a
// club of ten members, which cannot be converted. No data/tmp: the converter makes it.
void writeoldsample(const std::string& dir, bool mixed);
