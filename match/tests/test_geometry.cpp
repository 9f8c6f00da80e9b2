// Pitch geometry: distance, pointto, movetoward, hitcheck and the ball step.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "match/Umatch.h"
#include "match/tests/test_geometry_men.h"
#include "platform/core/Error.h"

TEST(Distance, SquaresAndRoot) {
    EXPECT_DOUBLE_EQ(distance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(distance({10, 20}, {7, 16}), 5.0);
    EXPECT_DOUBLE_EQ(distance({5, 5}, {5, 5}), 0.0);
    EXPECT_DOUBLE_EQ(distance({0, 0}, {46340, 0}), 46340.0);
    // The sum of squares is a 32-bit integer: beyond it is the overflow error.
    EXPECT_THROW(distance({0, 0}, {46341, 0}), EGameError);
    EXPECT_THROW(distance({0, 0}, {40000, 40000}), EGameError);
}

TEST(Pointto, TowardAwayAndRounded) {
    struct Case {
        TPoint a, b;
        double d;
        TPoint want;
    } cases[] = {
        {{0, 0}, {3, 4}, 10, {6, 8}},           {{0, 0}, {3, 4}, -10, {-6, -8}},      // far side of a
        {{100, 50}, {100, 50}, 7.4, {107, 50}},                                       // a = b: along +x
        {{100, 50}, {100, 50}, 2.5, {102, 50}},                                       // half to even
        {{100, 50}, {100, 50}, 3.5, {104, 50}}, {{100, 50}, {0, 50}, 2.5, {98, 50}},  // -2.5 to -2
        {{0, 240}, {640, 240}, 50, {50, 240}},  {{640, 240}, {0, 240}, 50, {590, 240}},
    };
    for (const Case& c : cases) EXPECT_EQ(pointto(c.a, c.b, c.d), c.want) << c.a.X << "," << c.a.Y << " d " << c.d;
}

TEST(Movetoward, FullStepAlways) {
    struct Case {
        double fx, fy;
        TPoint target;
        double step;
        double wantx, wanty;
    } cases[] = {
        {10, 10, {13, 14}, 5, 13, 14},
        {10, 10, {11, 10}, 3, 13, 10},     // passes a near target by 2
        {10, 10, {10, 10}, 2, 12, 10},     // no direction: along +x
        {10, 10, {10, 20}, -2, 10, 8},     // negative step moves away
        {10.5, 10, {10, 10}, 1, 9.5, 10},  // the exact position decides the direction
        {10 + 1e-9,
         10 - 1e-9,
         {10, 10},
         1,
         10 + 1e-9 - std::sqrt(0.5),
         10 - 1e-9 + std::sqrt(0.5)},  // a hair off: still a full step
    };
    for (const Case& c : cases) {
        double fx = c.fx, fy = c.fy;
        movetoward(fx, fy, c.target, c.step);
        EXPECT_NEAR(fx, c.wantx, 1e-12);
        EXPECT_NEAR(fy, c.wanty, 1e-12);
    }
}

TEST(Hitcheck, TouchingIsNotOverlapping) {
    struct Case {
        TRect r1, r2;
        bool want;
    } cases[] = {
        {{0, 0, 6, 6}, {6, 0, 12, 6}, false},                                         // shared vertical edge
        {{0, 0, 6, 6}, {0, 6, 6, 12}, false},                                         // shared horizontal edge
        {{0, 0, 6, 6}, {5, 5, 11, 11}, true},  {{0, 0, 10, 10}, {2, 2, 4, 4}, true},  // contained
        {{0, 0, 6, 6}, {2, 7, 4, 9}, false},                                          // x overlaps, y does not
        {{0, 0, 0, 480}, {0, 0, 6, 6}, false},                                        // an empty band overlaps nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitcheck(c.r1, c.r2), c.want);
        EXPECT_EQ(hitcheck(c.r2, c.r1), c.want);
    }
}

TEST(Hitcheck, MenTouchWithinFive) {
    const Tman a = standing(100, 100, 0, 0);
    EXPECT_TRUE(hitcheck(manbox(a), manbox(standing(105, 105, 0, 0))));
    EXPECT_FALSE(hitcheck(manbox(a), manbox(standing(106, 100, 0, 0))));
    EXPECT_FALSE(hitcheck(manbox(a), manbox(standing(100, 94, 0, 0))));
}

TEST(Ballstep, RoundsHalfToEven) {
    struct Case {
        double f;
        int want;
    } cases[] = {{12.5, 12}, {13.5, 14}, {0.5, 0}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {7.49, 7}};
    for (const Case& c : cases) {
        Tball b;
        b.fx = c.f;
        b.fy = c.f;
        ballstep(b);
        EXPECT_EQ(b.x, c.want) << c.f;
        EXPECT_EQ(b.y, c.want) << c.f;
    }
}

TEST(Ballstep, RollingFlyingAndSpin) {
    Tball rolling = ballat(100, 100, 2, 0);
    rolling.spin = 0.1;
    ballstep(rolling);
    EXPECT_DOUBLE_EQ(rolling.fx, 102);
    EXPECT_EQ(rolling.x, 102);
    EXPECT_DOUBLE_EQ(rolling.speed, 2 * 0.97);  // friction on the ground
    EXPECT_DOUBLE_EQ(rolling.angle, 0.1);       // spin turns it after the move
    EXPECT_EQ(rolling.z, 0);
    EXPECT_EQ(rolling.vz, 0);

    Tball flying = ballat(100, 100, 2, std::numbers::pi / 2);
    flying.z = 13;
    flying.vz = 0.5;
    ballstep(flying);
    EXPECT_EQ(flying.x, 100);
    EXPECT_EQ(flying.y, 102);
    EXPECT_DOUBLE_EQ(flying.z, 13.5);
    EXPECT_DOUBLE_EQ(flying.vz, 0.475);
    EXPECT_DOUBLE_EQ(flying.speed, 2);  // no friction in the air

    // Landing: a height that falls to 0 or below is put on the ground at once.
    Tball landing = ballat(0, 0, 1, 0);
    landing.z = 0.1;
    landing.vz = -0.3;
    ballstep(landing);
    EXPECT_EQ(landing.z, 0);
    EXPECT_EQ(landing.vz, 0);
    EXPECT_DOUBLE_EQ(landing.speed, 0.97);
}
