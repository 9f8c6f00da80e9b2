#pragma once
// The model tests' game folder (small name lists, data/tmp, a season manager) with 20
// clubs and the two divisions of a new game (clubs 10..19 in division 1, 0..9 in division 2).
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "match/Umatch.h"
#include "testsupport/PlayerFixture.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"

// A 4-4-2 of marker centres for a side attacking toward x = 640; slot 0 the keeper.
inline constexpr std::array<TPoint, 11> kFormation{{{16, 240},
                                                    {114, 138},
                                                    {130, 404},
                                                    {98, 222},
                                                    {164, 62},
                                                    {108, 318},
                                                    {212, 164},
                                                    {188, 228},
                                                    {262, 240},
                                                    {224, 318},
                                                    {236, 74}}};
// Position types of the plain clubs' members 0..12: keeper, four defenders, four
// midfielders, two forwards; bench: a centre back and a forward.
inline constexpr std::array<int, 13> kPlainTypes{0, 1, 1, 1, 2, 3, 4, 5, 5, 6, 6, 1, 6};

class GameTest : public Tgamefolder {
protected:
    void SetUp() override {
        Tgamefolder::SetUp();
        ClearRandomScript();
        SetRandSeed(4321);
        for (int c = 0; c < teamcount; ++c) plainclub(c, 13);
        leaguekanri->seasonstart();
        setday(0);
    }

    // Club c of `members` placeholder players: every ability a, form 0, motivation 50,
    // types by kPlainTypes (forwards beyond member 12), the 4-4-2.
    static void plainclub(int c, int members, int a = 50) {
        teams[c] = std::make_unique<Tteam>(c);
        Tteam& t = *teams[c];
        t.name = Format("Club%.2d", c);
        for (int i = 0; i < members; ++i) {
            auto p = std::make_unique<Tplayer>(1, 6, c);
            p->name = Format("P%.2d-%.2d", c, i);
            p->ability.fill(a);
            p->atktype = i < 13 ? kPlainTypes[i] : 6;
            p->age = 25;
            p->peakage = 25;
            p->form = 0;
            p->formchange = 0;
            p->setmotivation(50);
            t.menber.push_back(std::move(p));
        }
        t.pos = kFormation;
    }

    // Club c generated as a new game makes it, lined up automatically on the 4-4-2.
    static void generatedclub(int c, int level) {
        teams[c] = std::make_unique<Tteam>(level, c < 10 ? 1 : 2, c);
        teams[c]->name = Format("Club%.2d", c);
        teams[c]->automenber();
        teams[c]->pos = kFormation;
    }

    static void setday(int d) {
        leagues[0]->day = d;
        leagues[1]->day = d;
    }
    static Tplayer& member(int club, int i) { return *teams[club]->menber[i]; }

    static bool goalfilesgone() { return !FileExists(goalfile(0)) && !FileExists(goalfile(1)); }
};

// One match between clubs 3 and 4, made afresh for each case of a table.
class OneMatch : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fresh();
    }
    void fresh() { game = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4}); }
    Tgame& g() { return *game; }
    std::unique_ptr<Tgame> game;
};

inline void placeman(Tman& m, int x, int y) {
    m.x = x;
    m.y = y;
    m.fx = x;
    m.fy = y;
}

inline void placeball(Tball& b, int x, int y, double z = 0) {
    b.x = x;
    b.y = y;
    b.fx = x;
    b.fy = y;
    b.z = z;
}
