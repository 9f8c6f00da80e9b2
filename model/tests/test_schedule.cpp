// The 27-matchday fixture list.
#include <set>
#include <vector>

#include "model/tests/test_league_fixture.h"

namespace {

class ScheduleTest : public LeagueTest {
protected:
    void SetUp() override { makestate(11); }
};

// Each of 300 seeds is drawn and checked. Every day lists slot 0 first and has each slot exactly
// once. Days repeat with period 9. Each pair meets three times with the same side listed first.
TEST_F(ScheduleTest, EveryDrawIsThreeIdenticalRoundRobins) {
    Tleague& l = div(2);
    std::set<std::vector<int>> distinct;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SetRandSeed(seed);
        l.makeschedule();
        // meetings[x][y] counts fixtures listing x first, so a pair seen as both (x,y) and (y,x)
        // fails the check below.
        std::array<std::array<int, leagueslots>, leagueslots> meetings{};
        std::vector<int> flat;
        for (int d = 0; d < leaguedays; ++d) {
            std::array<int, leagueslots> seen{};
            EXPECT_EQ(l.schedule[d][0][0], 0) << "seed " << seed << " day " << d;
            for (int m = 0; m < dayfixtures; ++m) {
                const auto [x, y] = l.schedule[d][m];
                ASSERT_TRUE(x >= 0 && x < leagueslots && y >= 0 && y < leagueslots);
                ++seen[x];
                ++seen[y];
                ++meetings[x][y];
                // Slots here lie in 0..9, so x*10+y names the ordered pair uniquely; for example
                // (3,7) becomes 37. flat is then one draw's whole list in order.
                flat.push_back(x * 10 + y);
                // Comparing with day d % 9 makes days 9..17 and 18..26 copies of days 0..8; for
                // example day 20 must equal day 2.
                EXPECT_EQ(l.schedule[d % 9][m], l.schedule[d][m]) << "seed " << seed << " day " << d;
            }
            for (int s = 0; s < leagueslots; ++s)
                ASSERT_EQ(seen[s], 1) << "seed " << seed << " day " << d << " slot " << s;
        }
        for (int a = 0; a < leagueslots; ++a)
            for (int b = a + 1; b < leagueslots; ++b) {
                // Three meetings, always with the same first-listed side.
                const int ab = meetings[a][b], ba = meetings[b][a];
                EXPECT_TRUE((ab == 3 && ba == 0) || (ab == 0 && ba == 3))
                    << "seed " << seed << " pair " << a << "," << b;
            }
        distinct.insert(flat);
    }
    // More than 250 distinct lists out of 300 seeds shows the draw really follows the seed.
    EXPECT_GT(distinct.size(), 250u);
}

TEST_F(ScheduleTest, FirstPicksGiveTheCircleInOrder) {
    // Always picking the first remaining digit: slots 1..9 in order, rounds 0..8 in order.
    SetRandomScript(std::vector<int>(18, 0));
    Tleague& l = div(1);
    l.makeschedule();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    const Tmatchday day0{{{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}}};
    const Tmatchday day1{{{0, 8}, {9, 7}, {1, 6}, {2, 5}, {3, 4}}};
    const Tmatchday day8{{{0, 1}, {2, 9}, {3, 8}, {4, 7}, {5, 6}}};
    EXPECT_EQ(l.schedule[0], day0);
    EXPECT_EQ(l.schedule[1], day1);
    EXPECT_EQ(l.schedule[8], day8);
    // Day 18 starts the third round robin, so it repeats day 0.
    EXPECT_EQ(l.schedule[18], day0);
    EXPECT_EQ(l.schedule[26], day8);
}

TEST_F(ScheduleTest, PicksComeFromTheRemainingDigits) {
    // Slots: last remaining each time gives 9,8,...,1; rounds: last each time gives 8,7,...,0.
    std::vector<int> script;
    // A pick of n-1 among n remaining digits takes the last one.
    for (int n = 9; n >= 1; --n) script.push_back(n - 1);
    for (int n = 9; n >= 1; --n) script.push_back(n - 1);
    SetRandomScript(script);
    Tleague& l = div(1);
    l.makeschedule();
    // A = 0,9,8,...,1; the first round drawn (round 8) gets the unrotated circle.
    const Tmatchday day8{{{0, 1}, {9, 2}, {8, 3}, {7, 4}, {6, 5}}};
    EXPECT_EQ(l.schedule[8], day8);
    // 17 % 9 is 8, so day 17 repeats round 8.
    EXPECT_EQ(l.schedule[17], day8);
    // Round 7 comes after one turn: A1..A9 = 1,9,8,...,2.
    const Tmatchday day7{{{0, 2}, {1, 3}, {9, 4}, {8, 5}, {7, 6}}};
    EXPECT_EQ(l.schedule[7], day7);
}

}  // namespace
