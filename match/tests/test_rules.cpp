// Out of play: the goal frame, corners, goal kicks, throw-ins and the set-piece placement.
#include <cmath>
#include <numbers>

#include "match/tests/test_game_fixture.h"

namespace {

using Rules = OneMatch;

// At x 631 the right goal line is crossed, scoring for side 0; at x 5 or 9 the left one, scoring
// for side 1. At ground level the table expects a goal for y 213..267, a post for 212 and
// 268..270, and out at 209 and 271; up to height 13.4 it is still a goal, from 13.5 to 14.5 the
// bar is hit (y 216 and 264 hit it, y 215 passes outside), and at 14.6 the ball is out.
TEST_F(Rules, GoalFrame) {
    enum Result { post, goal, out };
    struct Case {
        int x, y;
        double z;
        Result r;
    };
    const Case cases[] = {
        {631, 212, 0, post},    {631, 213, 0, goal},   {631, 267, 0, goal},    {631, 268, 0, post},
        {631, 270, 0, post},    {631, 271, 0, out},    {631, 209, 0, out},     {631, 240, 13.4, goal},
        {631, 216, 13.5, post}, {631, 215, 13.5, out}, {631, 264, 14.5, post}, {631, 240, 14.6, out},
        {9, 213, 0, goal},      {5, 212, 0, post},     {9, 271, 0, out},       {640, 240, 14.0, post},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " z " << c.z);
        fresh();
        // s is the side scoring into the goal at this end, the one whose goallist must count.
        const int s = c.x >= 631 ? 0 : 1;
        g().kick.last = {1 - s, 4};  // the defenders touched it last: out is a corner
        placeball(g().ball, c.x, c.y, c.z);
        // Below the 0.8 floor, so a post hit must raise the speed.
        g().ball.speed = 0.3;
        g().ball.angle = 0.25;
        g().outcheck();
        EXPECT_EQ(g().ball.post, c.r == post);
        EXPECT_EQ(g().goallist[s].Count(), c.r == goal ? 1 : 0);
        EXPECT_EQ(g().goallist[1 - s].Count(), 0);
        if (c.r == post) {
            // Left where it is, coming back the mirrored way at speed 0.8 at least.
            EXPECT_EQ(g().ball.x, c.x);
            EXPECT_EQ(g().ball.speed, 0.8);
            // Angle 0.25 comes back as pi - 0.25: the x direction reverses and the y direction is
            // kept.
            EXPECT_DOUBLE_EQ(g().ball.angle, std::numbers::pi - 0.25);
        }
        if (c.r == out) {
            // A ball going out stops; where the restart goes is checked in the corner, goal-kick
            // and throw-in tests.
            EXPECT_EQ(g().ball.speed, 0.0);
        }
    }
    fresh();
    // 1.7 is above the 0.8 floor, so the rebound keeps it.
    g().ball.speed = 1.7;
    g().ball.angle = 0.1;
    placeball(g().ball, 631, 211);
    g().outcheck();
    EXPECT_EQ(g().ball.speed, 1.7);  // a faster ball keeps its speed off the post
}

// After a goal every man returns to his home point, both touches are cleared, and the ball
// restarts from (319, 239) at speed 2, heading into the half of the side that conceded.
TEST_F(Rules, GoalRestartsFromTheKickOffSpot) {
    for (int s : {0, 1}) {
        SCOPED_TRACE(s);
        fresh();
        g().kick.last = {s, 9};
        g().kick.prev = {s, 4};
        g().phase = {2, 1};
        // A waiting scorer and an opponent moved off his home point make the reset visible.
        g().man[s][9].wait = 7;
        placeman(g().man[1 - s][3], 300, 300);
        placeball(g().ball, s == 0 ? 633 : 7, 240, 3);
        // Spin and height survive the restart, while the vertical speed is zeroed.
        g().ball.spin = 0.01;
        g().ball.vz = 0.2;
        g().outcheck();
        EXPECT_EQ(g().goalcount, 70 + s);
        EXPECT_EQ(g().kick.last, Ttouch{});
        EXPECT_EQ(g().kick.prev, Ttouch{});
        EXPECT_EQ((std::array<int, 2>{g().ball.x, g().ball.y}), (std::array<int, 2>{319, 239}));
        EXPECT_EQ(g().ball.fx, 319.0);
        EXPECT_EQ(g().ball.speed, 2.0);
        EXPECT_EQ(g().ball.vz, 0.0);
        EXPECT_EQ(g().ball.z, 3.0);
        EXPECT_EQ(g().ball.spin, 0.01);
        // Into the half of the side that conceded.
        EXPECT_EQ(g().ball.angle, s == 0 ? 0.0 : std::numbers::pi);
        // Phase goes from {2, 1} to {1, 1}.
        EXPECT_EQ(g().phase, (std::array<std::int32_t, 2>{1, 1}));
        for (const Tmteam& side : g().man)
            for (const Tman& m : side) {
                EXPECT_EQ((std::array<int, 2>{m.x, m.y}), (std::array<int, 2>{m.homex, m.homey}));
                EXPECT_EQ(m.wait, 0);
            }
    }
}

// A ball over a goal line is a corner unless the side attacking that end touched it last, and it
// is a corner when no touch is recorded. A corner goes to y 10 for y below 240 and to y 470 from
// 240 on, e.g. (632, 239) gives (620, 10) and (632, 240) gives (620, 470); a goal kick sits on y
// 240.
TEST_F(Rules, CornerAndGoalKick) {
    struct Case {
        int x, y;      // where the ball crossed
        int lastside;  // -1 no touch recorded
        bool corner;
        int bx, by;  // the restart spot
    };
    // 20 from the keeper's home point toward (320, 240): (620, 240) and (20, 240).
    for (const Case c :
         {Case{632, 100, 1, true, 620, 10}, Case{632, 400, 1, true, 620, 470}, Case{632, 239, -1, true, 620, 10},
          Case{632, 240, 1, true, 620, 470}, Case{632, 100, 0, false, 620, 240}, Case{3, 400, 0, true, 20, 470},
          Case{3, 300, 1, false, 20, 240}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " last " << c.lastside);
        fresh();
        // s is the side attacking this end, the one that takes a corner here.
        const int s = c.x >= 631 ? 0 : 1;
        // With lastside -1, kick.last stays as fresh() left it.
        if (c.lastside >= 0) g().kick.last = {c.lastside, 5};
        g().phase = {2, 1};
        placeball(g().ball, c.x, c.y, 20);
        g().ball.speed = 1;
        // Side 0 is moved off its home points by (7, 3), so a goal kick can be checked to send
        // everyone home and a corner to put exactly one man on the spot.
        for (Tman& m : g().man[0]) placeman(m, m.x + 7, m.y + 3);
        g().outcheck();
        EXPECT_EQ(g().ball.speed, 0.0);
        EXPECT_EQ((std::array<int, 2>{g().ball.x, g().ball.y}), (std::array<int, 2>{c.bx, c.by}));
        EXPECT_EQ(g().ball.fy, double(c.by));
        EXPECT_FALSE(g().ball.post);
        if (c.corner) {
            EXPECT_EQ(g().phase, (std::array<std::int32_t, 2>{1, 1}));
            int onball = 0;
            // Exactly one man of the side taking the corner stands on the restart spot.
            for (const Tman& m : g().man[s]) onball += m.x == c.bx && m.y == c.by;
            EXPECT_EQ(onball, 1);
        } else {
            EXPECT_EQ(g().phase, (std::array<std::int32_t, 2>{2, 1}));  // a goal kick keeps them
            for (const Tmteam& side : g().man)
                for (const Tman& m : side)
                    EXPECT_EQ((std::array<int, 2>{m.x, m.y}), (std::array<int, 2>{m.homex, m.homey}));
        }
    }
}

// A ball over a touchline restarts at its own x on y 10 or 470, stopped, with phase {1, 1}; the
// side that did not touch it last gets one man on the spot.
TEST_F(Rules, ThrowIns) {
    struct Case {
        int y, lastside, by;
    };
    // y 9 already counts as out, and y 471 with no touch recorded restarts at 470 with nobody
    // placed.
    for (const Case c : {Case{8, 0, 10}, Case{472, 1, 470}, Case{-3, 0, 10}, Case{471, -1, 470}, Case{9, 1, 10}}) {
        SCOPED_TRACE(testing::Message() << c.y << " last " << c.lastside);
        fresh();
        if (c.lastside >= 0) g().kick.last = {c.lastside, 2};
        g().phase = {2, 1};
        placeball(g().ball, 400, c.y, 2);
        g().ball.speed = 1.5;
        g().ball.angle = 1.0;
        // Copies to compare against when nobody may be moved.
        const Tmteam before0 = g().man[0], before1 = g().man[1];
        g().outcheck();
        EXPECT_EQ((std::array<int, 2>{g().ball.x, g().ball.y}), (std::array<int, 2>{400, c.by}));
        EXPECT_EQ(g().ball.fy, double(c.by));
        EXPECT_EQ(g().ball.speed, 0.0);
        EXPECT_EQ(g().ball.z, 2.0);  // height and direction stay
        EXPECT_EQ(g().ball.angle, 1.0);
        EXPECT_EQ(g().phase, (std::array<std::int32_t, 2>{1, 1}));
        if (c.lastside < 0) {
            // Nobody is placed.
            for (int i = 0; i < 11; ++i) {
                EXPECT_EQ(g().man[0][i].x, before0[i].x);
                EXPECT_EQ(g().man[1][i].fy, before1[i].fy);
            }
        } else {
            int onball = 0;
            // 1 - lastside is the side awarded the throw.
            for (const Tman& m : g().man[1 - c.lastside]) onball += m.x == 400 && m.y == c.by;
            EXPECT_EQ(onball, 1);
        }
    }
}

// setplay(k) clears every wait, leaves each keeper at home, puts side k's nearest man on the ball
// and moves every other field man by half the ball's x distance from a reference x and a quarter
// of its y distance from 240.
TEST_F(Rules, SetPlayPlacement) {
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        fresh();
        for (Tmteam& side : g().man)
            for (Tman& m : side) m.wait = 9;
        placeball(g().ball, 500, 101);
        g().setplay(k);
        for (int c = 0; c < 2; ++c) {
            // The reference is the taking side's own keeper's home x and the centre x 320 for the
            // other side; with the ball at x 500 the side not taking moves (500 - 320) / 2 = 90.
            const int h = c == k ? g().man[c][0].homex : 320;
            for (int i = 0; i < 11; ++i) {
                const Tman& m = g().man[c][i];
                SCOPED_TRACE(testing::Message() << "side " << c << " slot " << i);
                EXPECT_EQ(m.wait, 0);
                if (c == k && m.x == 500 && m.y == 101) continue;  // the man put on the ball
                if (i == 0) {
                    EXPECT_EQ((std::array<int, 2>{m.x, m.y}), (std::array<int, 2>{m.homex, m.homey}));
                } else {
                    // (101 - 240) div 4 = -34: truncated toward zero.
                    EXPECT_EQ(m.x, m.homex + (500 - h) / 2);
                    EXPECT_EQ(m.y, m.homey - 34);
                    // The exact x is set to the rounded one, with no fraction left over.
                    EXPECT_EQ(m.fx, double(m.x));
                }
            }
        }
    }
    // The taker: side 0 moved up by 250 puts slot 6 (212, 164) at (462, 130), the nearest.
    fresh();
    placeball(g().ball, 500, 101);
    g().setplay(0);
    EXPECT_EQ((std::array<int, 2>{g().man[0][6].x, g().man[0][6].y}), (std::array<int, 2>{500, 101}));

    // A tie goes to the lower slot.
    fresh();
    // All of side 1 shares one home point, so only the changes below tell the men apart.
    for (Tman& m : g().man[1]) {
        m.homex = 600;
        m.homey = 20;
    }
    // The keeper's home x 640 becomes the reference: every field man moves by (400 - 640) / 2 =
    // -120 in x and by 0 in y.
    g().man[1][0].homex = 640;
    // Slots 3 and 6 both land at (480, 240), 80 from the ball, an exact tie.
    g().man[1][3].homey = 240;
    g().man[1][6].homey = 240;
    placeball(g().ball, 400, 240);
    g().setplay(1);
    // The lower slot, 3, takes the ball; slot 6 stays at its shifted x of 480.
    EXPECT_EQ((std::array<int, 2>{g().man[1][3].x, g().man[1][3].y}), (std::array<int, 2>{400, 240}));
    EXPECT_EQ(g().man[1][6].x, 600 + (400 - 640) / 2);
}

}  // namespace
