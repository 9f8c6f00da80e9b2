// The match core: kick-off, body contacts, pitch bounds, the clock and the end of a match.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "match/tests/test_game_fixture.h"
#include "platform/core/Error.h"

namespace {

using MatchCore = GameTest;

TEST_F(MatchCore, HomeBonusFollowsDivisionOnesDay) {
    struct Case {
        int day;
        bool home0, home1;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, false}, Case{17, true, false}, Case{18, false, false},
                         Case{26, false, false}}) {
        SCOPED_TRACE(c.day);
        leagues[0]->day = c.day;
        leagues[1]->day = 5;  // division 2's day is never read
        Tgame g({3, 4});
        EXPECT_EQ(g.home, (std::array<bool, 2>{c.home0, c.home1}));
        // Condition 0 and strength 50: 51 away, 61 at home, in every slot.
        EXPECT_EQ(g.man[0][1].strength, c.home0 ? 61 : 51);
        EXPECT_EQ(g.man[1][10].strength, c.home1 ? 61 : 51);
        EXPECT_DOUBLE_EQ(g.man[1][0].speed, (c.home1 ? 60 : 50) * 0.0045 + 0.5);
    }
    leagues[0].reset();
    EXPECT_THROW(Tgame({3, 4}), EGameError);
}

TEST_F(MatchCore, StateRightAfterKickOff) {
    for (int r : {0, 1}) {
        SetRandomScript({r});
        Tgame g({3, 4});
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(g.team, (std::array<std::int32_t, 2>{3, 4}));
        EXPECT_EQ((std::array<int, 2>{g.ball.x, g.ball.y}), (std::array<int, 2>{319, 239}));
        EXPECT_EQ(g.ball.fx, 319.0);
        EXPECT_EQ(g.ball.fy, 239.0);
        EXPECT_EQ(g.ball.speed, 2.0);
        EXPECT_EQ(g.ball.z, 0.0);
        EXPECT_EQ(g.ball.vz, 0.0);
        EXPECT_EQ(g.ball.spin, 0.0);
        EXPECT_FALSE(g.ball.post);
        EXPECT_EQ(g.ball.angle, r == 1 ? 0.0 : std::numbers::pi);
        EXPECT_EQ(g.phase, (std::array<std::int32_t, 2>{1, 1}));
        EXPECT_EQ(g.change[0], Tchange{});
        EXPECT_EQ(g.change[1], (Tchange{-1, -1}));
        EXPECT_EQ(g.clock, 0);
        EXPECT_EQ(g.goalcount, 0);
        EXPECT_EQ(g.kick.zikyo, "試合開始");
        EXPECT_EQ(g.kick.last, Ttouch{});
        EXPECT_EQ(g.goallist[0].Count() + g.goallist[1].Count(), 0);
        EXPECT_FALSE(g.vtr);
    }
    Tgame g({3, 4});
    // Side 0's keeper stands on his marker with home x 0; side 1's on his goal line.
    EXPECT_EQ((std::array<int, 4>{g.man[0][0].x, g.man[0][0].y, g.man[0][0].homex, g.man[0][0].homey}),
              (std::array<int, 4>{16, 240, 0, 240}));
    EXPECT_EQ((std::array<int, 4>{g.man[1][0].x, g.man[1][0].y, g.man[1][0].homex, g.man[1][0].homey}),
              (std::array<int, 4>{640, 240, 640, 240}));
    // Side 1 mirrored through the centre.
    const Tman& m = g.man[1][4];
    EXPECT_EQ((std::array<int, 4>{m.x, m.y, m.homex, m.homey}), (std::array<int, 4>{476, 418, 476, 418}));
    EXPECT_EQ(m.fx, 476.0);
    EXPECT_EQ(g.man[0][4].x, 164);
    EXPECT_EQ(member(3, 10).games, 3);  // one per kick-off above
    EXPECT_EQ(member(3, 11).games, 0);  // the bench did not play
}

TEST_F(MatchCore, RefusesAClubShortOfEleven) {
    plainclub(5, 10);
    EXPECT_THROW(Tgame({3, 5}), EGameError);
    teams[6].reset();
    EXPECT_THROW(Tgame({3, 6}), EGameError);
    EXPECT_THROW(Tgame({6, 3}), EGameError);
    // A refused match credits nobody with a game, not even the sound side.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(member(3, i).games, 0) << i;
}

TEST_F(MatchCore, EveryKickOffReseeds) {
    Tgame a({3, 4});
    const std::uint32_t sa = RandSeed();
    Tgame b({3, 4});
    EXPECT_NE(RandSeed(), sa);
}

// Both sides parked apart in their own rows, so only the men a test moves can meet.
class ContactTest : public MatchCore {
protected:
    void SetUp() override {
        MatchCore::SetUp();
        park();
    }
    // A fresh match with both sides parked.
    void park() {
        game = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4});
        for (int i = 0; i < 11; ++i) {
            placeman(game->man[0][i], 20 + 20 * i, 20);
            placeman(game->man[1][i], 20 + 20 * i, 460);
        }
    }
    std::unique_ptr<Tgame> game;
};

TEST_F(ContactTest, ContactDistances) {
    struct Case {
        int dx, dy;
        bool touch;
    };
    for (const Case c : {Case{5, 5, true}, Case{6, 0, false}, Case{0, 6, false}, Case{-5, -5, true}, Case{0, 0, true},
                         Case{-6, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        placeman(game->man[0][3], 300, 240);
        placeman(game->man[1][5], 300 + c.dx, 240 + c.dy);
        SetRandomScript({10, 10});  // a draw: nobody moves
        game->tackle();
        EXPECT_EQ(RandomScriptLeft(), c.touch ? 0u : 2u);
        ClearRandomScript();
    }
}

TEST_F(ContactTest, TackleOutcomes) {
    struct Case {
        int a, b;          // draws of side 0 slot i and side 1 slot j
        int slot0, slot1;  // the two men
        double fx0, fx1;   // exact x afterwards
        int wait0, wait1;  // after the step's countdown
    };
    // i at 300, j at 305: the loser moves by (loser - winner) div 2 + 1 toward the winner.
    for (const Case c :
         {Case{30, 25, 3, 5, 300, 306, 0, 44}, Case{30, 28, 3, 5, 300, 305, 0, 44}, Case{30, 29, 3, 5, 300, 304, 0, 44},
          Case{25, 30, 3, 5, 299, 305, 44, 0}, Case{30, 25, 3, 0, 300, 306, 0, 0}, Case{25, 30, 0, 5, 299, 305, 0, 0},
          Case{30, 30, 3, 5, 300, 305, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.a << " v " << c.b << " slots " << c.slot0 << "," << c.slot1);
        park();
        Tman& i = game->man[0][c.slot0];
        Tman& j = game->man[1][c.slot1];
        placeman(i, 300, 240);
        placeman(j, 305, 240);
        SetRandomScript({c.a, c.b});
        game->tackle();
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_NEAR(i.fx, c.fx0, 1e-9);
        EXPECT_NEAR(j.fx, c.fx1, 1e-9);
        EXPECT_EQ(i.wait, c.wait0);
        EXPECT_EQ(j.wait, c.wait1);
        ClearRandomScript();
    }
}

TEST_F(ContactTest, ALoserStillMeetsTheNextOpponentAndWaitsCountDown) {
    placeman(game->man[0][3], 300, 240);
    placeman(game->man[1][5], 305, 240);
    placeman(game->man[1][6], 300, 245);
    game->man[1][7].wait = 3;
    placeman(game->man[1][7], 296, 240);  // waiting: not contested
    SetRandomScript({10, 40, 10, 40});
    game->tackle();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(game->man[0][3].wait, 44);
    EXPECT_EQ(game->man[1][7].wait, 2);
}

TEST_F(MatchCore, PitchBounds) {
    Tgame g({3, 4});
    struct Case {
        double fx, fy;
        int x, y;
        double ex, ey;
    };
    const Case cases[] = {{633, 240, 630, 240, 630, 240},
                          {4, 2, 10, 10, 10, 10},
                          {12.5, 472.6, 12, 470, 12.5, 470},
                          {13.5, 469.5, 14, 470, 13.5, 469.5},
                          {629.9, 9.99, 630, 10, 629.9, 10}};
    for (int k = 0; k < 5; ++k) {
        g.man[0][k].fx = cases[k].fx;
        g.man[0][k].fy = cases[k].fy;
    }
    g.inpitch(g.man[0]);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g.man[0][k].x, cases[k].x);
        EXPECT_EQ(g.man[0][k].y, cases[k].y);
        EXPECT_EQ(g.man[0][k].fx, cases[k].ex);
        EXPECT_EQ(g.man[0][k].fy, cases[k].ey);
    }
}

TEST_F(MatchCore, ClockAndTheReadyWalk) {
    Tgame g({3, 4});
    for (int t : {600, 604, 608}) {
        g.play(t);
        EXPECT_EQ(g.clock, 60);
    }
    g.play(612);
    EXPECT_EQ(g.clock, 61);

    // Ready: field men step toward home and past it; the keeper goes for a near ball.
    g.phase = {0, 0};
    placeman(g.man[0][3], 98, 222);  // on his home point
    placeball(g.ball, 60, 240);
    placeman(g.man[0][0], 16, 240);
    g.resetmove(g.man[0]);
    EXPECT_EQ(g.man[0][3].x, Round(98 + g.man[0][3].speed));
    EXPECT_EQ(g.man[0][3].y, 222);
    EXPECT_GT(g.man[0][0].fx, 16.0);  // toward the ball at x 60
    placeball(g.ball, 100, 240);      // 100 from his goal line: he walks home
    g.resetmove(g.man[0]);
    EXPECT_LT(g.man[0][0].fx, 16.5);
}

TEST_F(MatchCore, GoallessMatchLeavesTwoEmptyGoalFiles) {
    AtomicWriteFile(goalfile(0), "0101\r\n");  // an older match's file is replaced
    Tgame g({3, 4});
    g.finish();
    EXPECT_TRUE(g.finished());
    EXPECT_EQ(ReadWholeFile(goalfile(0)), "");
    EXPECT_EQ(ReadWholeFile(goalfile(1)), "");
    EXPECT_FALSE(FileExists("data/tmp/match.dat"));

    Tgame h({3, 4});
    h.goallist[1].Add("1203");
    h.goallist[1].Add("8899");
    auto p = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4});
    h.finish();
    EXPECT_EQ(ReadWholeFile(goalfile(1)), "1203\r\n8899\r\n");
    EXPECT_EQ(ReadWholeFile(goalfile(0)), "");
    // Freed without an end: nothing is written, nothing booked.
    DeleteFile(goalfile(0));
    DeleteFile(goalfile(1));
    const int motivation = member(3, 11).motivation;
    p->goallist[0].Add("0101");
    p.reset();
    EXPECT_TRUE(goalfilesgone());
    EXPECT_EQ(member(3, 11).motivation, motivation);
}

TEST_F(MatchCore, FailedGoalFileIsAnErrorAndLeavesNoGoalFile) {
    AtomicWriteFile(goalfile(0), "0101\r\n");
    std::filesystem::create_directories(goalfile(1));  // cannot be replaced by a file
    auto g = std::make_unique<Tgame>(std::array<std::int32_t, 2>{3, 4});
    g->goallist[0].Add("3005");
    const int motivation = member(3, 12).motivation;
    try {
        endgame(g);
        ADD_FAILURE() << "no error";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("goal"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(g);                        // freed all the same
    EXPECT_FALSE(FileExists(goalfile(0)));  // neither the new nor the stale one
    EXPECT_EQ(member(3, 12).motivation, motivation);
}

TEST_F(MatchCore, ReplayLinesAndReplayFile) {
    Tgame g({3, 4});
    g.vtrrecord();
    ASSERT_TRUE(g.vtr);
    placeman(g.man[0][0], 4, 300);
    placeball(g.ball, 100, 200, 2);
    g.vtrrecord();
    g.goalcount = 69;
    g.vtrrecord();
    ASSERT_EQ(g.vtr->Count(), 3);
    const std::string& line = (*g.vtr)[1];
    ASSERT_EQ(line.size(), 144u);
    EXPECT_EQ(line.substr(0, 6), "000294");  // x 4 is never negative
    EXPECT_EQ(line.substr(132),
              "097197"
              "095194");  // shadow, then the lifted ball
    EXPECT_EQ((*g.vtr)[2], "g");
    g.finish(24);
    const std::string file = ReadWholeFile("data/tmp/match.dat");
    const std::size_t first = BmpImageLength(file);
    ASSERT_GT(first, 0u);
    const std::size_t second = BmpImageLength(file.substr(first));
    ASSERT_GT(second, 0u);
    TStringList lines;
    lines.SetText(file.substr(first + second));
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines[0], "24");
    EXPECT_EQ(lines[2], line);
    EXPECT_EQ(lines[3], "g");
}

}  // namespace
