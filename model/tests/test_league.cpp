// A division's season: creation, opponent, matchday squad effects, result booking,
// ranking and the two table views.
#include <algorithm>

#include "model/tests/test_league_fixture.h"
#include "platform/core/Error.h"

namespace {

class DivisionTest : public LeagueTest {
protected:
    void SetUp() override { makestate(16); }
};

TEST_F(DivisionTest, CreationCopiesClubsAndNames) {
    teams[3]->name = "Renamed";  // after creation: the league keeps the old name
    const Tleague& l = div(2);
    for (int s = 0; s < leagueslots; ++s) {
        EXPECT_EQ(l.table[s][tcteam], s);
        for (int c = tcwon; c < tablecols; ++c) EXPECT_EQ(l.table[s][c], 0);
        EXPECT_EQ(l.teamname[s], Format("Club%.2d", s));
    }
    EXPECT_EQ(div(1).table[0][tcteam], 10);
    EXPECT_EQ(div(1).teamname[9], "Club19");
    EXPECT_EQ(l.day, -1);
    EXPECT_EQ(l.division, 2);
    EXPECT_EQ(l.goalranklist.Count(), 0);
    EXPECT_EQ(l.asistranklist.Count(), 0);
    for (const auto& d : l.schedule)
        for (const auto& f : d) EXPECT_EQ(f, (Tfixture{0, 0}));
    for (const auto& g : l.bggame) EXPECT_EQ(g, nullptr);
}

TEST_F(DivisionTest, OpponentIsSecondListedSideOfFixtureZero) {
    Tleague& l = div(1);
    l.schedule[3][0] = {0, 7};
    l.schedule[4][0] = {0, 2};
    l.day = 3;
    EXPECT_EQ(l.opponent(), 17);
    l.day = 4;
    EXPECT_EQ(l.opponent(), 12);
    l.day = -1;
    EXPECT_THROW(l.opponent(), EGameError);
}

TEST_F(DivisionTest, HomeSideByMatchday) {
    EXPECT_EQ(homeside(0), 1);
    EXPECT_EQ(homeside(1), 0);
    EXPECT_EQ(homeside(16), 1);
    EXPECT_EQ(homeside(17), 0);
    EXPECT_EQ(homeside(18), -1);
    EXPECT_EQ(homeside(26), -1);
}

TEST_F(DivisionTest, PrematchRaisesStartersAndUnsettlesReserves) {
    // Only club 5 (slot 5 of division 2) has reserves beyond the bench; the rest have 13.
    for (int c = 0; c < teamcount; ++c) setclub(c, c == 5 ? 17 : 13);
    // Reserves 13..16 with distances to the peak 0, 2, 3 and 7: draws of 0..4, 0..2, 0..1, 0..1.
    const std::array<int, 4> distance{0, 2, 3, 7};
    for (int k = 0; k < 4; ++k) member(5, 13 + k).age = 25 + distance[k];
    std::array<int, 17> worth{};
    for (int i = 0; i < 17; ++i) {
        member(5, i).motivation = 60;
        worth[i] = member(5, i).worth;
    }
    const int worth1 = member(12, 0).worth;
    SetRandomScript({4, 2, 1, 0});  // the largest draws where allowed, then 0
    div(1).prematch();
    div(2).prematch();
    EXPECT_EQ(RandomScriptLeft(), 0u);

    EXPECT_EQ(member(12, 0).worth, worth1 + 2);  // division 1
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(member(5, i).worth, worth[i] + 1) << i;
    for (int i = 11; i <= 16; ++i) EXPECT_EQ(member(5, i).worth, worth[i]) << i;
    const std::array<int, 6> motivation{60, 60, 60 - 6, 60 - 3, 60 - 1, 60};
    for (int i = 11; i <= 16; ++i) EXPECT_EQ(member(5, i).motivation, motivation[i - 11]) << i;
    for (int i = 0; i < 13; ++i) EXPECT_EQ(member(4, i).motivation, 50) << i;
}

// One result case: matchday, score and the expected form change of the defenders
// (members 0..4) and the others (5..10) of each side; from form 0 the form becomes it.
struct ResultCase {
    const char* what;
    int day;
    int s0, s1;
    int def0, other0, def1, other1;
};

class ResultTest : public DivisionTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, BooksTableAndStartersForm) {
    const ResultCase& c = GetParam();
    setday(c.day);
    Tleague& l = div(2);
    l.schedule[c.day][2] = {3, 6};
    l.score = {c.s0, c.s1};
    l.matchresult(2);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(member(3, i).form, i <= 4 ? c.def0 : c.other0) << c.what << " first side member " << i;
        EXPECT_EQ(member(6, i).form, i <= 4 ? c.def1 : c.other1) << c.what << " second side member " << i;
        EXPECT_EQ(member(3, i).formchange, 0);
    }
    const auto& a = l.table[3];
    const auto& b = l.table[6];
    EXPECT_EQ(a[tcfor], c.s0);
    EXPECT_EQ(a[tcagainst], c.s1);
    EXPECT_EQ(a[tcdiff], c.s0 - c.s1);
    EXPECT_EQ(b[tcfor], c.s1);
    EXPECT_EQ(b[tcdiff], c.s1 - c.s0);
    const int w = c.s0 > c.s1, d = c.s0 == c.s1, lost = c.s0 < c.s1;
    EXPECT_EQ((std::array<int, 4>{a[tcwon], a[tcdrawn], a[tclost], a[tcpoints]}),
              (std::array<int, 4>{w, d, lost, 3 * w + d}));
    EXPECT_EQ((std::array<int, 4>{b[tcwon], b[tcdrawn], b[tclost], b[tcpoints]}),
              (std::array<int, 4>{lost, d, w, 3 * lost + d}));
    for (int s : {0, 1, 2, 4, 5, 7, 8, 9}) EXPECT_EQ(l.table[s][tcpoints], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultTest,
                         ::testing::Values(
                             // Even day: the second-listed side is at home, the first gets the away +1.
                             ResultCase{"goalless draw, day 4", 4, 0, 0, 2, 0, 1, -1},
                             ResultCase{"away win 1:0, day 4", 4, 1, 0, 3, 2, -2, -3},
                             // Odd day: the first-listed side is at home.
                             ResultCase{"away win 1:3, day 5", 5, 1, 3, -3, -3, 2, 2},
                             ResultCase{"home win 2:1, day 5", 5, 2, 1, 1, 1, -1, -1},
                             // From day 18 nobody is away.
                             ResultCase{"neutral 2:1, day 20", 20, 2, 1, 1, 1, -2, -2},
                             ResultCase{"neutral 0:0, day 18", 18, 0, 0, 1, -1, 1, -1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DivisionTest, DivisionOneDayDecidesTheHomeRule) {
    leagues[0]->day = 18;
    Tleague& l = div(2);
    l.day = 4;  // would make the first-listed side away
    l.schedule[4][0] = {0, 1};
    l.score = {1, 0};
    l.matchresult(0);
    EXPECT_EQ(member(0, 0).form, 2);  // +1 win, +1 clean sheet, no away bonus
    EXPECT_EQ(member(0, 10).form, 1);
}

TEST_F(DivisionTest, BenchAppliesPendingChangesReservesDecay) {
    setday(4);
    Tleague& l = div(2);
    l.schedule[4][0] = {0, 1};
    member(0, 11).formchange = 2;  // a substitute's goal, say
    member(0, 12).form = 5;        // unused, nothing pending
    member(0, 13).form = 3;
    member(0, 14).form = -2;
    member(0, 15).form = 0;
    member(0, 10).formchange = 3;  // a starter's pending change is replaced
    l.score = {1, 1};
    l.matchresult(0);
    EXPECT_EQ(member(0, 11).form, 2);
    EXPECT_EQ(member(0, 11).formchange, 0);
    EXPECT_EQ(member(0, 12).form, 5);
    EXPECT_EQ(member(0, 13).form, 2);
    EXPECT_EQ(member(0, 14).form, -1);
    EXPECT_EQ(member(0, 15).form, 0);
    EXPECT_EQ(member(0, 10).form, 1);  // draw 0, away +1
}

TEST_F(DivisionTest, ThirteenMembersNobodyDecays) {
    setclub(0, 13);
    setday(1);
    Tleague& l = div(2);
    l.schedule[1][0] = {0, 1};
    member(0, 12).form = 4;
    l.score = {0, 3};
    l.matchresult(0);
    EXPECT_EQ(member(0, 12).form, 4);
    EXPECT_EQ(l.table[0][tclost], 1);
}

TEST_F(DivisionTest, BookingOutsideASeasonIsAnError) {
    Tleague& l = div(2);
    l.day = 27;
    EXPECT_THROW(l.matchresult(0), EGameError);
    l.day = 0;
    EXPECT_THROW(l.matchresult(5), EGameError);
}

// Ranking: table rows set directly as (GF, GA, Pts, previous rank).
class RankTest : public DivisionTest {
protected:
    void row(int slot, int gf, int ga, int pts, int rank = 0) {
        auto& r = div(2).table[slot];
        r[tcfor] = gf;
        r[tcagainst] = ga;
        r[tcdiff] = gf - ga;
        r[tcpoints] = pts;
        r[tcrank] = rank;
    }
    std::array<int, leagueslots> ranks() {
        std::array<int, leagueslots> r{};
        for (int s = 0; s < leagueslots; ++s) r[s] = div(2).table[s][tcrank];
        return r;
    }
};

TEST_F(RankTest, FirstRankingFallsBackToSlotOrder) {
    div(2).rankcalc();
    EXPECT_EQ(ranks(), (std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RankTest, PointsThenDifferenceThenGoalsThenPreviousRank) {
    row(0, 0, 9, 0, 0);
    row(1, 4, 2, 7, 1);   // Pts 7, GD +2
    row(2, 6, 1, 7, 2);   // Pts 7, GD +5: ahead of slot 1
    row(3, 9, 0, 10, 3);  // most points
    row(4, 3, 3, 4, 4);   // Pts 4, GD 0, GF 3
    row(5, 5, 5, 4, 5);   // Pts 4, GD 0, GF 5: ahead of slot 4
    row(6, 1, 6, 1, 6);   // Pts 1, GD -5: below GD 0
    row(7, 2, 2, 1, 7);
    row(8, 2, 5, 0, 9);  // all level with slot 9: the previous ranks decide
    row(9, 2, 5, 0, 8);
    div(2).rankcalc();
    // Order: 3, 2, 1, 5, 4, 7, 6, 9, 8, 0
    EXPECT_EQ(ranks(), (std::array<int, 10>{9, 2, 1, 0, 4, 3, 6, 5, 8, 7}));
}

TEST_F(RankTest, NegativeDifferencesKeepPreviousOrderOnTies) {
    for (int s = 0; s < leagueslots; ++s) row(s, 1, 4, 2, 9 - s);  // all level at GD -3
    row(4, 0, 9, 2, 5);                                            // GD -9, previously sixth: now last
    div(2).rankcalc();
    EXPECT_EQ(ranks(), (std::array<int, 10>{8, 7, 6, 5, 9, 4, 3, 2, 1, 0}));
}

TEST_F(RankTest, StandingsGridPlainAndPadded) {
    row(0, 1, 6, 1, 1);
    row(1, 7, 2, 9, 0);
    Tleague& l = div(2);
    for (int s = 2; s < leagueslots; ++s) l.table[s][tcrank] = std::max(2, s - 1);
    l.table[1][tcwon] = 3;
    l.table[0][tcdrawn] = 1;
    l.table[0][tclost] = 2;
    TStringGrid grid(3, 2);
    l.rankgrid(grid, false);
    EXPECT_EQ(grid.RowCount(), 11);
    EXPECT_EQ(grid.ColCount(), 10);
    EXPECT_EQ(grid.RowCommaText(0), "Teamname,勝,分,負,得,失,得失,勝点,,");
    EXPECT_EQ(grid.RowCommaText(1), "Club01,3,0,0,7,2,5,9,0,1");
    EXPECT_EQ(grid.RowCommaText(2), "Club00,0,1,2,1,6,-5,1,1,0");
    // Slots 2 and 3 share rank 2 and keep slot order.
    EXPECT_EQ(grid.RowCommaText(3), "Club02,0,0,0,0,0,0,0,2,2");
    EXPECT_EQ(grid.RowCommaText(4), "Club03,0,0,0,0,0,0,0,2,3");
    l.rankgrid(grid, true);
    EXPECT_EQ(grid.RowCommaText(2), "Club00,000,001,002,001,006,-005,001,001,0");
    EXPECT_EQ(grid.RowCommaText(10), "Club09,000,000,000,000,000,000,000,008,9");
}

TEST_F(DivisionTest, FixtureGridTextsAndHomeMarks) {
    Tleague& l = div(2);
    for (int d : {3, 4, 18}) l.schedule[d] = Tmatchday{{{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}}};
    TStringGrid grid(2, 2);
    setday(3);
    l.schedulegrid(grid);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.Height(), 130);
    EXPECT_EQ(grid.DefaultColWidth(), 20);
    EXPECT_EQ(grid.ColWidths(1), 75);
    EXPECT_EQ(grid.ColWidths(3), 75);
    EXPECT_EQ(grid.ColWidths(2), 20);
    EXPECT_EQ(grid.RowCommaText(0), "\" \",Teamname,\" \",Teamname,\" \"");
    EXPECT_EQ(grid.RowCommaText(1), "H,Club00,対,Club09,A");  // odd day: first-listed at home
    EXPECT_EQ(grid.RowCommaText(5), "H,Club04,対,Club05,A");
    setday(4);
    l.schedulegrid(grid);
    EXPECT_EQ(grid.RowCommaText(2), "A,Club01,対,Club08,H");
    setday(18);
    l.schedulegrid(grid);
    EXPECT_EQ(grid.Cells(0, 3), "");
    EXPECT_EQ(grid.Cells(4, 3), "");
    EXPECT_EQ(grid.Cells(1, 3), "Club02");
    EXPECT_EQ(grid.Cells(2, 3), "対");
}

}  // namespace
