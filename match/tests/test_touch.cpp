// Who touches the ball, with what result: overlap, height, order, blocks, the keeper's
// save, first touches, deflections and what a controlled ball leads to by phase.
#include "match/tests/test_kick_fixture.h"

namespace {

TEST_F(KickTest, OverlapReachesThreeUnitsEachWay) {
    struct Case {
        int dx, dy;
        bool touches;
    };
    for (const Case c : {Case{3, 3, true}, Case{-3, -3, true}, Case{3, -3, true}, Case{4, 0, false}, Case{0, 4, false},
                         Case{-4, 0, false}, Case{0, -4, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        reset();
        place(men[0][5], 200 + c.dx, 200 + c.dy);
        placeball(ball, 200, 200);
        step();
        EXPECT_EQ(kick.event, c.touches ? 3 : 0);
        EXPECT_EQ(kick.toucher, c.touches ? (Ttouch{0, 5}) : (Ttouch{-1, -1}));
    }
}

TEST_F(KickTest, HeightDecidesWhoCanReachTheBall) {
    enum Who { field, keeperdefending, keeperattacking };
    struct Case {
        Who who;
        double z;
        int event;
        Ttouch toucher;
    };
    const Case cases[] = {
        {field, 12.6, 0, {-1, -1}},       {keeperdefending, 12.6, 0, {-1, -1}}, {field, 11, 0, {0, 3}},
        {keeperdefending, 11, 1, {0, 0}}, {keeperattacking, 11, 0, {0, 0}},     {field, 10, 3, {0, 3}},
        {keeperdefending, 10, 1, {0, 0}}, {keeperattacking, 10, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.who << " at " << c.z);
        reset();
        if (c.who == field) {
            place(men[0][3], 200, 200);
            placeball(ball, 200, 200);
        } else {
            place(men[0][0], 40, 240);  // inside his area (home 0, 240)
            placeball(ball, 40, 240);
        }
        phase = {c.who == keeperattacking ? 2 : 1, 1};
        ball.z = c.z;
        step();
        EXPECT_EQ(kick.event, c.event);
        EXPECT_EQ(kick.toucher, c.toucher);
        // A man the ball passes over still counts as its last toucher; a catch is no touch.
        if (c.toucher.side >= 0 && c.event != 1) {
            EXPECT_EQ(kick.last, c.toucher);
        }
    }
}

TEST_F(KickTest, KeeperSavesOnlyInHisAreaWhileHisSideDefends) {
    struct Case {
        int side;
        int dx, dy;
        bool save;
    };
    const Case cases[] = {
        {0, 79, 109, true},   {0, 79, -109, true}, {0, 80, 0, false},    {0, 10, 110, false},
        {1, -79, -109, true}, {1, -80, 0, false},  {1, -10, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.dx << "," << c.dy);
        reset();
        Tman& gk = men[c.side][0];
        const int x = gk.homex + c.dx, y = gk.homey + c.dy;
        place(gk, x, y);
        placeball(ball, x, y);
        ball.speed = 2;
        ball.z = 5;
        const std::size_t draws = c.save ? 6 : 2;  // three traps, or one
        SetRandomScript(std::vector<int>(draws, 0));
        step();
        EXPECT_EQ(RandomScriptLeft(), 0u);
        // A field man's first touch outside the save only slows the ball for a keeper.
        EXPECT_EQ(kick.event, c.save ? 4 * c.side + 2 : 0);
        EXPECT_EQ(kick.toucher, (Ttouch{c.side, 0}));
    }
}

TEST_F(KickTest, FirstOverlappingManDecidesInSideThenSlotOrder) {
    struct Man {
        int side, slot, wait;
    };
    struct Case {
        const char* what;
        std::vector<Man> over;
        bool kicking;
        Ttouch last;
        int event;
        Ttouch toucher;
    };
    const Case cases[] = {
        {"side 0 before side 1", {{1, 2, 0}, {0, 7, 0}}, false, {-1, -1}, 3, {0, 7}},
        {"lower slot first", {{0, 8, 0}, {0, 3, 0}}, false, {-1, -1}, 3, {0, 3}},
        {"waiting first man blocks all", {{0, 3, 5}, {0, 8, 0}, {1, 1, 0}}, false, {-1, -1}, -1, {-1, -1}},
        {"ball still leaving its kicker", {{0, 3, 0}, {1, 4, 0}}, true, {0, 3}, -1, {-1, -1}},
        {"kicking flag of another man", {{0, 3, 0}}, true, {0, 9}, 3, {0, 3}},
        {"own ball no longer leaving", {{0, 3, 0}}, false, {0, 3}, 3, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        placeball(ball, 300, 300);
        for (const Man& m : c.over) {
            place(men[m.side][m.slot], 301, 299);
            men[m.side][m.slot].wait = m.wait;
        }
        kick.kicking = c.kicking;
        kick.last = c.last;
        step();
        EXPECT_EQ(kick.event, c.event);
        EXPECT_EQ(kick.toucher, c.toucher);
    }
}

TEST_F(KickTest, ParryBouncesTheBallOutAndStopsTheKeeper) {
    Tman& gk = men[0][0];
    place(gk, 40, 240);
    placeball(ball, 40, 240);
    ball.speed = 2;
    ball.angle = std::numbers::pi;
    ball.z = 3;
    ball.spin = 0.02;
    kick.last = {1, 9};
    SetRandomScript({0, 1, 0, 1, 0, 1, 45});  // three traps that keep the speed, then the bounce
    const Tball b = step();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(kick.event, 2);
    const double out = deg(135 + 45) - std::numbers::pi;
    EXPECT_DOUBLE_EQ(b.angle, out);
    EXPECT_EQ(b.spin, 0);
    EXPECT_EQ(b.z, 0);                    // the save brings the ball down even on a parry
    EXPECT_DOUBLE_EQ(b.speed, 3 * 0.97);  // one faster, then the roll
    EXPECT_DOUBLE_EQ(b.fx, 40 + 3 * std::cos(out));
    EXPECT_EQ(kick.man[0][0].wait, 20);
    EXPECT_EQ(men[0][0].wait, 20);  // the one change that reaches the match
    EXPECT_EQ(men[0][1].wait, 0);
    EXPECT_EQ(kick.last, (Ttouch{1, 9}));

    // Still on him next step: he cannot touch it while he waits.
    placeball(ball, 42, 240);
    step();
    EXPECT_EQ(kick.event, -1);
}

TEST_F(KickTest, TrapSlowsTheBallAndDrawsTheDeflection) {
    struct Case {
        int control;
        std::vector<int> script;
        double speed;
        int deflect;
        double wantspeed;
        bool held;
    };
    const Case cases[] = {
        {0, {0, 0}, 2.0, -3, 2.0, false},  // control 0: the ball keeps its speed, +-3 degrees
        {0, {0, 1}, 0.4, 3, 0.4, true},       {50, {49, 1}, 1.0, 75, 0.76, false},
        {50, {49, 0}, 0.6, -75, 0.456, true}, {109, {108, 1}, 1.0, 165, 0.46, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " speed " << c.speed);
        kick.kicker.control = c.control;
        kick.ball.speed = c.speed;
        SetRandomScript(c.script);
        EXPECT_EQ(kick.trap(), c.held);
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(kick.deflect, c.deflect);
        EXPECT_DOUBLE_EQ(kick.ball.speed, c.wantspeed);
    }
}

TEST_F(KickTest, DeflectionJumpsTheBallAndKeepsItFromTheSameMan) {
    place(men[0][4], 200, 200);
    placeball(ball, 200, 200);
    ball.speed = 2;
    kick.last = {1, 7};
    SetRandomScript({0, 1});  // a 0: +3 degrees, speed kept
    Tball b = step();
    EXPECT_EQ(kick.event, 4);
    EXPECT_TRUE(kick.kicking);
    EXPECT_EQ(kick.last, (Ttouch{0, 4}));
    EXPECT_EQ(kick.prev, (Ttouch{1, 7}));
    EXPECT_DOUBLE_EQ(b.fx, 200 + 14 * std::cos(deg(3)));
    EXPECT_DOUBLE_EQ(b.fy, 200 + 14 * std::sin(deg(3)));
    EXPECT_DOUBLE_EQ(b.speed, 1.94);

    placeball(ball, 201, 200);  // back at his feet while still leaving him
    step();
    EXPECT_EQ(kick.event, -1);
    EXPECT_TRUE(kick.kicking);

    placeball(ball, 300, 300);  // one step away from everybody clears the flag
    step();
    EXPECT_EQ(kick.event, 0);
    EXPECT_FALSE(kick.kicking);

    placeball(ball, 201, 200);
    step();
    EXPECT_EQ(kick.toucher, (Ttouch{0, 4}));
    EXPECT_GT(kick.event, 0);
}

TEST_F(KickTest, KeeperOutsideHisSaveOnlySlowsTheBall) {
    place(men[0][0], 200, 300);  // 200 from his goal line
    placeball(ball, 200, 300);
    ball.speed = 2;
    SetRandomScript({0, 1});
    const Tball b = step();
    EXPECT_EQ(kick.event, 0);
    EXPECT_EQ(kick.toucher, (Ttouch{0, 0}));
    EXPECT_EQ(kick.last, (Ttouch{0, 0}));
    EXPECT_FALSE(kick.kicking);
    EXPECT_EQ(b.angle, 0);
    EXPECT_DOUBLE_EQ(b.fx, 202);
}

TEST_F(KickTest, NewTouchShiftsLastIntoPrev) {
    kick.last = {1, 4};
    kick.dribblecount = 2;
    place(men[0][6], 200, 200);
    placeball(ball, 200, 200);
    step();
    EXPECT_EQ(kick.last, (Ttouch{0, 6}));
    EXPECT_EQ(kick.prev, (Ttouch{1, 4}));
    EXPECT_EQ(kick.dribblecount, 0);

    kick.dribblecount = 2;
    phase = {1, 1};
    step();  // the same man again
    EXPECT_EQ(kick.last, (Ttouch{0, 6}));
    EXPECT_EQ(kick.prev, (Ttouch{1, 4}));
    EXPECT_EQ(kick.dribblecount, 2);
}

TEST_F(KickTest, ControlledBallByPhase) {
    using Phases = std::array<std::int32_t, 2>;
    struct Case {
        const char* what;
        int side;
        Phases in;
        bool covered;
        Phases out;
        bool kicked;
    };
    const Case cases[] = {
        // Winning the ball only takes possession; he acts on a later touch.
        {"defending side 1 wins it", 1, {2, 1}, false, {1, 2}, false},
        {"defending side 0 wins it", 0, {1, 1}, false, {2, 1}, false},
        {"restart pass", 0, {0, 0}, false, {1, 1}, true},
        {"restart without a safe man", 0, {0, 0}, true, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        if (c.covered) {
            for (Tman& o : men[1 - c.side]) o.speed = 100;
        }
        place(men[c.side][5], 300, 240);
        placeball(ball, 300, 240);
        phase = c.in;
        const Tball b = step();
        EXPECT_EQ(kick.event, 4 * c.side + 3);
        EXPECT_EQ(phase, c.out);
        EXPECT_EQ(b.speed > 0, c.kicked);
        if (!c.kicked) {
            EXPECT_EQ(b.x, 300);
        }
    }
}

TEST_F(KickTest, AttackingSideActsAndTheBallIsAimedAgainstItsCurve) {
    // 40 from the opponent goal line on the centre line: only the shot is left.
    place(men[0][9], 600, 240);
    placeball(ball, 600, 240);
    phase = {2, 1};
    // control, action (only one open), shot: target, elevation, power, angle, spin 4
    SetRandomScript({0, 1, 0, 8, 20, 60, 0, 4});
    const Tball b = step();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(kick.event, 3);
    EXPECT_TRUE(kick.kicking);
    EXPECT_DOUBLE_EQ(b.spin, 4 * -0.003);
    EXPECT_GT(b.speed, 0);
    EXPECT_EQ(phase, (std::array<std::int32_t, 2>{2, 1}));
    EXPECT_EQ(kick.target.X, 640);
    // The ball step has added one spin already.
    const double t = distance({600, 240}, kick.target) / 2 / b.speed;
    const double aim = std::atan2(kick.target.Y - 240, kick.target.X - 600) - b.spin * t;
    EXPECT_DOUBLE_EQ(b.angle - b.spin, aim);
}

}  // namespace
