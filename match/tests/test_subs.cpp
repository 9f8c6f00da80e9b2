// Substitutions: the computer's rule by score and clock, the choice of who comes on and
// off, the change itself, and the bench effects at the end of a match.
#include "match/tests/test_game_fixture.h"

namespace {

class Subs : public OneMatch {
protected:
    void goals(int side, int n) {
        for (int i = 0; i < n; ++i) game->goallist[side].Add("0101");
    }
    static void bench(int club, int type11, int type12) {
        member(club, 11).atktype = type11;
        member(club, 12).atktype = type12;
    }
};

TEST_F(Subs, RuleByScoreAndClock) {
    // The plain club: bench 11 a centre back, 12 a forward. Attacking changes bring the
    // forward on for the most advanced defensive man (slot 4, the DM at x 164); defensive
    // ones the centre back for the deepest attacking man (slot 7, an SH at x 188).
    struct Case {
        int d, clock;
        Tchange change;
    };
    const Tchange none{-1, -1}, attack{4, 12}, defend{7, 11};
    const Case cases[] = {{-2, 0, attack},   {-1, 3600, none}, {-1, 3601, attack}, {0, 4500, none},
                          {0, 4501, attack}, {1, 4800, none},  {1, 4801, defend},  {2, 4200, none},
                          {2, 4201, defend}, {-3, 5000, none}, {3, 5000, none},    {-5, 100, none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " clock " << c.clock);
        fresh();
        for (int side : {0, 1}) {
            goals(side, c.d > 0 ? c.d : 0);
            goals(1 - side, c.d < 0 ? -c.d : 0);
            g().clock = c.clock;
            g().autochange(side);
            EXPECT_EQ(g().change[side], c.change);
            EXPECT_EQ(g().change[1 - side], none);
            fresh();
        }
    }
    // One change only: a second call finds the side substituted already.
    goals(1, 2);
    g().autochange(0);
    bench(3, 6, 6);
    g().autochange(0);
    EXPECT_EQ(g().change[0], attack);
}

TEST_F(Subs, ChoiceOfTheManComingOn) {
    struct Case {
        int type11, type12;
        bool defensive;
        int menber;
    };
    for (const Case c : {Case{0, 1, true, 11}, Case{1, 0, true, 12}, Case{2, 2, true, 11}, Case{3, 6, true, 0},
                         Case{3, 3, true, 0}, Case{4, 6, false, 12}, Case{6, 6, false, 12}, Case{6, 4, false, 11},
                         Case{1, 2, false, 0}, Case{3, 5, false, 12}}) {
        SCOPED_TRACE(testing::Message() << c.type11 << "," << c.type12 << (c.defensive ? " defensive" : " attacking"));
        bench(3, c.type11, c.type12);
        const Tchange r = g().changeselect(0, c.defensive);
        EXPECT_EQ(r.menber, c.menber);
        EXPECT_EQ(r.slot, c.menber == 0 ? 0 : (c.defensive ? 7 : 4));
    }
    // With 12 members only member 11 is looked at.
    plainclub(3, 12);
    member(3, 11).atktype = 1;
    EXPECT_EQ(g().changeselect(0, false), (Tchange{0, 0}));
    EXPECT_EQ(g().changeselect(0, true), (Tchange{7, 11}));
}

TEST_F(Subs, ChoiceOfTheManGoingOff) {
    // Nobody of defensive kind in slots 1..10: no attacking change, even with a forward
    // on the bench (the keeper is never taken off).
    for (int i = 1; i < 11; ++i) member(3, i).atktype = 5;
    EXPECT_EQ(g().changeselect(0, false), (Tchange{0, 0}));
    // Equal formation x: the higher slot for an attacking change, the lower for a defensive one.
    member(3, 2).atktype = 1;
    member(3, 5).atktype = 2;
    teams[3]->pos[2].X = 150;
    teams[3]->pos[5].X = 150;
    EXPECT_EQ(g().changeselect(0, false), (Tchange{5, 12}));
    teams[3]->pos[6].X = 90;
    teams[3]->pos[9].X = 90;
    EXPECT_EQ(g().changeselect(0, true), (Tchange{6, 11}));
}

TEST_F(Subs, ElevenMembersNeverSubstituteNorFeelTheBench) {
    plainclub(5, 11);
    Tgame m({5, 3});
    m.goallist[1].Add("0101");
    m.goallist[1].Add("0202");
    m.autochange(0);
    EXPECT_EQ(m.change[0], (Tchange{-1, -1}));
    m.manchange(0, 3, 11);
    EXPECT_EQ(m.change[0], (Tchange{-1, -1}));
    m.finish();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(member(5, i).motivation, 50);
}

TEST_F(Subs, TheSubstituteComesOnAtTheTouchline) {
    setday(1);  // side 0 at home: the substitute gets the bonus too
    fresh();
    const int worth = member(3, 12).worth;
    SetRandomScript({1});
    g().manchange(0, 4, 12);
    EXPECT_EQ(RandomScriptLeft(), 0u);
    const Tman& m = g().man[0][4];
    EXPECT_EQ(m.name, "P03-12");
    EXPECT_EQ(m.atktype, 6);
    EXPECT_EQ(m.strength, 60);  // condition -1 after the motivation loss, +10 at home
    EXPECT_EQ((std::array<int, 4>{m.x, m.y, m.homex, m.homey}), (std::array<int, 4>{320, 480, 164, 62}));
    EXPECT_EQ(m.fy, 480.0);
    EXPECT_EQ(m.wait, 50);
    EXPECT_EQ(member(3, 12).games, 1);
    EXPECT_EQ(member(3, 12).motivation, 49);
    EXPECT_EQ(member(3, 12).worth, worth + 1);
    g().play(4);
    EXPECT_EQ(g().man[0][4].y, 470);
    EXPECT_EQ(g().man[0][4].x, 320);  // stands while he waits
    EXPECT_EQ(g().man[0][4].wait, 49);

    // Ignored: a second change, a bench member the club lacks, a bad slot.
    g().manchange(0, 5, 11);
    EXPECT_EQ(g().change[0], (Tchange{4, 12}));
    EXPECT_EQ(member(3, 11).games, 0);
    for (const Tchange c : {Tchange{5, 13}, Tchange{5, 10}, Tchange{11, 11}, Tchange{-1, 11}}) {
        g().manchange(1, c.slot, c.menber);
        EXPECT_EQ(g().change[1], (Tchange{-1, -1}));
    }
    plainclub(6, 12);
    Tgame other({6, 3});
    other.manchange(0, 5, 12);
    EXPECT_EQ(other.change[0], (Tchange{-1, -1}));
    other.manchange(0, 0, 11);  // the user may replace the keeper
    EXPECT_EQ(other.change[0], (Tchange{0, 11}));
}

TEST_F(Subs, BenchEffects) {
    struct Case {
        int type, f0, f1;  // substitute's type, goals for and against
        int change;        // his pending form change
    };
    for (const Case c : {Case{6, 2, 1, 3}, Case{6, 1, 1, 1}, Case{6, 0, 1, -1}, Case{1, 2, 0, 1}, Case{1, 0, 0, -1},
                         Case{1, 1, 4, -3}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.f0 << ":" << c.f1);
        fresh();
        bench(3, 0, c.type);
        g().manchange(0, 4, 12);
        goals(0, c.f0);
        goals(1, c.f1);
        g().finish();
        EXPECT_EQ(member(3, 12).formchange, c.change);
        member(3, 12).formchange = 0;
    }
    // Unused bench men: a loss of 0..e motivation, e = 4 - min(|peak - age|, 3), and form
    // one step toward 0.
    fresh();
    member(3, 11).peakage = 26;  // one year off: e = 3
    member(3, 12).peakage = 30;  // five off: e = 1
    member(3, 11).form = 2;
    member(3, 12).form = -1;
    member(4, 11).peakage = 25;  // at his peak: e = 4
    member(4, 12).peakage = 22;
    for (int club : {3, 4})
        for (int j : {11, 12}) member(club, j).setmotivation(50);
    SetRandomScript({3, 1, 4, 1});
    g().finish();
    EXPECT_EQ(RandomScriptLeft(), 0u);
    EXPECT_EQ(member(3, 11).motivation, 47);
    EXPECT_EQ(member(3, 12).motivation, 49);
    EXPECT_EQ(member(4, 11).motivation, 46);
    EXPECT_EQ(member(4, 12).motivation, 49);
    EXPECT_EQ(member(3, 11).form, 1);
    EXPECT_EQ(member(3, 12).form, 0);
}

}  // namespace
