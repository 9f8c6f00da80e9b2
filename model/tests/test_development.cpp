/*
 * Checks player development with scripted draws. agefactor turns the distance to the peak age into
 * a factor, and train and decline add to or take from the progress in exp. growup draws the
 * progress its factor gives and trades progress for ability points, kept within 10 to 89.
 * Abilities change only in growup, so progress from train or decline shows as points after the
 * next growup.
 */
#include "testsupport/PlayerFixture.h"

using Development = Tgamefolder;

// The growup tests read the distance as peakage minus age: peak 25 at age 27 is -2, factor 0.
TEST(Agefactor, Table) {
    const std::pair<int, int> table[] = {{9, 1},  {4, 1},  {3, 2},  {2, 3},   {1, 4},   {0, 4},
                                         {-1, 2}, {-2, 0}, {-3, 0}, {-4, -1}, {-5, -2}, {-9, -6}};
    for (auto [d, f] : table) EXPECT_EQ(agefactor(d), f) << "d = " << d;
}

// Factor 0 (two years past the peak): no progress is added, only converted.
TEST_F(Development, GrowupConvertsProgress) {
    struct Case {
        int ability, exp, wantability, wantexp;
    };
    // Raising ability a costs a * 15 and needs more than that: 50 with 1600 pays 750, then 765,
    // and keeps 85. At 89, a leftover that would buy another point becomes 1. Progress of 0 or
    // less sells a point for (a - 1) * 15, down to 10.
    const Case cases[] = {
        {50, 1600, 52, 85},  {89, 1336, 89, 1},  {88, 1330, 89, 10},
        {88, 5000, 89, 1},                        // never above 89, whatever the progress
        {80, 100000, 89, 1}, {50, 750, 50, 750},  // only more than the cost buys a point
        {11, -5, 10, 145},   {10, -5, 10, -5},   {12, -200, 10, -200 + 11 * 15 + 10 * 15},
        {30, 0, 29, 435},
    };
    for (const Case& c : cases) {
        auto p = makeplain(1, 40);
        p->peakage = 25;
        p->age = 27;
        p->ability[3] = c.ability;
        p->exp[3] = c.exp;
        p->growup(Tabilities{50, 50, 50, 50, 50, 50, 50});
        EXPECT_EQ(p->ability[3], c.wantability) << c.ability << "/" << c.exp;
        EXPECT_EQ(p->exp[3], c.wantexp) << c.ability << "/" << c.exp;
        EXPECT_EQ(p->ability[0], 40);
        EXPECT_EQ(p->exp[0], 1);
    }
}

TEST_F(Development, TrainingIsCappedByGrowth) {
    auto p = makeplain(1, 40);
    p->growth = {1, 2, 3, 4, 4, 4, 4};
    p->exp.fill(0);
    // teach 20 everywhere; draws give g = r div 2 + 10.
    SetRandomScript({0, 1, 2, 3, 19, 0, 0});
    p->train(Tabilities{20, 20, 20, 20, 20, 20, 0}, 3);
    EXPECT_EQ(p->exp, (Tabilities{10, 2 * 10, 3 * 11, 3 * 11, 3 * 19, 3 * 10, 0}));
}

TEST_F(Development, DeclineRoundsHalfToEven) {
    // ability 40, f = -1: g = r div 2 + 20, change Round(-1.5 g).
    const std::pair<int, int> draws[] = {{0, -30}, {39, -58}, {3, -32}, {5, -33}, {7, -34}};
    for (auto [r, change] : draws) {
        auto p = makeplain(1, 40);
        p->exp.fill(0);
        SetRandomScript({r, 0, 0, 0, 0, 0, 0});
        p->decline(-1);
        EXPECT_EQ(p->exp[0], change) << "r = " << r;
        EXPECT_EQ(p->ability[0], 40);  // points change only in the next growup
    }
}

TEST_F(Development, GrowupAwayFromThePeakLosesAbility) {
    auto p = makeplain(1, 40);
    p->peakage = 20;
    p->age = 26;  // factor -3
    p->exp.fill(1);
    SetRandomScript({0, 0, 0, 0, 0, 0, 0});
    p->growup(Tabilities{});
    // Each ability loses Round(-3 * 1.5 * 20) = -90: 40 -> 39 with 1 - 90 + 585.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p->ability[i], 39);
        EXPECT_EQ(p->exp[i], 1 - 90 + 39 * 15);
    }
}

TEST(Form, Update) {
    struct Case {
        int form, change;
        bool bound;
        int wantform;
        bool wantbound;
    };
    // With the flag clear, a change against the form's sign counts double: 3 with -2 ends at -1,
    // and -2 with 1 ends at 0.
    const Case cases[] = {
        {9, 3, false, 8, true},   {8, 1, true, 7, true},      {-8, -1, true, -9, true}, {-8, 2, true, 4, false},
        {5, 0, true, 5, true},    {3, -2, false, -1, false},  {5, 7, false, 8, false},  {10, 3, false, 7, true},
        {0, -3, true, -3, false}, {-10, -3, false, -7, true}, {-2, 1, false, 0, false},
    };
    for (const Case& c : cases) {
        Tplayer p(1, 6, 0);
        p.form = c.form;
        p.formchange = c.change;
        p.formbound = c.bound;
        p.formupdate();
        EXPECT_EQ(p.form, c.wantform) << c.form << " " << c.change << " " << c.bound;
        EXPECT_EQ(p.formbound, c.wantbound) << c.form << " " << c.change << " " << c.bound;
        EXPECT_EQ(p.formchange, 0);
    }
}

TEST(Form, Down) {
    // n = 0 halves the form toward zero (7 to 3, 1 to 0). A larger n moves it n steps toward zero
    // and past it (1 with 2 gives -1).
    const std::tuple<int, int, int> cases[] = {{7, 0, 3},  {-7, 0, -3}, {1, 0, 0}, {0, 1, 0},
                                               {1, 2, -1}, {-3, 1, -2}, {4, 1, 3}};
    for (auto [form, n, want] : cases) {
        Tplayer p(1, 6, 0);
        p.form = form;
        p.formdown(n);
        EXPECT_EQ(p.form, want) << form << " " << n;
    }
}

TEST(Form, SeasonSnap) {
    Tplayer p(1, 6, 0);
    p.ability = {11, 22, 33, 44, 55, 66, 77};
    p.seasonsnap();
    EXPECT_EQ(p.oldability, p.ability);
    // A comma follows every value, the last one included.
    EXPECT_EQ(p.oldabilitytext(), "11,22,33,44,55,66,77,");
}
