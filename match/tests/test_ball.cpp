// The ball step on its own (nobody near the ball) and the ball after a keeper's catch.
#include "match/tests/test_kick_fixture.h"

namespace {

struct FlightCase {
    const char* what;
    double fx, z, vz, speed, spin;
    // after one step
    double wantfx;
    int wantx;
    double wantz, wantvz, wantspeed, wantangle;
};

class BallStepTest : public KickTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BallStepTest, OneStep) {
    const FlightCase& c = GetParam();
    placeball(ball, c.fx, 240);
    ball.z = c.z;
    ball.vz = c.vz;
    ball.speed = c.speed;
    ball.spin = c.spin;
    ball.angle = 0;
    const Tball b = step();
    EXPECT_EQ(kick.event, 0);
    EXPECT_DOUBLE_EQ(b.fx, c.wantfx);
    EXPECT_EQ(b.x, c.wantx);
    EXPECT_EQ(b.y, 240);
    EXPECT_DOUBLE_EQ(b.z, c.wantz);
    EXPECT_DOUBLE_EQ(b.vz, c.wantvz);
    EXPECT_DOUBLE_EQ(b.speed, c.wantspeed);
    EXPECT_DOUBLE_EQ(b.angle, c.wantangle);
}

INSTANTIATE_TEST_SUITE_P(Flight, BallStepTest,
                         ::testing::Values(
                             // Rolling loses 3 % per step; the position moves by the speed before the loss.
                             FlightCase{"roll", 300, 0, 0, 2, 0, 302, 302, 0, 0, 1.94, 0},
                             // In the air the ground speed is kept and gravity takes 0.025 of vertical speed.
                             FlightCase{"air", 300, 5, 0.3, 2, 0, 302, 302, 5.3, 0.275, 2, 0},
                             // Landing: the height below 0 is set to the ground and the roll starts at once.
                             FlightCase{"landing", 300, 0.01, -0.05, 2, 0, 302, 302, 0, 0, 1.94, 0},
                             // Spin turns the direction after the move.
                             FlightCase{"spin", 300, 0, 0, 1, 0.01, 301, 301, 0, 0, 0.97, 0.01},
                             // Rounded position halves go to even.
                             FlightCase{"half to even down", 310.5, 0, 0, 2, 0, 312.5, 312, 0, 0, 1.94, 0},
                             FlightCase{"half to even up", 311.5, 0, 0, 2, 0, 313.5, 314, 0, 0, 1.94, 0}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(KickTest, StillBallStaysOnTheGround) {
    placeball(ball, 300, 240);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(ball.x, 300);
    EXPECT_EQ(ball.z, 0);
    EXPECT_EQ(ball.vz, 0);
    EXPECT_EQ(ball.speed, 0);
}

TEST_F(KickTest, CatchLiftsTheBallAndSendsBothSidesBack) {
    // Side 1's keeper in his area while his side defends; the third trap holds the ball.
    Tman& gk = men[1][0];
    place(gk, 600, 250);
    placeball(ball, 600, 250);
    ball.speed = 0.6;
    ball.z = 11;
    ball.vz = -0.2;
    ball.angle = 0;
    kick.last = {0, 9};
    kick.prev = {0, 4};
    phase = {2, 1};
    SetRandomScript({0, 0, 0, 1, 49, 1});  // traps: a 0, 0, then 24
    const Tball b = step();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(kick.event, 5);
    EXPECT_EQ(b.speed, 0);
    EXPECT_DOUBLE_EQ(b.z, 13.5);
    EXPECT_DOUBLE_EQ(b.vz, 0.475);
    EXPECT_EQ(b.x, 600);
    EXPECT_EQ(b.y, 250);
    EXPECT_EQ(phase, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(kick.zikyo, "試合開始");
    EXPECT_EQ(kick.last, (Ttouch{0, 9}));
    EXPECT_EQ(kick.prev, (Ttouch{0, 4}));
    EXPECT_EQ(kick.toucher, (Ttouch{1, 0}));
}

}  // namespace
