#pragma once
// The open market in the game's fingerprint (testsupport/Fingerprint.h): what a week of
// the transfer window keeps and puts back. A test that links the transfer unit includes
// this header, and every fingerprint it takes then holds the market.
#include <string>

#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"
#include "transfer/Utrade.h"

namespace fingerprint {

inline std::string gridtext(const TStringGrid* g) {
    if (!g) return "none";
    std::string s = std::to_string(g->ColCount()) + "x" + std::to_string(g->RowCount()) + "\n";
    for (int r = 0; r < g->RowCount(); ++r) s += g->RowCommaText(r) + "\n";
    return s;
}

// The market's serial number names the market, not its state, and its screen hooks are
// the windows'; everything else is in: its plain fields walked (Ttradefields), then what
// it owns.
inline void printmarket(Tprint& p) {
    const Ttrade& t = *trade;
    addfields(p, "trade", static_cast<const Ttradefields&>(t));
    add(p, "trade.offerall", t.offerall ? text(*t.offerall) : "none");
    add(p, "trade.movelist", t.movelist ? text(*t.movelist) : "none");
    add(p, "trade.buylist", gridtext(t.buylist.get()));
    add(p, "trade.tlist", gridtext(t.tlist.get()));
    addplayers(p, "trade.freeplayer", t.freeplayer);
}

inline const bool marketprinted = (marketreader() = &printmarket, true);

}  // namespace fingerprint
