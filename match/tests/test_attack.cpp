// Attacking positioning: the aim of each position type, the chaser and the copy-back.
#include <gtest/gtest.h>

#include <cmath>

#include "match/Umatch.h"
#include "match/tests/test_geometry_men.h"

namespace {

struct AimCase {
    const char* what;
    int atktype;
    TPoint home;  // me.homex, me.homey
    TPoint ball;
    int gkx;  // the opposing keeper's current x (his home is the far goal line)
    TPoint want;
};

// Side 0 attacks toward x = 640: own goal line 0, opposing keeper's home (640, 240).
const AimCase aimcases[] = {
    {"GK follows a quarter along, half across", 0, {0, 240}, {400, 100}, 640, {100, 170}},
    {"CB behind home goes home", 1, {150, 100}, {300, 200}, 620, {150, 80}},
    {"CB past halfway stops at 320", 1, {150, 100}, {500, 300}, 600, {320, 130}},
    {"CB reads the keeper's current x", 1, {150, 100}, {300, 240}, 500, {200, 100}},
    {"DM 300 from goal: rule D", 2, {500, 200}, {340, 300}, 640, {500, 230}},
    {"DM 299 from goal: halfway, deeper than home", 2, {500, 200}, {341, 300}, 640, {490, 230}},
    {"DM a half behind the ball", 2, {50, 200}, {320, 240}, 640, {160, 200}},
    {"OV a quarter behind", 3, {250, 300}, {400, 240}, 640, {340, 300}},
    {"OV rule D", 3, {250, 300}, {200, 240}, 640, {250, 300}},
    {"AM a quarter ahead", 4, {300, 200}, {400, 100}, 640, {460, 130}},
    {"AM truncated divisions", 4, {300, 200}, {401, 101}, 640, {460, 131}},
    {"SH 199 from goal: halfway ahead and in", 5, {350, 60}, {441, 200}, 640, {540, 150}},
    {"SH 200 from goal keeps his flank", 5, {350, 60}, {440, 200}, 640, {490, 60}},
    {"FW halfway ahead", 6, {400, 300}, {300, 300}, 640, {470, 330}},
};

// Places one man of the given side and returns his aim. Side 1 gets the case mirrored
// through the centre of the pitch.
TPoint aimof(const AimCase& c, int side) {
    auto mx = [&](int x) { return side == 0 ? x : 640 - x; };
    auto my = [&](int y) { return side == 0 ? y : 480 - y; };
    Tatk atk({mx(c.ball.X), my(c.ball.Y)});
    atk.man = lineat(mx(100));
    atk.man[0].homex = mx(0);
    atk.me = standing(mx(c.home.X), my(c.home.Y), mx(c.home.X), my(c.home.Y), 1, c.atktype);
    atk.gk = standing(mx(c.gkx), my(240), mx(640), my(240));
    switch (c.atktype) {
        case 0: atk.atkpos0(); break;
        case 1: atk.atkpos1(); break;
        case 2: atk.atkpos2(); break;
        case 3: atk.atkpos3(); break;
        case 4: atk.atkpos4(); break;
        case 5: atk.atkpos5(); break;
        case 6: atk.atkpos6(); break;
    }
    return atk.aim;
}

}  // namespace

TEST(Atkpos, AimOfEveryTypeBothSides) {
    for (const AimCase& c : aimcases) {
        EXPECT_EQ(aimof(c, 0), c.want) << c.what;
        // Toward x = 0 the same formulas give the mirrored point.
        EXPECT_EQ(aimof(c, 1), (TPoint{640 - c.want.X, 480 - c.want.Y})) << c.what << " (side 1)";
    }
}

TEST(Atkpos, SideOneWorkedExample) {
    // Side 1's forward with the ball at (300, 300): halfway ahead is toward x = 0.
    Tatk atk({300, 300});
    atk.man = lineat(540);
    atk.man[0].homex = 640;
    atk.me = standing(240, 180, 240, 180, 1, 6);
    atk.gk = standing(20, 240, 0, 240);
    atk.atkpos6();
    EXPECT_EQ(atk.aim, (TPoint{150, 210}));
}

TEST(Nearman, ActiveMenOnlyLowestSlotOnTie) {
    Tatk atk({300, 240});
    atk.man = lineat(100);
    atk.man[4] = standing(300, 200, 0, 0);
    atk.man[6] = standing(300, 280, 0, 0);  // as near as slot 4
    atk.man[2] = standing(300, 241, 0, 0);  // nearest, but waits
    atk.man[2].wait = 1;
    atk.free[4] = false;  // free flags are not looked at
    EXPECT_EQ(atk.nearman(atk.ball), 4);
    for (Tman& m : atk.man) m.wait = 3;
    EXPECT_EQ(atk.nearman(atk.ball), 0);
}

TEST(Atkmove, ChaserAimsAndWaitingMen) {
    Tmteam men = lineat(100);
    for (int i = 0; i < 11; ++i) men[i].atktype = 6;
    men[0] = standing(20, 240, 0, 240, 1, 0);
    men[5] = standing(395, 100, 380, 100, 1.5, 4);  // nearest: the chaser
    men[5].fx = 394.6;
    men[7] = standing(398, 102, 380, 102, 1, 4);  // nearer still, but waits
    men[7].wait = 2;
    const Tman gk = standing(630, 240, 640, 240);
    Tatk atk({400, 100});
    atk.atkmove(men, gk);

    expectStepToward(men[5], 394.6, 100, {400, 100});
    EXPECT_FALSE(atk.free[5]);
    EXPECT_EQ(men[7].fx, 398);
    EXPECT_EQ(men[7].wait, 2);
    // The worked example: the keeper at home (0, 240), ball (400, 100) aims at (100, 170).
    expectStepToward(men[0], 20, 240, {100, 170});
    // A forward of slot 3 runs halfway to the goal line and across with the ball.
    expectStepToward(men[3], 100, 160, {520, 90});
    // The copy-back rounds the moved position.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(men[i].x, std::lround(men[i].fx)) << i;
        EXPECT_EQ(men[i].y, std::lround(men[i].fy)) << i;
    }
}

TEST(Atkmove, FreeFlagsLastForTheWholeObject) {
    // The preview runs several moves on one object: the first chaser is not placed by
    // his aim again; the next chaser may be a man placed by his aim before.
    Tmteam men = lineat(100);
    men[5] = standing(300, 200, 300, 200, 1, 6);
    men[8] = standing(300, 300, 300, 300, 1, 6);
    Tatk atk({300, 198});
    const Tman gk = standing(640, 240, 640, 240);
    atk.atkmove(men, gk);
    EXPECT_FALSE(atk.free[5]);
    EXPECT_TRUE(atk.free[8]);

    men[8] = standing(300, 199, 300, 199, 1, 6);  // now the nearest
    men[5] = standing(300, 230, 300, 200, 1, 6);
    atk.atkmove(men, gk);
    expectStepToward(men[8], 300, 199, {300, 198});
    EXPECT_EQ(men[5].fx, 300);  // neither chaser nor placed: stands
    EXPECT_EQ(men[5].fy, 230);
    EXPECT_FALSE(atk.free[8]);
}

TEST(Atkmove, WholeSideWaitingStandsStill) {
    Tmteam men = lineat(100);
    for (Tman& m : men) m.wait = 5;
    Tatk atk({100, 40});
    atk.atkmove(men, standing(640, 240, 640, 240));
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(men[i].fx, 100) << i;
        EXPECT_EQ(men[i].fy, 40 + 40 * i) << i;
    }
}
