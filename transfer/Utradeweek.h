#pragma once
// The transfer window's game without its screen: opening the market, the steps of each of
// the three weeks, closing, and the filters of the player's market list. The window and
// the season runs call these. Every step is all or nothing: when it throws, the game, the
// market and data/tmp are as they were before it, so doing it again does it once.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Uplayer.h"
#include "model/Usnapshot.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"
#include "transfer/Utrade.h"

// The step of the week last done (the window keeps it in the Tag of NEXT).
enum Ttradestep : int {
    tsweekready = 0,  // the week is yet to start ("移籍開始")
    tsmarket = 1,     // the week's market is open for the player's offers
    tsoffers = 2,     // every club's offers are in the week's offer table
    tsjudged = 3,     // the sellers have decided (the player's answer sheets are open)
    tslastmoved = 4,  // the third week's moves are made ("移籍終了")
    tsclosed = 5,     // the window is closed
};

// The open market and the game under it, kept before a step of the window. The market
// itself stays the same object (its window stays bound to it); its contents come back.
class Ttradesnapshot {
public:
    // Throws EGameError when no market is open or the game cannot be kept.
    Ttradesnapshot();
    void restore() const;

private:
    std::optional<Tgamesnapshot> game_;
    Ttradefields fields_;
    std::optional<TStringList> offerall_, movelist_;
    std::optional<TStringGrid> buylist_, tlist_;
    std::vector<Tplayer> freeplayer_;
};

// Runs `step` of the open market: when it throws, the game and the market are put back.
template <class Step>
decltype(auto) tradeallornothing(Step&& step) {
    return allornothing<Ttradesnapshot>(std::forward<Step>(step));
}

// The open market; throws EGameError when the window has none.
Ttrade& openmarket();

// Opens the window's market (its 32 free agents, the trade file from its header) and
// renews every squad into the free-agent pool.
void tradeopen();

// tsmarket: the week's market table and the players recommended for the player's club
// (`recommended` gets one row each after its header row).
void tradeweekstart(TStringGrid& recommended);
// tsoffers: the computer clubs' offers and the week's offer table in `view`.
void tradeoffers(TStringGrid& view);
// tsjudged: the sellers decide; the player's members go to his answer sheets.
void tradejudge();
// The week's moves (`view` and the trade file list them), the squads and growth, and the
// next week. Gives tsweekready, or tslastmoved after the third week.
Ttradestep trademoves(TStringGrid& view);
// tsclosed: the computer clubs take their formations and the market is freed.
void tradeclose();

// ---- the player's market list --------------------------------------------------------

// The market rows the player's club can afford, AT and Leg as their texts, under a fixed
// header row when there is a data row.
void marketlist(TStringGrid& grid);

// What the player's market list is cut to: an attack style and a leg ("ALL" or empty:
// any), the oldest age, and the least of each ability (0: any).
struct Tmarketfilter {
    std::string atktype = "ALL";
    std::string leg = "ALL";
    std::int32_t maxage = 39;
    Tabilities minability{};
};
// The market list loaded and cut by the filter. The kept rows come sorted as the last cut
// left them; the header stays a fixed row while a data row is left.
void marketfilter(TStringGrid& grid, const Tmarketfilter& filter);
