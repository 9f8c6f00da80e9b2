// Background matches: a whole matchday of both divisions played and booked without a
// display, and the runner's ownership of its matches.
#include <filesystem>

#include "match/tests/test_game_fixture.h"
#include "testsupport/Fingerprint.h"
#include "platform/core/Error.h"

namespace {

class Background : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        leagues[0]->makeschedule();
        leagues[1]->makeschedule();
        setday(3);
    }
    static Tleague& div(int d) { return *leagues[d - 1]; }
    static int played(const Tleague& l, int slot) {
        const auto& r = l.table[slot];
        return r[tcwon] + r[tcdrawn] + r[tclost];
    }
    // Every slot played as given; points, goal difference and the totals agree.
    static void consistent(const Tleague& l, const std::array<int, leagueslots>& games) {
        int gf = 0, ga = 0, won = 0, lost = 0;
        for (int s = 0; s < leagueslots; ++s) {
            SCOPED_TRACE(s);
            const auto& r = l.table[s];
            EXPECT_EQ(played(l, s), games[s]);
            EXPECT_EQ(r[tcpoints], 3 * r[tcwon] + r[tcdrawn]);
            EXPECT_EQ(r[tcdiff], r[tcfor] - r[tcagainst]);
            gf += r[tcfor];
            ga += r[tcagainst];
            won += r[tcwon];
            lost += r[tclost];
        }
        EXPECT_EQ(gf, ga);
        EXPECT_EQ(won, lost);
    }
};

TEST_F(Background, AWholeMatchdayIsPlayedAndBooked) {
    div(1).bgmatch(true, 0);
    div(2).bgmatch(false, 0);
    // Created, not stepped.
    for (int m = 0; m < dayfixtures; ++m) {
        ASSERT_TRUE(div(1).bggame[m]);
        const Tgame& g = *div(1).bggame[m];
        const Tfixture& f = div(1).fixture(m);
        EXPECT_EQ(g.team, (std::array<std::int32_t, 2>{div(1).table[f[0]][tcteam], div(1).table[f[1]][tcteam]}));
        EXPECT_EQ(g.ball.x, 319);
        EXPECT_EQ(g.ball.speed, 2.0);
    }
    EXPECT_FALSE(div(2).bggame[0]);  // the watched match is not the runner's
    for (int m = 1; m < dayfixtures; ++m) EXPECT_TRUE(div(2).bggame[m]);

    // The player's match runs beside them, as the match window runs it.
    auto watched = std::make_unique<Tgame>(std::array<std::int32_t, 2>{0, div(2).opponent()});
    for (int t = tickstep; t <= fulltime; t += tickstep) {
        watched->play(t);
        div(2).bgmatch(false, t);
        div(1).bgmatch(true, t);
        if (t == 40000) {
            EXPECT_EQ(div(1).bggame[2]->clock, 4000);
            EXPECT_EQ(played(div(1), 0), 0);
        }
    }
    EXPECT_TRUE(goalfilesgone());
    std::array<int, leagueslots> games{};
    games.fill(1);
    consistent(div(1), games);
    const Tfixture f0 = div(2).fixture(0);
    games[f0[0]] = games[f0[1]] = 0;
    consistent(div(2), games);
    for (int d : {1, 2})
        for (const auto& g : div(d).bggame) EXPECT_FALSE(g);
    for (int m = 0; m < dayfixtures; ++m) {
        EXPECT_TRUE(FileExists("data/tmp/1" + IntToStr(m) + "0"));
        EXPECT_EQ(FileExists("data/tmp/2" + IntToStr(m) + "1"), m != 0);
    }
    // Goals booked are goals scored: the scorer lines match the table.
    for (int m = 0; m < dayfixtures; ++m) {
        const Tfixture& f = div(1).fixture(m);
        TStringList lines;
        lines.LoadFromFile("data/tmp/1" + IntToStr(m) + "0");
        EXPECT_EQ(lines.Count(), div(1).table[f[0]][tcfor]);
    }

    // Past the end nothing happens; the watched match is booked after stoppage time.
    div(2).bgmatch(false, 54004);
    div(1).bgmatch(true, 54004);
    endgame(watched);
    div(2).goalload(0);
    div(2).matchresult(0);
    games.fill(1);
    consistent(div(2), games);
    EXPECT_TRUE(goalfilesgone());
}

TEST_F(Background, ADivisionFreedMidMatchdayLeavesNothing) {
    div(1).bgmatch(true, 0);
    for (int t = 4; t <= 400; t += 4) div(1).bgmatch(true, t);
    div(1).bggame[1]->goallist[0].Add("0101");
    // The game as it is with the division simply gone, before its matches can end.
    auto division = std::move(leagues[0]);
    const fingerprint::Tprint gone = fingerprint::take();
    leagues[0] = std::move(division);
    leagues[0].reset();
    // Dropped unfinished: no goal file, no bench effects, nothing else of the matches.
    EXPECT_EQ(fingerprint::difference(gone, fingerprint::take()), "");
    EXPECT_TRUE(goalfilesgone());
}

TEST_F(Background, AFailedGoalFileStopsTheBookingAndLeavesNoFile) {
    div(1).bgmatch(true, 0);
    std::filesystem::create_directories(goalfile(1));
    EXPECT_THROW(div(1).bgmatch(true, fulltime), EGameError);
    EXPECT_FALSE(FileExists(goalfile(0)));
    EXPECT_FALSE(div(1).bggame[0]);  // ended, and freed
    for (int s = 0; s < leagueslots; ++s) EXPECT_EQ(played(div(1), s), 0);
    // The fixtures not reached are still held, and are booked once the folder is mended.
    std::filesystem::remove(goalfile(1));
    div(1).bgmatch(true, fulltime);
    const Tfixture f = div(1).fixture(0);
    std::array<int, leagueslots> games{};
    games.fill(1);
    games[f[0]] = games[f[1]] = 0;
    consistent(div(1), games);
    EXPECT_TRUE(goalfilesgone());
}

}  // namespace
