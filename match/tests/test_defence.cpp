// Defending positioning: run back, chase, keeper, marking, zone, and the copy-back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "match/Umatch.h"
#include "match/tests/test_geometry_men.h"

namespace {

// A defending side of side 0 (own goal x = 0) or side 1 (own goal x = 640) whose
// keeper's home is the middle of the own goal line.
Tmteam defenders(int side) {
    Tmteam t = lineat(side == 0 ? 300 : 340);
    t[0] = standing(side == 0 ? 20 : 620, 240, side == 0 ? 0 : 640, 240);
    return t;
}

}  // namespace

TEST(Backrun, ThresholdAndStrip) {
    struct Case {
        int side, ballx, manx;
        bool runs;
    } cases[] = {
        {0, 50, 300, false},                       // 50 from the own goal line: nobody runs back
        {0, 51, 300, true},   {0, 51, 53, false},  // 2 beyond the ball still reaches into the strip
        {0, 51, 54, true},                         // 3 beyond does not
        {0, 200, 20, false},                       // goal-side of the ball
        {1, 590, 340, false}, {1, 589, 340, true}, {1, 589, 587, false}, {1, 589, 586, true},
    };
    for (const Case& c : cases) {
        Tdf df(ballat(c.ballx, 240));
        df.man = defenders(c.side);
        df.man[4] = standing(c.manx, 100, c.manx, 100);
        df.backrun();
        EXPECT_EQ(df.free[4], !c.runs) << c.side << " ball " << c.ballx << " man " << c.manx;
        if (c.runs) {
            // Home x moved 50 toward the own goal line; y follows the ball across.
            const int backx = c.side == 0 ? c.manx - 50 : c.manx + 50;
            expectStepToward(df.man[4], c.manx, 100, {backx, 100});
        } else {
            expectStill(df.man[4], c.manx, 100);
        }
        EXPECT_FALSE(df.free[0]);
    }
}

TEST(Backrun, AcrossByHalfTruncatedAndWaitingMen) {
    // Ball at y 239: (239 - 240) div 2 is 0, not -1.
    for (int bally : {239, 340}) {
        Tdf df(ballat(100, bally));
        df.man = defenders(0);
        df.backrun();
        const int wanty = df.man[4].homey + (bally == 239 ? 0 : 50);
        expectStepToward(df.man[4], 300, df.man[4].homey, {250, wanty});
    }
    Tdf df(ballat(100, 240));
    df.man = defenders(0);
    df.man[2].wait = 3;
    df.man[6] = standing(50, 100, 300, 100);
    df.man[6].wait = 1;
    df.free.fill(true);
    df.backrun();
    EXPECT_FALSE(df.free[2]);
    EXPECT_FALSE(df.free[6]);  // goal-side, but waiting
    expectStill(df.man[2], 300, df.man[2].y);
    expectStill(df.man[6], 50, 100);
}

TEST(Chase, NearestFreeActiveManLowestSlotOnTie) {
    Tdf df(ballat(100, 240));
    df.man = defenders(0);
    df.man[3] = standing(100, 200, 100, 200);
    df.man[5] = standing(100, 280, 100, 280);  // as near as slot 3
    df.man[7] = standing(100, 250, 100, 250);  // nearest, but waits
    df.man[7].wait = 2;
    df.man[8] = standing(101, 241, 101, 241);  // nearest, but already used
    df.free.fill(true);
    df.free[0] = false;
    df.free[8] = false;
    df.chase();
    EXPECT_FALSE(df.free[3]);
    expectStepToward(df.man[3], 100, 200, {100, 240});
    EXPECT_TRUE(df.free[5]);
    expectStill(df.man[5], 100, 280);
    expectStill(df.man[8], 101, 241);

    // The keeper never chases, even beside the ball; nobody free means nobody chases.
    Tdf none(ballat(21, 240));
    none.man = defenders(0);
    none.chase();
    for (int i = 0; i < 11; ++i) expectStill(none.man[i], none.man[i].x, none.man[i].y);
}

TEST(Chase, FullStepPastTheBall) {
    Tdf df(ballat(100, 240));
    df.man = defenders(0);
    df.man[1] = standing(99, 240, 99, 240, 3.0);
    df.free.fill(true);
    df.chase();
    EXPECT_NEAR(df.man[1].fx, 102, 1e-9);
}

TEST(Keeper, Branches) {
    // Ball 19.91 units along its path in 30 steps at speed 1 (sum of 0.97^k).
    const double run = (1 - std::pow(0.97, 30)) / 0.03;
    struct Case {
        const char* what;
        Tball ball;
        TPoint target;
    } cases[] = {
        {"99 away: to the forecast", ballat(99, 240, 1, std::numbers::pi / 2), {99, int(std::lround(240 + run))}},
        {"standing ball: forecast is the ball", ballat(60, 300), {60, 300}},
        {"100 away, forecast near: across only",
         ballat(60, 320, 1, -std::numbers::pi / 2),
         {20, int(std::lround(320 - run))}},
        {"both far: a fifth of the way", ballat(300, 240), {60, 240}},
        {"both far, oblique", ballat(300, 640), {60, 320}},
    };
    for (const Case& c : cases) {
        Tdf df(c.ball);
        df.man = defenders(0);
        df.keeper();
        expectStepToward(df.man[0], 20, 240, c.target);
        EXPECT_EQ(df.ball.fx, c.ball.fx) << "the forecast works on a copy";
    }

    Tdf parried(ballat(30, 240));
    parried.man = defenders(0);
    parried.man[0].wait = 5;
    parried.keeper();
    expectStill(parried.man[0], 20, 240);
}

TEST(Keeper, MirroredSide) {
    Tdf df(ballat(340, 240));  // 300 from (640, 240): a fifth is 60
    df.man = defenders(1);
    df.keeper();
    expectStepToward(df.man[0], 620, 240, {580, 240});
}

TEST(Mark, NearestManTiesAndUsedMen) {
    // A man far off the pitch (beyond the range of the packed search) changes nobody's
    // marking: the search without packing finds the same men.
    for (bool faroff : {false, true}) {
        SCOPED_TRACE(faroff);
        Tdf df(ballat(100, 240));
        df.man = defenders(0);
        // Opponents not under test stand on the keeper, who never marks.
        Tmteam them;
        them.fill(standing(20, 240, 0, 0));
        df.enemy = &them;
        // Opponent 1 at (200, 240): slots 2 and 4 are equally near; slot 2 takes him.
        them[1] = standing(200, 240, 0, 0);
        df.man[2] = standing(200, 220, 0, 0);
        df.man[4] = standing(200, 260, 0, 0);
        // Opponent 2: nearest is slot 6, already used; slot 7 behind him does not step in.
        them[2] = standing(400, 100, 0, 0);
        df.man[6] = standing(405, 100, 0, 0);
        df.man[7] = standing(420, 100, 0, 0);
        // Opponent 3: nearest is the keeper; he is never sent.
        them[3] = standing(25, 240, 0, 0);
        df.man[9] = standing(40, 240, 0, 0);
        // The opposing keeper beside a free man is never marked.
        them[0] = standing(500, 400, 0, 0);
        df.man[10] = standing(502, 400, 0, 0);
        if (faroff) df.man[8] = standing(17000, 240, 0, 0);
        df.free.fill(true);
        df.free[0] = false;
        df.free[6] = false;
        df.mark();
        expectStepToward(df.man[2], 200, 220, {200, 240});
        EXPECT_FALSE(df.free[2]);
        EXPECT_TRUE(df.free[4]);
        expectStill(df.man[4], 200, 260);
        expectStill(df.man[6], 405, 100);
        EXPECT_TRUE(df.free[7]);
        expectStill(df.man[7], 420, 100);
        expectStill(df.man[0], 20, 240);
        EXPECT_TRUE(df.free[8]);
        EXPECT_TRUE(df.free[9]);
        EXPECT_TRUE(df.free[10]);
    }
}

TEST(Zone, BlockSlidesWithTheBall) {
    struct Case {
        int side, ballx, bally, dx, dy;
    } cases[] = {
        {0, 400, 100, 100, -70},
        {0, 3, 241, 0, 0},  // 3 div 4 and 1 div 2 are 0
        {1, 400, 380, -60, 70},
        {1, 637, 239, 0, 0},  // -3 div 4 and -1 div 2 are 0
    };
    for (const Case& c : cases) {
        Tdf df(ballat(c.ballx, c.bally));
        df.man = defenders(c.side);
        df.free.fill(true);
        df.free[0] = false;
        df.free[5] = false;
        df.zone();
        const Tman& m = df.man[3];
        expectStepToward(m, m.homex, m.homey, {m.homex + c.dx, m.homey + c.dy});
        expectStill(df.man[5], df.man[5].homex, df.man[5].homey);
        expectStill(df.man[0], df.man[0].x, df.man[0].y);
    }
}

TEST(Dfmove, WorksOnCopiesAndKeepsStartRounding) {
    Tmteam men = defenders(0);
    men[3] = standing(100, 200, 100, 200);
    men[3].fx = 101.4;  // integer position lagging behind the exact one
    men[3].fy = 199.5;
    men[5] = standing(150, 300, 150, 300);
    men[5].wait = 4;
    Tmteam enemy = lineat(500);
    enemy[1] = standing(152, 300, 0, 0);  // right beside the waiting man
    Tball ball = ballat(120, 220);
    const Tmteam before = men;

    Tdf df(ball);
    df.dfmove(men, enemy);

    // Slot 3 is the chaser (nearest free man); his integer position is his old exact one.
    expectStepToward(men[3], 101.4, 199.5, {120, 220});
    EXPECT_EQ(men[3].x, 101);
    EXPECT_EQ(men[3].y, 200);
    // The waiting man stands still and nobody else marks his opponent.
    expectStill(men[5], 150, 300);
    EXPECT_EQ(men[5].wait, 4);
    for (int i = 0; i < 11; ++i) {
        if (i != 3) {
            EXPECT_EQ(men[i].x, before[i].x) << i;
            EXPECT_EQ(men[i].y, before[i].y) << i;
        }
    }
    // Every other field player ran back (ball 120 from goal, they stand at x 300).
    for (int i : {1, 2, 4, 6, 7, 8, 9, 10}) expectStepToward(men[i], 300, men[i].homey, {250, men[i].homey - 10});
    // The keeper, 120 from the ball, goes a fifth of the way toward it.
    expectStepToward(men[0], 20, 240, pointto({0, 240}, {120, 220}, distance({0, 240}, {120, 220}) / 5));
}
