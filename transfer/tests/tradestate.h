#pragma once
// The whole game as a step of the transfer window may change it: the game's one
// fingerprint, the open market in it, and the grids a window shows.
#include <initializer_list>
#include <string>

#include "platform/core/TStringGrid.h"
#include "testsupport/MarketPrint.h"

// The game's fingerprint with the cells of the given grids (what the window shows).
inline fingerprint::Tprint gamenow(std::initializer_list<const TStringGrid*> grids = {}) {
    fingerprint::Tprint p = fingerprint::take();
    int k = 0;
    for (const TStringGrid* g : grids) fingerprint::add(p, "grid " + std::to_string(k++), fingerprint::gridtext(g));
    return p;
}
