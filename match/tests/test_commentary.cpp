// The commentary lines of the ball handling, byte for byte in UTF-8: the shirt number of
// the man who touched last (two digits), his name and the phrase, run together.
#include "match/tests/test_kick_fixture.h"

namespace {

#define YAMADA "\xe5\xb1\xb1\xe7\x94\xb0"  // a name in kanji

TEST_F(KickTest, KickOffLine) { EXPECT_EQ(Tkick().zikyo, "\xe8\xa9\xa6\xe5\x90\x88\xe9\x96\x8b\xe5\xa7\x8b"); }

TEST_F(KickTest, ParryLineNamesTheKeeperAndStaysUntilReplaced) {
    men[1][0].name = YAMADA;
    place(men[1][0], 600, 240);
    placeball(ball, 600, 240);
    ball.speed = 2;
    SetRandomScript({0, 0, 0, 0, 0, 0, 10});
    step();
    ASSERT_EQ(kick.event, 6);
    const std::string parry = "01" YAMADA "\xe3\x81\x8c\xe6\xad\xa2\xe3\x82\x81\xe3\x81\x9f";
    EXPECT_EQ(kick.zikyo, parry);
    placeball(ball, 320, 240);
    step();
    EXPECT_EQ(kick.zikyo, parry);
}

// The actions' lines, set when the man on the ball acts in a step of the match.
TEST_F(KickTest, ActionLinesCarryTheShirtNumberOfTheLastToucher) {
    struct Case {
        const char* what;
        int slot;
        TPoint at;
        int draw;  // the action draw that picks the action at that spot
        const char* want;
    };
    const Case cases[] = {
        {"shot", 10, {610, 200}, 0, "11" YAMADA "\xe3\x81\xaf\xe3\x82\xb7\xe3\x83\xa5\xe3\x83\xbc\xe3\x83\x88"},
        {"cross",
         6,
         {600, 420},
         0,
         "07" YAMADA
         "\xe3\x81\xaf\xe3\x82\xaf\xe3\x83\xad\xe3\x82\xb9\xe3\x82\x92\xe5\x85\xa5\xe3\x82\x8c\xe3\x81\x9f"},
        {"clearance", 1, {60, 300}, 1, "02" YAMADA "\xe3\x81\x8c\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xa2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        Tman& m = men[0][c.slot];
        m.name = YAMADA;
        m.passerr = m.dribbleerr = m.crosserr = m.shooterr = 50;
        place(m, c.at.X, c.at.Y);
        place(men[0][9], 600, 240);  // a cross receiver in front of goal
        place(men[1][5], 100, 100);  // an opponent up near side 0's goal
        placeball(ball, c.at.X, c.at.Y);
        kick.last = {1, 3};
        phase = {2, 1};
        // Only the shot is open at the shot's spot and only the cross at the cross's; at
        // the clearance spot pass and shot, each of weight 1.
        SetRandomScript({c.draw});
        step();
        ASSERT_EQ(kick.event, 3);
        EXPECT_EQ(kick.last, (Ttouch{0, c.slot}));
        EXPECT_EQ(kick.zikyo, c.want);
    }
}

}  // namespace
