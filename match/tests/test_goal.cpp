// Goals: the goal line, the scorer text and the commentary; own goals and substitutes.
#include "match/tests/test_game_fixture.h"
#include "model/Uleague.h"

namespace {

using Goals = OneMatch;

TEST_F(Goals, LinesScorerAndCommentary) {
    struct Case {
        const char* what;
        int s;
        Ttouch last, prev;
        std::array<std::int32_t, 2> phase;
        int clock;
        const char* line;
        const char* scorer;
        const char* zikyo;  // nullptr: the commentary is left as it was
        Tchange change{};   // of the scoring side, made before the goal
    };
    const Case cases[] = {
        {"assisted",
         0,
         {0, 9},
         {0, 4},
         {2, 1},
         37 * 60 + 59,
         "370904",
         "10P03-09",
         "05P03-04のアシストから10P03-09が決めた"},
        {"alone, minute 0", 1, {1, 10}, {0, 3}, {1, 2}, 59, "0010", "11P04-10", "11P04-10が決めた"},
        {"stoppage time counts as 90", 0, {0, 0}, {-1, -1}, {2, 1}, 93 * 60, "9000", "01P03-00", "01P03-00が決めた"},
        {"own goal", 0, {1, 3}, {0, 9}, {1, 2}, 12 * 60, "1299", "Own Goal", nullptr},
        {"defender's touch before", 0, {1, 3}, {0, 6}, {2, 1}, 5 * 60, "0506", "07P03-06", "07P03-06が決めた"},
        {"no man of the side before", 1, {0, 3}, {0, 5}, {1, 2}, 600, "1099", "Own Goal", nullptr},
        {"no touch at all", 0, {-1, -1}, {-1, -1}, {1, 1}, 600, "1099", "Own Goal", nullptr},
        {"substitute scores", 0, {0, 7}, {-1, -1}, {2, 1}, 80 * 60, "8012", "13P03-12", "13P03-12が決めた", {7, 12}},
        {"substitute assists",
         1,
         {1, 9},
         {1, 7},
         {1, 2},
         61 * 60,
         "610911",
         "10P04-09",
         "08P04-11のアシストから10P04-09が決めた",
         {7, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        Tgame& m = g();
        if (c.change.slot >= 0) m.manchange(c.s, c.change.slot, c.change.menber);
        m.kick.last = c.last;
        m.kick.prev = c.prev;
        m.phase = c.phase;
        m.clock = c.clock;
        m.kick.zikyo = "before";
        m.goalin(c.s);
        ASSERT_EQ(m.goallist[c.s].Count(), 1);
        EXPECT_EQ(m.goallist[1 - c.s].Count(), 0);
        EXPECT_EQ(m.goallist[c.s][0], c.line);
        EXPECT_EQ(m.scorer, c.scorer);
        EXPECT_EQ(m.kick.zikyo, c.zikyo ? c.zikyo : "before");
        EXPECT_EQ(m.goalcount, 70 + c.s);
    }
}

TEST_F(Goals, SubstituteCreditRaisesHisPendingForm) {
    // Member 12 comes on for slot 7 of side 0 and scores; member 11 for slot 7 of side 1
    // and makes a goal.
    g().manchange(0, 7, 12);
    g().manchange(1, 7, 11);
    ASSERT_EQ(g().change[0], (Tchange{7, 12}));
    EXPECT_EQ(g().man[0][7].name, "P03-12");
    g().kick.last = {0, 7};
    g().phase = {2, 1};
    g().goalin(0);
    EXPECT_EQ(g().goallist[0][0], "0012");
    EXPECT_EQ(g().scorer, "13P03-12");
    EXPECT_EQ(member(3, 12).formchange, 1);
    g().kick.last = {1, 2};
    g().kick.prev = {1, 7};
    g().phase = {1, 2};
    g().goalin(1);
    EXPECT_EQ(g().goallist[1][0], "000211");
    EXPECT_EQ(member(4, 11).formchange, 1);
    EXPECT_EQ(member(4, 2).formchange, 0);  // the starters' goals are booked by the league
}

TEST_F(Goals, GoalLinesAreBookedByTheLeague) {
    // Side 0 is club 10 (slot 0 of division 1), side 1 club 11: fixture 0 of day 0.
    Tleague& d = *leagues[0];
    d.schedule[0][0] = {0, 1};
    auto m = std::make_unique<Tgame>(std::array<std::int32_t, 2>{10, 11});
    m->kick.last = {0, 9};
    m->kick.prev = {0, 4};
    m->phase = {2, 1};
    m->clock = 1234;
    m->goalin(0);
    m->kick.last = {0, 2};
    m->goalin(1);  // own goal: side 0 attacking
    endgame(m);
    d.goalload(0);
    EXPECT_EQ(d.score, (std::array<std::int32_t, 2>{1, 1}));
    EXPECT_EQ(member(10, 9).goals, 1);
    EXPECT_EQ(member(10, 4).asists, 1);
    EXPECT_TRUE(goalfilesgone());
}

}  // namespace
