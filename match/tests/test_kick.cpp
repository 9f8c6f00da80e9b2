// The ballistic kick, ground and lofted passes, the safety test of a target, the forward
// order of a side, and the aim points of the pass and the long pass.
#include "match/tests/test_kick_fixture.h"

#include "platform/core/Error.h"

namespace {

// Ground distance from the kick to where the ball first comes down.
double carry(Tball b) {
    const double x0 = b.fx;
    do ballstep(b);
    while (b.z > 0);
    return b.fx - x0;
}

TEST_F(KickTest, KickLaunchesTheBallToLandAboutTwicePowerTimesDistance) {
    struct Case {
        double d, spread, elevation, power;
        int theta;
        double speed, vz;
    };
    const Case cases[] = {
        {200, 0, 45, 0.5, 0, 1.581139, 1.581139},
        {100, 2.5, 30, 0.45, 5, 1.328870, 0.846584},  // 5 + 30 - 2.5 = 32.5 degrees
        {400, 0, 30, 0.5, 0, 2.942831, 1.699044},     // just below the cap
        {400, 0, 10, 0.5, 0, 3, 1.666667},            // capped: steeper instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " elevation " << c.elevation);
        reset();
        possess(0, 5, 100, 240);
        kick.target = {100 + static_cast<int>(c.d), 240};
        SetRandomScript({c.theta, 4});
        kick.kick(5, c.spread, c.elevation, c.power);
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_NEAR(kick.ball.speed, c.speed, 1e-6);
        EXPECT_NEAR(kick.ball.vz, c.vz, 1e-6);
        EXPECT_DOUBLE_EQ(kick.ball.spin, 4 * -0.003);
        EXPECT_TRUE(kick.kicking);
        kick.ball.spin = 0;
        EXPECT_NEAR(carry(kick.ball), 2 * c.power * c.d, 2 * kick.ball.speed);  // within two ball steps
    }
}

TEST_F(KickTest, KickSpreadDrawsWholeDegreesOverTwiceTheSpread) {
    possess(0, 5, 100, 240);
    kick.target = {300, 240};
    SetRandomScript({6});  // spread 2.5 draws from 0..5 only
    EXPECT_THROW(kick.kick(5, 2.5, 30, 0.45), EGameError);
}

TEST_F(KickTest, PassAlongTheGroundUpTo44UnitsAndLoftedFrom45) {
    struct Case {
        TPoint p;
        bool ground;
    };
    for (const Case c :
         {Case{{144, 240}, true}, Case{{145, 240}, false}, Case{{144, 249}, true}}) {  // the last one 44.9 away
        SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y);
        reset();
        possess(0, 5, 100, 240);
        kick.target = {200, 240};
        SetRandomScript({5, 0});  // used only by the lofted kick
        kick.passkick(c.p);
        if (c.ground) {
            EXPECT_DOUBLE_EQ(kick.ball.speed, 2);  // 100 to the target / 50
            EXPECT_EQ(kick.ball.vz, 0);
            EXPECT_EQ(kick.ball.spin, 0);
            EXPECT_FALSE(kick.kicking);
            EXPECT_EQ(RandomScriptLeft(), 2u);
        } else {
            EXPECT_GT(kick.ball.vz, 0);
            EXPECT_TRUE(kick.kicking);
            EXPECT_EQ(RandomScriptLeft(), 0u);
        }
    }
}

TEST_F(KickTest, PassCheckLimits) {
    struct Case {
        const char* what;
        int side;
        TPoint p;
        double opponentspeed;  // of the opponent 29 from p (a field man, or the keeper)
        int opponent;
        bool moving;
        bool safe;
    };
    const Case cases[] = {
        {"80 from own goal line", 0, {80, 240}, 0, 3, false, true},
        {"79 from own goal line", 0, {79, 240}, 0, 3, false, false},
        {"side 1: 560 from goal", 1, {560, 240}, 0, 3, false, true},
        {"side 1: 561 from goal", 1, {561, 240}, 0, 3, false, false},
        {"opponent reaches 29.1", 0, {300, 200}, 0.97, 3, false, false},
        {"opponent reaches 28.8", 0, {300, 200}, 0.96, 3, false, true},
        {"keeper counts", 0, {300, 200}, 0.97, 0, false, false},
        {"ball moving", 0, {300, 200}, 0, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        Tman& o = men[1 - c.side][c.opponent];
        place(o, c.p.X + 20, c.p.Y + 21);  // 29 away
        o.speed = c.opponentspeed;
        possess(c.side, 5, 320, 240);
        if (c.moving) kick.ball.speed = 0.1;
        EXPECT_EQ(kick.passcheck(c.p), c.safe);
    }
}

TEST_F(KickTest, SortForwardPutsTheMostAdvancedLastWithItsOwnTieOrder) {
    const int xs[11] = {100, 300, 100, 500, 300, 200, 600, 100, 300, 400, 200};
    for (int i = 0; i < 11; ++i) place(men[0][i], xs[i], 100);
    possess(0, 3, 500, 100);
    kick.sortforward();
    // Men at equal distance are never swapped with each other, but swaps with others
    // reorder them: the three at x 300 (slots 1, 4, 8) come out 4, 8, 1.
    const std::vector<std::string> want = {"M00", "M02", "M07", "M05", "M010", "M04",
                                           "M08", "M01", "M09", "M03", "M06"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(kick.man[0][i].name, want[i]) << "place " << i;
    EXPECT_EQ(men[0][1].name, "M01");  // the match's line-up is not touched
}

class PassTest : public KickTest {
protected:
    // The kicker's team-mates out of the game: on the own goal line, no lead.
    void SetUp() override {
        KickTest::SetUp();
        for (int i = 0; i < 11; ++i) {
            place(men[0][i], 20, 15 + 10 * i);
            men[0][i].speed = 0;
        }
        men[0][5].passerr = 30;
    }
    void mate(int slot, int x, int y) {
        place(men[0][slot], x, y);
        men[0][slot].speed = 0.5;
    }
};

TEST_F(PassTest, ForwardPassToTheMostAdvancedSafeMan) {
    mate(9, 500, 100);  // lead point (524, 100), covered below
    mate(8, 450, 380);  // lead point (471, 380)
    place(men[1][3], 524, 110);
    possess(0, 5, 300, 240);
    SetRandomScript({9, 12, 6, 1});  // x spread, y spread, lofted kick: angle, spin
    kick.pass();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(kick.target, (TPoint{471 - 5 + 3, 380 - 5 + 4}));
    EXPECT_GT(kick.ball.speed, 0);
    EXPECT_DOUBLE_EQ(kick.ball.spin, -0.003);
}

TEST_F(PassTest, BackPassAimsBackFromTheManTowardTheBall) {
    mate(7, 300, 100);  // lead point (324, 100), behind the ball at x 500
    possess(0, 5, 500, 240);
    SetRandomScript({29, 0, 6, 0});
    kick.pass();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(kick.target, (TPoint{303, 95}));  // 4 from (300, 100) toward the ball
}

TEST_F(PassTest, NoSafeManKicksNothing) {
    mate(8, 450, 380);
    men[1][3].speed = 100;
    possess(0, 5, 300, 240);
    kick.pass();
    EXPECT_EQ(kick.ball.speed, 0);
    EXPECT_FALSE(kick.kicking);
}

TEST_F(PassTest, LongPassGoesToTheMostAdvancedOtherManWithoutSafetyTest) {
    struct Case {
        const char* what;
        TPoint kicker;
    };
    for (const Case c : {Case{"mate most advanced", {300, 240}}, Case{"kicker most advanced", {500, 240}}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        men[0][5].passerr = 40;
        mate(8, 400, 100);           // lead point (417, 100) from both kicker points
        place(men[1][3], 417, 100);  // right on it
        possess(0, 5, c.kicker.X, c.kicker.Y);
        SetRandomScript({20, 9, 8, 0});  // spreads 20 / 4 and 9 / 4, angle 40 degrees, spin
        kick.longpass();
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(kick.target, (TPoint{417 - 20 + 5, 100 - 20 + 2}));
        EXPECT_GT(kick.ball.speed, 0);
        EXPECT_TRUE(kick.kicking);
    }
}

}  // namespace
