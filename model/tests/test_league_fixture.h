#pragma once
// A fresh, small game state for the division tests: 20 clubs of placeholder players
// with known names and a formation of five defenders and six others, the season
// manager, and the two divisions of a new game (clubs 10..19 and 0..9).
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "testsupport/TempDir.h"

// Formation points: members 0..4 have marker corner x 160 or less (defensive quarter),
// 5..10 above it. Member 4 sits exactly on the edge (corner 160), member 5 just past it.
inline constexpr std::array<int, 11> kFormationX{6, 60, 100, 120, 166, 167, 300, 350, 400, 500, 600};

inline std::string playername(int club, int member) { return Format("P%.2d-%.2d", club, member); }

class LeagueTest : public ::testing::Test {
protected:
    // members: members of every club (at least 11).
    void makestate(int members = 16) {
        ClearRandomScript();
        SetRandSeed(1);
        // Test cases run as parallel processes: each works in a game folder of its own.
        if (previous_.empty()) previous_ = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
        ForceDirectories("data/tmp");
        leaguekanri = std::make_unique<Tleaguekanri>();
        for (int c = 0; c < teamcount; ++c) setclub(c, members);
        std::array<std::int32_t, leagueslots> d1{}, d2{};
        for (int s = 0; s < leagueslots; ++s) {
            d1[s] = s + 10;
            d2[s] = s;
        }
        leagues[0] = std::make_unique<Tleague>(d1, 1);
        leagues[1] = std::make_unique<Tleague>(d2, 2);
    }

    // Replaces club c by one of `members` placeholder players, all fit, form 0.
    void setclub(int c, int members) {
        teams[c] = std::make_unique<Tteam>(c);
        Tteam& t = *teams[c];
        t.name = Format("Club%.2d", c);
        for (int i = 0; i < members; ++i) {
            auto p = std::make_unique<Tplayer>(1, 6, c);
            p->name = playername(c, i);
            p->team = c;
            p->age = 25;
            p->peakage = 25;
            p->form = 0;
            p->formchange = 0;
            p->formbound = false;
            t.menber.push_back(std::move(p));
        }
        for (int i = 0; i < 11; ++i) t.pos[i] = TPoint{kFormationX[i], 240};
    }

    void TearDown() override {
        ClearRandomScript();
        freegamestate();
        if (!previous_.empty()) SetCurrentDir(previous_);
    }

    TempDir folder_;
    std::string previous_;

    static Tplayer& member(int club, int i) { return *teams[club]->menber[i]; }
    static Tleague& div(int d) { return *leagues[d - 1]; }

    // Sets both divisions to matchday d (the news advances them together).
    static void setday(int d) {
        leagues[0]->day = d;
        leagues[1]->day = d;
    }
};
