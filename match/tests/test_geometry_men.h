#pragma once
// Small line-ups for the positioning tests.
#include <gtest/gtest.h>

#include <cmath>

#include "match/Umatch.h"

// A man standing at (x, y) with his home point at (homex, homey).
inline Tman standing(int x, int y, int homex, int homey, double speed = 1.0, int atktype = 1) {
    Tman m;
    m.x = x;
    m.y = y;
    m.fx = x;
    m.fy = y;
    m.homex = homex;
    m.homey = homey;
    m.speed = speed;
    m.atktype = atktype;
    return m;
}

// Eleven men at their home points along x = hx, 40 apart across the pitch.
inline Tmteam lineat(int hx) {
    Tmteam t;
    for (int i = 0; i < 11; ++i) t[i] = standing(hx, 40 + 40 * i, hx, 40 + 40 * i);
    return t;
}

inline Tball ballat(int x, int y, double speed = 0, double angle = 0) {
    Tball b;
    b.x = x;
    b.y = y;
    b.fx = x;
    b.fy = y;
    b.speed = speed;
    b.angle = angle;
    return b;
}

// A man who started at (x, y) has taken one full step of his speed toward target.
inline void expectStepToward(const Tman& m, double x, double y, TPoint target) {
    const double t = std::atan2(target.Y - y, target.X - x);
    EXPECT_NEAR(m.fx, x + m.speed * std::cos(t), 1e-9);
    EXPECT_NEAR(m.fy, y + m.speed * std::sin(t), 1e-9);
}

inline void expectStill(const Tman& m, double x, double y) {
    EXPECT_EQ(m.fx, x);
    EXPECT_EQ(m.fy, y);
}
