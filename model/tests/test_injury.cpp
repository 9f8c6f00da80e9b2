// Weekly injuries: the draw, the refill, recovery and the injured list.
#include <algorithm>

#include "testsupport/PlayerFixture.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

namespace {

class Injury : public Tgamefolder {
protected:
    // A club of `members` fit players with Str = Spe = 30, named M0, M1, ...
    static std::unique_ptr<Tteam> club(int teamno, int members, int doctor = 5) {
        auto c = std::make_unique<Tteam>(teamno);
        c->name = "Club" + std::to_string(teamno);
        c->doctor = doctor;
        for (int i = 0; i < members; ++i) {
            auto p = makeplain(i % 7, 30, teamno);
            p->name = "M" + std::to_string(i);
            c->menber.push_back(std::move(p));
        }
        return c;
    }

    // Draws for injurycheck: member i (walked from the last down) gets draw[i], others 11.
    static std::vector<int> draws(int members, const std::vector<std::pair<int, int>>& hurt) {
        std::vector<int> s(members, 11);
        for (auto [i, r] : hurt) s[members - 1 - i] = r;
        return s;
    }
};

}  // namespace

// R = 2 (Str - Spe) + 20 doctor^2 + 200 + 100 (min(i, 11) div 10): a scripted draw of R - 1
// is accepted, a draw of R is not (the script checks each draw against its bound).
TEST_F(Injury, DrawRangeByIndexStrengthSpeedAndDoctor) {
    struct Case {
        int doctor, str, spe, index, range;
    } const cases[] = {
        {0, 10, 89, 0, 42},   {0, 10, 89, 9, 42},   {0, 10, 89, 10, 142}, {0, 10, 89, 11, 142},   {5, 30, 30, 3, 700},
        {5, 30, 30, 10, 800}, {5, 30, 30, 14, 800}, {1, 89, 10, 0, 378},  {10, 50, 40, 12, 2320},
    };
    for (const Case& c : cases) {
        for (int draw : {c.range - 1, c.range}) {
            auto t = club(3, 15, c.doctor);
            t->menber[c.index]->ability[1] = c.str;
            t->menber[c.index]->ability[0] = c.spe;
            std::vector<int> script = draws(15, {});
            script[14 - c.index] = draw;
            SetRandomScript(script);
            TStringGrid grid;
            if (draw < c.range)
                EXPECT_NO_THROW(t->injurycheck(grid)) << c.index << " " << c.range;
            else
                EXPECT_THROW(t->injurycheck(grid), EGameError) << c.index << " " << c.range;
            ClearRandomScript();
        }
    }
}

// A draw of 0..10 injures for r div 2 + 2 matchdays; 11 and above leaves the player fit.
TEST_F(Injury, DrawGivesTheMatchdaysOut) {
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {4, 4}, {9, 6}, {10, 7}, {11, 0}, {699, 0}};
    for (auto [r, out] : cases) {
        auto t = club(6, 14);
        Tplayer* p = t->menber[2].get();
        SetRandomScript(draws(14, {{2, r}}));
        TStringGrid grid;
        t->injurycheck(grid);
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(p->injury, out) << r;
        const bool hurt = out > 0;
        EXPECT_EQ(t->injured.size(), hurt ? 1u : 0u);
        EXPECT_EQ(t->menber.size(), hurt ? 13u : 14u);
        EXPECT_EQ(p->team, 6);  // in the injured list he is still the club's player
        if (hurt) {
            EXPECT_EQ(t->injured[0].get(), p);
            EXPECT_EQ(t->menber[2]->name, "M13");  // the last member took his place
        }
    }
}

// Club 0's grid: the whole member list, line-up numbers 01..11, "怪我" beside the new
// injuries, value column and row objects cleared. Other clubs leave the grid alone.
TEST_F(Injury, ClubZeroGridMarksTheNewInjuries) {
    auto t = club(0, 13);
    SetRandomScript(draws(13, {{12, 0}, {4, 10}}));
    TStringGrid grid;
    t->injurycheck(grid);
    ASSERT_EQ(grid.ColCount(), 17);
    ASSERT_EQ(grid.RowCount(), 14);
    EXPECT_EQ(grid.FixedCols(), 1);
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(grid.Cells(0, r), r >= 1 && r <= 11 ? Format("%.2d", r) : "") << r;
        EXPECT_EQ(grid.Objects(0, r), nullptr);
        EXPECT_EQ(grid.Cells(12, r), r == 5 || r == 13 ? "怪我" : "") << r;
    }
    EXPECT_EQ(grid.Cells(1, 5), "M4");
    EXPECT_EQ(grid.Cells(1, 13), "M12");
    EXPECT_EQ(t->injured.size(), 2u);
    EXPECT_EQ(t->injured[0]->name, "M12");
    EXPECT_EQ(t->injured[1]->name, "M4");

    auto other = club(1, 13);
    TStringGrid untouched(3, 2);
    SetRandomScript(draws(13, {{0, 0}}));
    other->injurycheck(untouched);
    EXPECT_EQ(untouched.ColCount(), 3);
    EXPECT_EQ(untouched.Cells(0, 1), "");
}

// Below eleven members the best youth player (ability sum, ties: earlier) is promoted and
// opens a season entry; an empty youth list gets a new youth player first.
TEST_F(Injury, RefillFromTheYouthWithACareerEntry) {
    leaguekanri->season = 4;
    auto t = club(8, 11);
    for (auto [n, a] : {std::pair{"Y0", 20}, std::pair{"Y1", 25}, std::pair{"Y2", 25}}) {
        auto y = makeplain(3, a, 8);
        y->name = n;
        y->career = "/3*8*ﾕｰｽ";
        t->youth.push_back(std::move(y));
    }
    SetRandomScript(draws(11, {{0, 3}, {7, 5}}));
    TStringGrid grid;
    t->injurycheck(grid);
    ASSERT_EQ(t->menber.size(), 11u);
    EXPECT_EQ(t->menber[9]->name, "Y1");
    EXPECT_EQ(t->menber[10]->name, "Y2");
    EXPECT_EQ(t->menber[10]->career, "/3*8*ﾕｰｽ/4*8**");
    EXPECT_EQ(t->menber[10]->team, 8);
    ASSERT_EQ(t->youth.size(), 1u);
    EXPECT_EQ(t->youth[0]->name, "Y0");

    // No youth at all: each missing member is a youth player made for the purpose.
    auto bare = club(9, 11);
    SetRandomScript(draws(11, {{1, 0}, {2, 0}}));
    bare->injurycheck(grid);
    ClearRandomScript();
    EXPECT_EQ(bare->menber.size(), 11u);
    EXPECT_TRUE(bare->youth.empty());
    EXPECT_EQ(bare->injured.size(), 2u);
    EXPECT_EQ(bare->menber[10]->career, "/4*9**");
}

// Recovery: one matchday less and form -2 each week; back at the end of the member list
// at 0. Healing all returns everyone without a form change.
TEST_F(Injury, HealingWeeklyAndAll) {
    auto t = club(5, 12);
    EXPECT_EQ(t->injuryheal(false), 0);
    EXPECT_EQ(t->injuryheal(true), 0);
    const std::pair<const char*, int> hurt[] = {{"A", 1}, {"B", 3}, {"C", 1}};
    for (auto [n, d] : hurt) {
        auto p = makeplain(2, 30, 5);
        p->name = n;
        p->injury = d;
        p->form = 4;
        t->injured.push_back(std::move(p));
    }
    EXPECT_EQ(t->injuryheal(false), 2);
    ASSERT_EQ(t->menber.size(), 14u);
    EXPECT_EQ(t->menber[12]->name, "C");  // walked from the last injured down
    EXPECT_EQ(t->menber[13]->name, "A");
    EXPECT_EQ(t->menber[13]->form, 0);  // -2 against positive form counts double
    EXPECT_EQ(t->menber[13]->team, 5);
    ASSERT_EQ(t->injured.size(), 1u);
    EXPECT_EQ(t->injured[0]->injury, 2);
    EXPECT_EQ(t->injured[0]->form, 0);

    t->injured[0]->form = 3;
    EXPECT_EQ(t->injuryheal(true), 1);
    EXPECT_TRUE(t->injured.empty());
    EXPECT_EQ(t->menber.back()->name, "B");
    EXPECT_EQ(t->menber.back()->form, 3);
    EXPECT_EQ(t->menber.back()->injury, 0);
}

// A player hurt for two matchdays on this week's page is back on next week's.
TEST_F(Injury, TwoMatchdaysOutIsBackNextWeek) {
    auto t = club(0, 12);
    TStringGrid grid;
    SetRandomScript(draws(12, {{6, 1}}));
    t->injurycheck(grid);
    EXPECT_EQ(t->injuryheal(false), 0);
    ASSERT_EQ(t->injured.size(), 1u);
    EXPECT_EQ(t->injured[0]->injury, 1);

    SetRandomScript(draws(11, {}));
    t->injurycheck(grid);
    EXPECT_EQ(t->injuryheal(false), 1);
    EXPECT_EQ(t->menber.back()->name, "M6");
    EXPECT_TRUE(t->injured.empty());
}

// The injured list: each player's row with "あと" n "節" in place of his value.
TEST_F(Injury, InjuredListGrid) {
    auto t = club(2, 11);
    TStringGrid grid;
    t->injurygrid(grid);
    EXPECT_FALSE(grid.Visible());

    for (auto [n, d] : {std::pair{"A", 3}, std::pair{"B", 6}}) {
        auto p = makeplain(6, 40, 2);
        p->name = n;
        p->injury = d;
        t->injured.push_back(std::move(p));
    }
    TStringGrid list;
    list.SetFixedCols(1);
    t->injurygrid(list);
    EXPECT_EQ(list.ColCount(), 16);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.FixedCols(), 0);
    EXPECT_EQ(list.FixedRows(), 1);
    EXPECT_EQ(list.Cells(11, 0), "怪我");
    std::vector<std::string> row = SplitCommaText(t->injured[1]->datatext());
    row[11] = "あと6節";
    for (int c = 0; c < 15; ++c) EXPECT_EQ(list.Cells(c, 2), row[c]) << c;
    EXPECT_EQ(list.Cells(11, 1), "あと3節");
    EXPECT_EQ(list.Cells(0, 1), "A");
}
