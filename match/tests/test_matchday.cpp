// The steps of a matchday without a display, on a new game: the preparation in both modes,
// the skip loop playing and booking every fixture, one step of the watched match with the
// other fixtures in step, the stoppage-time rule, the booking at the final whistle and the
// friendly's set-up. A step that fails, or a skip loop that is stopped, leaves the game and
// data/tmp as before, and the press after does the step once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "match/Umatchday.h"
#include "model/Urecord.h"
#include "model/Usnapshot.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "testsupport/FaultWalk.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/SeasonRun.h"

namespace {

namespace fs = std::filesystem;

// Under the sanitizers a whole matchday is slow: the skip cases play it fewer times there.
constexpr bool kSanitized = seasonrun::sanitized;

class Matchday : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetCurrentDir();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = seasonrun::gamefolder("soccer-matchday-" + std::to_string(getpid()) + "-" + info->name());
        seasonrun::newgame();
        SetRandSeed(2718);
        leaguekanri->seasonstart();
        for (auto& l : leagues) l->day += 1;
    }
    void TearDown() override {
        freegamestate();
        SetCurrentDir(previous_);
        fs::remove_all(folder_);
    }

    static fingerprint::Tprint state() { return fingerprint::take(); }
    static int played(const Tleague& l, int slot) {
        const auto& r = l.table[slot];
        return r[tcwon] + r[tcdrawn] + r[tclost];
    }
    static std::vector<int> playedall() {
        std::vector<int> out;
        for (const auto& l : leagues)
            for (int s = 0; s < leagueslots; ++s) out.push_back(played(*l, s));
        return out;
    }

    fs::path folder_;
    std::string previous_;
};

TEST_F(Matchday, WatchModePreparesWithoutPlaying) {
    const Tabilities exp = teams[7]->menber[0]->exp;
    bool called = false;
    EXPECT_TRUE(preparematchday(false, [&](std::int32_t, std::int32_t) { return called = true; }));
    EXPECT_FALSE(called);
    EXPECT_NE(teams[7]->menber[0]->exp, exp) << "every club trains";
    EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 0));
    for (const auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
}

// Failure 1: a scorer file of division 2 cannot be written at the end of the skip loop,
// after division 1 has been played and booked.
TEST_F(Matchday, ASkippedMatchdayThatFailsIsPutBackAndTheRetryPlaysItOnce) {
    const Tgamesnapshot start;
    start.restore();
    const fingerprint::Tprint before = state();

    std::vector<std::pair<int, int>> seen;
    ASSERT_TRUE(preparematchday(true, [&](std::int32_t d, std::int32_t step) {
        if (step == 0 || step == skipsteps - 1) seen.emplace_back(d, step);
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {1, skipsteps - 1}, {2, 0}, {2, skipsteps - 1}}));
    EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 1));
    for (const auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    EXPECT_TRUE(FindFiles("data/tmp/goal*").empty());
    const fingerprint::Tprint once = state();
    EXPECT_TRUE(once.find("data/tmp/200") && once.find("data/tmp/101")) << "the scorer lists of the matchday";

    start.restore();
    ASSERT_EQ(fingerprint::difference(before, state()), "");
    fs::create_directory("data/tmp/200");  // stands where division 2's first scorer list goes
    EXPECT_THROW(preparematchday(true), EGameError);
    EXPECT_EQ(fingerprint::difference(before, state()), "") << "nothing of division 1's matches nor of the training is kept";
    for (const auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    fs::remove("data/tmp/200");
    ASSERT_TRUE(preparematchday(true));
    // The retry plays the matchday once: every club one match, the same scorer lists.
    EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 1));
    EXPECT_EQ(*state().find("files"), *once.find("files"));
}

// A retry after a failure plays the same matches as a clean run from the same state: every
// kick-off reseeds the generator from SOCCER_SEED and the count of seedings, which the
// snapshot puts back with the seed (with the clock no two runs could be compared).
TEST_F(Matchday, ARetriedMatchdayEqualsACleanRunFromTheSameState) {
    setenv("SOCCER_SEED", "matchday-retry", 1);
    const struct Tunset {
        ~Tunset() { unsetenv("SOCCER_SEED"); }
    } unset;
    Tgamesnapshot().restore();
    const Tgamesnapshot start;
    start.restore();
    ASSERT_TRUE(preparematchday(true));
    const fingerprint::Tprint once = state();
    start.restore();
    fs::create_directory("data/tmp/200");
    EXPECT_THROW(preparematchday(true), EGameError);
    fs::remove("data/tmp/200");
    ASSERT_TRUE(preparematchday(true));
    EXPECT_EQ(fingerprint::difference(once, state()), "");
}

// The window goes away in the middle of the loop: the matchday is as before.
TEST_F(Matchday, AStoppedSkipLoopLeavesTheMatchdayAsBefore) {
    if (kSanitized) GTEST_SKIP() << "a whole matchday more under the sanitizers";
    const fingerprint::Tprint before = state();
    int steps = 0;
    EXPECT_FALSE(preparematchday(true, [&](std::int32_t d, std::int32_t step) {
        ++steps;
        return !(d == 2 && step == 100);
    }));
    EXPECT_EQ(steps, skipsteps + 101);
    EXPECT_EQ(fingerprint::difference(before, state()), "");
}

TEST_F(Matchday, AFailedPreparationIsPutBack) {
    const fingerprint::Tprint before = state();
    const std::string formations = ReadWholeFile("data/formation.txt");
    DeleteFile("data/formation.txt");
    EXPECT_THROW(preparematchday(false), EGameError);
    EXPECT_EQ(fingerprint::difference(before, state()), "") << "club 0 and the clubs before the failure are not trained";
    AtomicWriteFile("data/formation.txt", formations);
    const Tgamesnapshot start;
    ASSERT_TRUE(preparematchday(false));
    const fingerprint::Tprint once = state();
    start.restore();
    ASSERT_TRUE(preparematchday(false));
    EXPECT_EQ(fingerprint::difference(once, state()), "");
}

TEST_F(Matchday, StoppageTimeEndsTheMatchOnceInFiftyAfterFullTime) {
    // Before and at full time (and the step after) nothing is drawn.
    SetRandSeed(99);
    for (std::int32_t t : {0, 4, fulltime, fulltime + tickstep}) EXPECT_FALSE(stoppageover(t)) << t;
    EXPECT_EQ(RandSeed(), 99u);
    int ended = 0;
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
        SetRandSeed(seed);
        const bool expected = Random(50) == 0;
        SetRandSeed(seed);
        EXPECT_EQ(stoppageover(fulltime + 2 * tickstep), expected) << seed;
        ended += expected;
    }
    EXPECT_GT(ended, 0);
    EXPECT_LT(ended, 30);
}

// The watched match and the other fixtures in step: created at tick 0 and stepped; at
// full time they end and wait, unbooked, for the final whistle, which books the whole
// matchday: every fixture of both divisions, the scorer lists and the replay's result.
TEST_F(Matchday, TheWatchedMatchStepsTheOtherFixturesAndTheWhistleBooksThemAll) {
    ASSERT_TRUE(preparematchday(false));
    ASSERT_EQ(leaguekanri->mydiv, 2);
    std::unique_ptr<Tgame> game = watchedmatch();
    EXPECT_EQ(game->team, (std::array<std::int32_t, 2>{0, playerleague().opponent()}));
    std::vector<std::string> reports;
    const auto report = [&](const std::string& m) { reports.push_back(m); };
    Tendedfixtures ended;
    std::int32_t tick = 0;
    EXPECT_FALSE(watchedstep(*game, tick, true, ended, report));
    EXPECT_EQ(tick, tickstep);
    EXPECT_FALSE(leagues[1]->bggame[0]) << "fixture 0 of the player's division is the watched one";
    for (int m = 1; m < dayfixtures; ++m) EXPECT_TRUE(leagues[1]->bggame[m]);
    for (int m = 0; m < dayfixtures; ++m) EXPECT_TRUE(leagues[0]->bggame[m]);
    EXPECT_FALSE(watchedstep(*game, tick, true, ended, report));

    tick = fulltime;
    EXPECT_FALSE(watchedstep(*game, tick, true, ended, report));
    EXPECT_EQ(tick, fulltime + tickstep);
    EXPECT_TRUE(reports.empty());
    for (const auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    std::vector<std::pair<int, int>> order;
    for (const Tendedfixture& f : ended) order.emplace_back(f.division, f.fixture);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 0)) << "nothing is booked before the whistle";
    EXPECT_TRUE(FindFiles("data/tmp/goal*").empty());

    bookwatchedmatch(game, ended, 6 * tickstep, true);
    EXPECT_FALSE(game);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 1));
    EXPECT_TRUE(FindFiles("data/tmp/goal*").empty());
    for (int d = 1; d <= 2; ++d)
        for (int m = 0; m < dayfixtures; ++m)
            for (int side = 0; side < 2; ++side) EXPECT_TRUE(FileExists("data/tmp/" + IntToStr(d * 100 + m * 10 + side)));
    TStringList s0, s1;
    s0.LoadFromFile("data/tmp/200");
    s1.LoadFromFile("data/tmp/201");
    EXPECT_TRUE(FileExists("data/tmp/result" + Format("%.2d%.2d", s0.Count(), s1.Count()) + ".dat"));
}

// The whole watched matchday up to its final whistle, from the same start every time.
struct Twhistle {
    std::unique_ptr<Tgame> game;
    Tendedfixtures ended;
};

Twhistle playtowhistle() {
    Twhistle w;
    w.game = watchedmatch();
    w.game->vtr = std::make_unique<TStringList>();  // the replay on: match.dat and the result file too
    std::int32_t tick = 0;
    const auto report = [](const std::string& m) { ADD_FAILURE() << m; };
    while (!watchedstep(*w.game, tick, true, w.ended, report)) w.game->vtrrecord();
    return w;
}

// A scorer list of the matchday cannot be written at the whistle: one of a background
// fixture of the other division, or the player's own. Nothing of the matchday is booked,
// the message names the file; with the cause gone the same booking books it once, equal
// to a run in which it never failed.
TEST_F(Matchday, AWatchedMatchdayThatCannotBeBookedBooksNothingAndThePressAfterBooksItOnce) {
    setenv("SOCCER_SEED", "watched-booking", 1);
    const struct Tunset {
        ~Tunset() { unsetenv("SOCCER_SEED"); }
    } unset;
    ASSERT_TRUE(preparematchday(false));
    const Tgamesnapshot start;
    Twhistle clean = playtowhistle();
    bookwatchedmatch(clean.game, clean.ended, 5 * tickstep, true);
    const fingerprint::Tprint once = fingerprint::take();

    for (const char* blocked : {"data/tmp/110", "data/tmp/201"}) {
        SCOPED_TRACE(blocked);
        if (kSanitized && std::string(blocked) == "data/tmp/110") continue;  // one match less under the sanitizers
        start.restore();
        Twhistle w = playtowhistle();
        const fingerprint::Tprint before = fingerprint::take();
        fs::create_directory(blocked);
        try {
            bookwatchedmatch(w.game, w.ended, 5 * tickstep, true);
            ADD_FAILURE() << "the booking went through";
        } catch (const EGameError& e) {
            EXPECT_NE(std::string(e.what()).find(blocked), std::string::npos) << e.what();
        }
        fs::remove(blocked);
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
        EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 0));
        ASSERT_TRUE(w.game) << "the match is kept for the next press";
        EXPECT_EQ(w.ended.size(), 9u);
        bookwatchedmatch(w.game, w.ended, 5 * tickstep, true);
        EXPECT_EQ(fingerprint::difference(once, fingerprint::take()), "");
        EXPECT_EQ(playedall(), std::vector<int>(2 * leagueslots, 1));
    }
}

// The matchday at its whistle made quickly for a walk of every failure point: each match
// kicked off and given goals (with assists and an own goal), the ended ones with their
// bench effects drawn.
Twhistle madewhistle() {
    Twhistle w;
    w.game = watchedmatch();
    w.game->vtr = std::make_unique<TStringList>();
    w.game->vtrrecord();
    w.game->goallist[0].Add("1209");
    w.game->goallist[0].Add("500710");
    w.game->goallist[1].Add("8899");
    for (const int d : {2, 1})
        for (int m = d == 2 ? 1 : 0; m < dayfixtures; ++m) {
            Tleague& l = *leagues[d - 1];
            const Tfixture& f = l.fixture(m);
            Tgameptr g = makegame({l.table[f[0]][tcteam], l.table[f[1]][tcteam]});
            for (int k = 0; k < m % 3; ++k) g->goallist[k % 2].Add(Format("%.2d%.2d%.2d", 20 + k, 10 - k, 3 + k));
            g->benchend();
            w.ended.push_back({d, m, std::move(g)});
        }
    return w;
}

TEST_F(Matchday, EveryFailurePointOfTheWatchedBookingIsPutBackAndThePressAfterBooksOnce) {
    ASSERT_TRUE(preparematchday(false));
    const Tgamesnapshot start;
    Twhistle w;
    const auto setup = [&] {
        w = madewhistle();
        start.restore();
    };
    const auto step = [&] { bookwatchedmatch(w.game, w.ended, 3 * tickstep, true); };
    for (const bool fulldisk : {false, true}) {
        SCOPED_TRACE(fulldisk ? "full disk" : "one failed operation");
        const faultwalk::Twalk walk = faultwalk::walk(setup, step, fulldisk);
        EXPECT_GT(walk.failures, fulldisk ? 20 : 80) << "the booking writes and reads every fixture's files";
    }
}

TEST_F(Matchday, AFriendlyIsASeasonOfBothClubsOnMatchday18) {
    freegamestate();
    freshgame();
    friendlysetup();
    for (const auto& l : leagues) {
        ASSERT_TRUE(l);
        EXPECT_EQ(l->day, 18);
    }
    EXPECT_EQ(homesidetoday(), -1) << "nobody at home";
    const Tfixture f = playerleague().fixture(0);
    EXPECT_EQ(playerleague().table[f[0]][tcteam] + playerleague().table[f[1]][tcteam], 1) << "club 0 meets club 1";

    // A set-up that fails leaves the fresh game as it was.
    freegamestate();
    freshgame();
    leaguekanri->div1list = "xx";
    const fingerprint::Tprint before = state();
    EXPECT_THROW(friendlysetup(), EGameError);
    EXPECT_EQ(fingerprint::difference(before, state()), "");
    EXPECT_FALSE(leagues[0] || leagues[1]);
}

}  // namespace
