/*
 * Runs the transfer window's steps on the one open market held in `trade`: opening it, the week's
 * table and recommendations, the clubs' offers, the sellers' decisions, the moves with growth,
 * closing, and cutting the player's market list by a filter. Each weekly step goes through
 * tradeallornothing, which first builds a Ttradesnapshot. The snapshot copies the game with the
 * market held aside, plus the market's fields, its four optional lists and its free agents, and
 * restore writes these copies back into the same Ttrade object. Every step starts with openmarket,
 * which throws while no market is open. The Ttradestep values give the week's order: start,
 * offers, judge, moves, and after the third week's moves, close.
 */
#include "transfer/Utradeweek.h"

#include <utility>

#include "model/Ufunction.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

namespace {

// The game snapshot keeps no market: it is taken and put back with the market held aside.
template <class F>
void withoutmarket(F&& f) {
    // `trade` is null while `f` runs, so the game snapshot taken or restored inside never includes
    // the market. The market is put back on both the normal and the throwing path, and the
    // exception is then rethrown.
    Ttradeptr open = std::move(trade);
    try {
        f();
    } catch (...) {
        trade = std::move(open);
        throw;
    }
    trade = std::move(open);
}

template <class T>
std::optional<T> keep(const std::unique_ptr<T>& p) {
    // Keeps a copy of the pointee, or nullopt for a null pointer, so a list the market did not
    // have is still absent after restore.
    return p ? std::optional<T>(*p) : std::nullopt;
}

template <class T>
void putback(std::unique_ptr<T>& p, const std::optional<T>& kept) {
    // Builds a new object from the kept copy, or leaves the pointer null when nothing was kept.
    p = kept ? std::make_unique<T>(*kept) : nullptr;
}

// Drops the last data row (the filters cut the sorted list from its end).
void droplast(TStringGrid& g) { g.SetRowCount(g.RowCount() - 1); }

}  // namespace

Ttradesnapshot::Ttradesnapshot() {
    // openmarket runs first, so building a snapshot with no market open throws before anything is
    // kept.
    const Ttrade& t = openmarket();
    withoutmarket([this] { game_.emplace(); });
    fields_ = t;
    offerall_ = keep(t.offerall);
    movelist_ = keep(t.movelist);
    buylist_ = keep(t.buylist);
    tlist_ = keep(t.tlist);
    // Each free agent is copied by value, so later changes to the pool's players do not reach the
    // snapshot.
    for (const auto& p : t.freeplayer) freeplayer_.push_back(*p);
}

void Ttradesnapshot::restore() const {
    Ttrade& t = openmarket();
    withoutmarket([this] { game_->restore(); });
    // Only the Ttradefields base is assigned, so the Ttrade object keeps its address and stays the
    // object its window is bound to.
    static_cast<Ttradefields&>(t) = fields_;
    putback(t.offerall, offerall_);
    putback(t.movelist, movelist_);
    putback(t.buylist, buylist_);
    putback(t.tlist, tlist_);
    // The pool is emptied first, so the restored pool has exactly the kept players, in the kept
    // order.
    t.freeplayer.clear();
    for (const Tplayer& p : freeplayer_) t.freeplayer.push_back(std::make_unique<Tplayer>(p));
}

Ttrade& openmarket() {
    if (!trade) throw EGameError("移籍市場が開いていません");
    return *trade;
}

void tradeopen() {
    // This check comes before allornothing, so a second open leaves the current market untouched.
    if (trade) throw EGameError("移籍市場はすでに開いています");
    // This uses the plain allornothing rather than tradeallornothing, because a Ttradesnapshot
    // needs an open market and none exists yet.
    allornothing([] {
        auto* market = new Ttrade();
        trade = owntrade(market);
        teamrenewall(market->freeplayer);
    });
}

void tradeweekstart(TStringGrid& recommended) {
    tradeallornothing([&] {
        Ttrade& t = openmarket();
        t.tlistmake();
        // The grid is cut back to its header row, so recommend adds rows to an empty list rather
        // than after an earlier week's rows.
        recommended.SetRowCount(1);
        t.recommend(recommended);
    });
}

void tradeoffers(TStringGrid& view) {
    tradeallornothing([&] {
        Ttrade& t = openmarket();
        // The loop starts at 1, so club 0 makes no offers here. nowteam picks the club that
        // offermake works for.
        for (int c = 1; c < teamcount; ++c) {
            t.nowteam = c;
            t.offermake();
        }
        t.offerlistmake(view);
    });
}

void tradejudge() {
    tradeallornothing([] { openmarket().offerjudge(); });
}

Ttradestep trademoves(TStringGrid& view) {
    return tradeallornothing([&] {
        Ttrade& t = openmarket();
        t.movemake();
        t.moveview(view);
        t.moveexec();
        // Every club grows, but club 0 is not given automenber.
        for (int c = 0; c < teamcount; ++c) {
            if (c != 0) teams[c]->automenber();
            teams[c]->growall();
        }
        t.week += 1;
        // The week starts at 1, so it reaches 4 only after the third week's moves.
        return t.week == 4 ? tslastmoved : tsweekready;
    });
}

void tradeclose() {
    tradeallornothing([] {
        // Called only for its throw when no market is open.
        openmarket();
        for (int c = 1; c < teamcount; ++c) teams[c]->formationload();
    });
    // The market is freed only after the step has succeeded, so when formationload throws the
    // market stays open.
    trade.reset();
}

void marketlist(TStringGrid& grid) {
    openmarket().tlistcopy(grid);
    postostr(grid, 3);
    legtostr(grid, 11);
    // With no data row, the header is left as an ordinary row.
    if (grid.RowCount() > 1) grid.SetFixedRows(1);
}

void marketfilter(TStringGrid& g, const Tmarketfilter& filter) {
    marketlist(g);
    // Each entry pairs a filter text with the column it is compared against: 3 for the attack
    // style, 11 for the leg.
    const std::array<std::pair<const std::string*, int>, 2> choices{{{&filter.atktype, 3}, {&filter.leg, 11}}};
    for (const auto& [chosen, col] : choices) {
        if (chosen->empty() || *chosen == "ALL" || g.RowCount() < 2) continue;
        // The walk runs from the bottom up, and each removed row also shrinks the row count by
        // one.
        for (int r = g.RowCount() - 1; r >= 1; --r)
            if (g.Cells(col, r) != *chosen) {
                rowdelete(g, r);
                droplast(g);
            }
    }
    // 39 is the default oldest age, so it applies no age cut.
    if (filter.maxage != 39 && g.RowCount() > 1) {
        // The cut from the end relies on this sort leaving the oldest rows last.
        colsort(g, 2, true);
        while (g.RowCount() > 1 && StrToInt(g.Cells(2, g.RowCount() - 1)) > filter.maxage) droplast(g);
    }
    for (int a = 0; a < abilitycount; ++a) {
        const std::int32_t limit = filter.minability[a];
        if (limit == 0 || g.RowCount() < 2) continue;
        // Ability a lives in column a+4. For example, with a limit of 60 and last rows holding 55
        // and 58, both rows are dropped and the cut stops at the first row holding 60 or more.
        colsort(g, a + 4, false);
        while (g.RowCount() > 1 && StrToInt(g.Cells(a + 4, g.RowCount() - 1)) < limit) droplast(g);
    }
}
