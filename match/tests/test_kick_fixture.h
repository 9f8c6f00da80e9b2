#pragma once
// A small pitch for the ball-handling tests: both sides parked in their corners, far from
// the ball and from each other's way, so a test places only the men it needs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "match/Umatch.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"

inline double deg(double d) { return d * std::numbers::pi / 180.0; }

inline void place(Tman& m, int x, int y) {
    m.x = x;
    m.y = y;
    m.fx = x;
    m.fy = y;
}

inline void placeball(Tball& b, double fx, double fy) {
    b.fx = fx;
    b.fy = fy;
    b.x = Round(fx);
    b.y = Round(fy);
}

class KickTest : public ::testing::Test {
protected:
    std::array<Tmteam, 2> men;
    std::array<std::int32_t, 2> phase{1, 1};
    Tball ball;
    Tkick kick;

    void SetUp() override { reset(); }
    void TearDown() override { ClearRandomScript(); }

    // A fresh pitch, phases and ball handler (for tables of cases in one test).
    void reset() {
        ClearRandomScript();
        kick = Tkick();
        phase = {1, 1};
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < 11; ++i) {
                Tman& m = men[s][i];
                m = Tman();
                m.name = "M" + std::to_string(s) + std::to_string(i);
                // Distinct formation points in both x and y; the keepers on their goal lines.
                m.homex = i == 0 ? 0 : 30 * i + 30;
                m.homey = i == 0 ? 240 : 40 * i + 20;
                if (s == 1) {
                    m.homex = 640 - m.homex;
                    m.homey = 480 - m.homey;
                }
                m.speed = 0.5;
                m.curve = -0.003;
                m.strength = 50;
                m.control = 50;
                m.passerr = m.shooterr = m.crosserr = m.dribbleerr = 50;
                place(m, s == 0 ? 20 + 10 * i : 620 - 10 * i, s == 0 ? 15 : 465);
            }
        }
        ball = Tball();
        placeball(ball, 320, 240);
    }

    // One ball-handling step as the match runs it.
    Tball step() {
        kick.setdata(men, ball);
        ball = kick.ballmove(phase);
        return ball;
    }

    // Puts a man of this step's copy on the ball as the one in possession, for calling
    // the actions directly.
    void possess(int s, int slot, int x, int y) {
        place(men[s][slot], x, y);
        kick.setdata(men, ball);
        placeball(kick.ball, x, y);
        kick.ball.speed = 0;
        kick.kicker = kick.man[s][slot];
        kick.side = s;
        kick.last = {s, slot};
    }
};
