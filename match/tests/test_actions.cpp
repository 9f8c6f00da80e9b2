// The choice of action and the aim points of the shot, the cross, the dribble and the
// clearance.
#include "match/tests/test_kick_fixture.h"

#include "platform/core/Error.h"

namespace {

// Every value of the action draw in turn: the action each value gives, until the draw's
// range is exceeded. So the result lists the weights in draw order.
std::vector<int> alldraws(Tkick& k) {
    // Each pass scripts a single value v; the EGameError thrown once v passes the draw's range
    // ends the loop, so the list's length is the total weight.
    std::vector<int> out;
    for (int v = 0;; ++v) {
        SetRandomScript({v});
        try {
            out.push_back(k.actselect());
        } catch (const EGameError&) {
            break;
        }
    }
    // Clears the script so no scripted value from the loop is left for the draws that follow in
    // the test.
    ClearRandomScript();
    return out;
}

// Turns per-action weights into the list alldraws gives: w[a] copies of action a in order, so {1,
// 0, 2, 0} becomes {0, 2, 2} and a zero weight drops that action.
std::vector<int> expand(std::array<int, 4> w) {
    std::vector<int> out;
    for (int a = 0; a < 4; ++a) out.insert(out.end(), w[a], a);
    return out;
}

TEST_F(KickTest, ActionWeightsFollowTheKickersValues) {
    struct Case {
        std::array<int, 4> errs;
        std::array<int, 4> weights;
    };
    // The expected weights follow value = 110 - err and weight = value - lowest value + 1: errs 1
    // and 110 give values 109 and 0, so weights 110 and 1; equal errs all give 1.
    const Case cases[] = {
        {{50, 50, 50, 50}, {1, 1, 1, 1}},
        {{10, 30, 50, 60}, {51, 31, 11, 1}},  // values 100, 80, 60, 50
        {{1, 110, 1, 1}, {110, 1, 110, 110}},
    };
    for (const Case& c : cases) {
        reset();
        Tman& m = men[0][5];
        m.passerr = c.errs[0];
        m.dribbleerr = c.errs[1];
        m.crosserr = c.errs[2];
        m.shooterr = c.errs[3];
        possess(0, 5, 640 - 150, 240 + 130);  // a zone where every action is open
        EXPECT_EQ(alldraws(kick), expand(c.weights));
    }
}

TEST_F(KickTest, ActionZonesByDistanceFromGoalLineAndCentre) {
    struct Case {
        int dx, dy;
        std::array<int, 4> open;
    };
    // Open flags are in pass, dribble, cross, shot order; neighbouring cases such as dx 75 and 76,
    // 120 and 121, 199 and 200, 439 and 440, and dy 159 and 160 pin where each zone starts.
    const Case cases[] = {
        {75, 100, {0, 0, 0, 1}},  {75, 160, {0, 0, 1, 0}},  {76, 130, {0, 1, 1, 1}},  {100, 89, {0, 0, 0, 1}},
        {120, 100, {1, 1, 0, 1}}, {120, 121, {0, 1, 1, 1}}, {121, 130, {1, 1, 1, 1}}, {199, 130, {1, 1, 1, 1}},
        {200, 130, {1, 1, 0, 0}}, {300, 200, {1, 1, 0, 0}}, {439, 0, {1, 1, 0, 0}},   {440, 130, {1, 0, 0, 1}},
        {500, 159, {1, 0, 0, 1}}, {500, 160, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        // Side 1 attacks x = 0, with dy measured below the centre line this time.
        for (int s = 0; s < 2; ++s) {
            reset();
            // Side 1 is placed at x = dx and y = 240 - dy, so both sides must give the same draw
            // list for the same distances.
            possess(s, 5, s == 0 ? 640 - c.dx : c.dx, s == 0 ? 240 + c.dy : 240 - c.dy);
            EXPECT_EQ(alldraws(kick), expand(c.open));
        }
    }
}

TEST_F(KickTest, ShotAimsAtTheFarHalfOfTheGoal) {
    struct Case {
        int side, bally, draw, wanty;
    };
    // With the ball at y 240 or less on side 0 the aim is 260 plus the draw (draw 3 gives 263); at
    // y 241 it moves to the upper half of the goal.
    const Case cases[] = {
        {0, 240, 0, 260}, {0, 240, 10, 270}, {0, 241, 10, 220}, {0, 150, 3, 263}, {1, 240, 0, 260}, {1, 241, 0, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " y " << c.bally);
        reset();
        men[c.side][9].shooterr = 30;
        const int x = c.side == 0 ? 600 : 40;
        possess(c.side, 9, x, c.bally);
        // target spread, elevation 12 / 3 + 10, power (40 - 30) / 500 + 0.5, angle, spin
        SetRandomScript({c.draw, 12, 40, 0, 2});
        kick.shoot();
        // None left means shoot took exactly the five scripted values.
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(kick.target, (TPoint{c.side == 0 ? 640 : 0, c.wanty}));
        const double d = distance({x, c.bally}, kick.target);
        // 0.52 is the power (40 - 30) / 500 + 0.5 and 14 degrees the elevation 12 / 3 + 10; with
        // gravity 0.025 this is the speed the case expects for distance d.
        EXPECT_NEAR(kick.ball.speed, std::sqrt(d * 0.52 * 0.025 / std::tan(deg(14))), 1e-9);
        EXPECT_NEAR(kick.ball.vz / kick.ball.speed, std::tan(deg(14)), 1e-9);
        EXPECT_EQ(kick.zikyo, "10M" + std::to_string(c.side) + "9はシュート");
    }
}

TEST_F(KickTest, CrossReceiverNearTheGoalAndTheAimPoint) {
    struct Mate {
        int slot, x, y;
        bool sharehome;
    };
    struct Case {
        const char* what;
        std::vector<Mate> mates;
        bool crossed;
        TPoint target;
    };
    // Receivers are judged by distance to the goal centre (640, 240): x 521 is 119 away and
    // chosen, x 520 is 120 and not; in the tie both men are 40 away and slot 3 wins.
    const Case cases[] = {
        {"receiver 40 from goal", {{9, 600, 240, false}}, true, {603, 247}},
        // 1 toward the goal (39 / 50 rounds up), then 7 back away from the kicker
        {"receiver 119 from goal", {{9, 521, 240, false}}, true, {521, 247}},
        {"nobody within 120", {{9, 520, 240, false}}, false, {}},
        {"tie: lower slot", {{9, 600, 240, false}, {3, 640, 200, false}}, true, {643, 206}},
        {"only man shares the kicker's formation line", {{9, 600, 240, true}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        for (const Mate& m : c.mates) {
            place(men[0][m.slot], m.x, m.y);
            // Copying slot 7's homey puts this man on the kicker's formation line, which rules him
            // out as receiver.
            if (m.sharehome) men[0][m.slot].homey = men[0][7].homey;
        }
        men[0][7].crosserr = 20;
        possess(0, 7, 560, 60);
        SetRandomScript({2, 0, 12});  // angle 15 degrees, no spin, slide 12 / 4 - 10 = -7
        kick.cross();
        // Without a receiver the ball stays still and the commentary keeps the kick-off line.
        if (!c.crossed) {
            EXPECT_EQ(kick.ball.speed, 0);
            EXPECT_EQ(kick.zikyo, "試合開始");
            continue;
        }
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_GT(kick.ball.speed, 0);
        EXPECT_EQ(kick.target, c.target);
        EXPECT_EQ(kick.zikyo, "08M07はクロスを入れた");
    }
}

TEST_F(KickTest, DribbleTakesTheSafePointNearestTheGoal) {
    struct Case {
        const char* what;
        TPoint k;
        TPoint opponent;
        double speed;
        TPoint want;
    };
    const Case cases[] = {
        {"straight on", {300, 240}, {}, 0, {315, 240}},
        {"straight on covered, top side first on a tie", {300, 240}, {318, 240}, 0.2, {311, 236}},
        {"points by the touchline skipped", {300, 20}, {}, 0, {311, 24}},
        {"points by the goal line skipped", {580, 240}, {}, 0, {584, 229}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        if (c.speed > 0) {
            place(men[1][4], c.opponent.X, c.opponent.Y);
            men[1][4].speed = c.speed;
        }
        possess(0, 5, c.k.X, c.k.Y);
        SetRandomScript({20, 1, 0});  // power 20 / 200 + 0.3, angle 5 degrees, spin
        kick.dribble();
        EXPECT_EQ(RandomScriptLeft(), 0u);
        EXPECT_EQ(kick.target, c.want);
        const double d = distance(c.k, c.want);
        // 0.4 is the power 20 / 200 + 0.3 and 5 degrees the angle, from the scripted values.
        EXPECT_NEAR(kick.ball.speed, std::sqrt(d * 0.4 * 0.025 / std::tan(deg(5))), 1e-9);
        // The spin stays 0 even though a spin value is drawn.
        EXPECT_EQ(kick.ball.spin, 0);
    }
}

TEST_F(KickTest, DribbleRunCountsDownAndStopsAtTheBox) {
    struct Case {
        const char* what;
        int count;
        TPoint k;
        bool covered;
        int wantcount;
        bool kicked;
    };
    const Case cases[] = {
        {"first of a run", 0, {300, 240}, false, 2, true},
        {"second", 2, {300, 240}, false, 1, true},
        {"no safe point still counts", 2, {300, 240}, true, 1, false},
        {"no safe point on the first", 0, {300, 240}, true, 2, false},
        {"at the box he stops", 2, {530, 160}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        if (c.covered) {
            place(men[1][4], c.k.X, c.k.Y + 5);
            men[1][4].speed = 1;
        }
        possess(0, 5, c.k.X, c.k.Y);
        // Per the cases, a count of 0 becomes 2, each later step takes one off even when no safe
        // point lets him kick, and reaching the box at (530, 160) sets it to 0.
        kick.dribblecount = c.count;
        // An action draw that picks the dribble (pass 1, dribble 1, cross 0 or 1, shot 1).
        if (c.count == 0) SetRandomScript({1});
        kick.actrun();
        EXPECT_EQ(kick.dribblecount, c.wantcount);
        EXPECT_EQ(kick.ball.speed > 0, c.kicked);
        if (c.kicked) {
            EXPECT_DOUBLE_EQ(kick.ball.spin, 0);
        }
    }
}

TEST_F(KickTest, ClearanceOnlyDeepInOwnHalfWithAnOpponentUpfield) {
    struct Case {
        const char* what;
        int ballx;
        int opponentx;
        bool cleared;
    };
    // Distances are from x = 640: the ball at 60 is 580 away and the opponent at 149 is 491; the
    // ball at 120 (520) or the opponent at 150 (490) blocks the clearance.
    const Case cases[] = {
        {"deep, opponent 491 upfield", 60, 149, true},
        {"ball 520 from goal line", 120, 140, false},
        {"opponent only 490 upfield", 60, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        place(men[1][3], c.opponentx, 100);
        men[0][2].shooterr = 30;
        possess(0, 2, c.ballx, 300);
        SetRandomScript({20, 10, 6, 0});
        kick.clear();
        if (!c.cleared) {
            EXPECT_EQ(kick.ball.speed, 0);
            // A refused clearance uses none of the four scripted values.
            EXPECT_EQ(RandomScriptLeft(), 4u);
            continue;
        }
        EXPECT_EQ(RandomScriptLeft(), 0u);
        // The ball is at (60, 300) here, so the target (301, 470) comes from the scripted draws
        // and the 45 degree elevation from the line below.
        EXPECT_EQ(kick.target, (TPoint{301, 470}));
        EXPECT_NEAR(kick.ball.vz / kick.ball.speed, std::tan(deg(45)), 1e-9);
        EXPECT_EQ(kick.zikyo, "03M02がクリア");
    }
}

TEST_F(KickTest, DrawnShotFarOutBecomesClearanceOrLongPass) {
    struct Case {
        const char* what;
        int dx;
        bool forward;
        const char* zikyo;
    };
    const Case cases[] = {
        {"shot within 320", 150, false, "06M05はシュート"},
        {"far out: long pass", 500, false, "試合開始"},
        {"deep with an opponent up: clearance", 580, true, "06M05がクリア"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        place(men[0][10], 400, 100);  // long-pass receiver
        if (c.forward) place(men[1][3], 100, 100);
        possess(0, 5, 640 - c.dx, 240 + 50);
        // The last value the action draw can give is the shot in these zones.
        const int last = static_cast<int>(alldraws(kick).size()) - 1;
        ASSERT_EQ(alldraws(kick).back(), 3);
        SetRandomScript({last});
        kick.actrun();
        // Each case must move the ball: the far-out shot is turned into a long pass to slot 10 or
        // a clearance rather than dropped.
        EXPECT_GT(kick.ball.speed, 0);
        EXPECT_EQ(kick.zikyo, c.zikyo);
    }
}

}  // namespace
