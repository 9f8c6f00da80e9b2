#pragma once
// The whole game as a step of the transfer window may change it, as one text to compare:
// the clubs and season manager as a save slot holds them, the generator, every working
// file of data/tmp (the trade file among them) and the open market's contents.
#include <string>

#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TMemoryStream.h"
#include "platform/core/TStringGrid.h"
#include "transfer/Utrade.h"

inline std::string gamenow() {
    std::string s = savefileimage(teams, *leaguekanri, leagues, {});
    s += "|seed " + std::to_string(RandSeed());
    for (const TSearchRec& f : FindFiles("data/tmp/*")) s += "|" + f.Name + ":" + ReadWholeFile("data/tmp/" + f.Name);
    if (!trade) return s + "|no market";
    const Ttrade& t = *trade;
    s += "|week " + std::to_string(t.week) + " club " + std::to_string(t.nowteam);
    for (const TStringList& l : t.offerlist) s += "|" + l.Text();
    for (const auto* l : {t.offerall.get(), t.movelist.get()}) s += "|" + (l ? l->Text() : std::string("none"));
    s += "|" + (t.tlist ? std::to_string(t.tlist->RowCount()) : std::string("none"));
    TMemoryStream pool;
    for (const auto& p : t.freeplayer) p->streamsave(pool);
    return s + "|" + pool.Bytes();
}

// A grid's cells, row by row.
inline std::string cells(const TStringGrid& g) {
    std::string s;
    for (int r = 0; r < g.RowCount(); ++r) s += g.RowCommaText(r) + "\n";
    return s;
}
