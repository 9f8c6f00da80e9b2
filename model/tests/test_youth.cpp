/*
 * Tests the youth side of Tteam. makeyouth creates a youth from a scripted or real random stream,
 * and youthgrid fills a string grid with the youth list. youthhistory and youthage update career
 * and age, and youthup and autoyouthup move youths into menber. SetRandomScript fixes every draw
 * so a test can check both the result and that the script is used up exactly.
 */
#include <algorithm>

#include "testsupport/PlayerFixture.h"
#include "platform/core/Error.h"

using Youth = Tgamefolder;

namespace {

// Attack-type numbers 0..6, in the order postostr prints them as letters.
enum { GK, CB, DM, OV, AM, SH, FW };

// A plain member of the given type with every ability at a, then given the requested age.
std::unique_ptr<Tplayer> youngster(int atktype, int age, int a = 10) {
    auto p = makeplain(atktype, a, 0);
    p->age = age;
    return p;
}

}  // namespace

// The teaching sum sets the level: (Random(S + 1) div 2 + S div 2) div 14. With every
// later draw 0 each ability equals the level (clamped to 10).
TEST_F(Youth, MakeyouthLevelAgeAndMotivation) {
    struct Case {
        int teach, draw, ability;
    };
    // teach fills all seven entries, so S is seven times the value. For 80, S is 560 and draws 0,
    // 560 and 281 give (0+280)/14=20, (280+280)/14=40 and (140+280)/14=30. For 10, S is 70 and
    // draw 70 gives (35+35)/14=5, raised to 10; zero and negative teaching also end at 10.
    const Case cases[] = {{80, 0, 20}, {80, 560, 40}, {80, 281, 30}, {10, 70, 10}, {0, 0, 10}, {-10, 0, 10}};
    for (const Case& c : cases) {
        Tteam club(6);
        club.teach.fill(c.teach);
        std::vector<int> script{c.draw, 0};  // level draw, origin 1
        // Twenty-eight further zero draws come before the age draw; RandomScriptLeft then proves
        // makeyouth consumed exactly these 31 values.
        script.resize(2 + 28, 0);
        script.push_back(3);  // age 15 + 3
        SetRandomScript(script);
        club.makeyouth();
        EXPECT_EQ(RandomScriptLeft(), 0u);
        ASSERT_EQ(club.youth.size(), 1u);
        const Tplayer& y = *club.youth[0];
        EXPECT_EQ(y.ability, (Tabilities{c.ability, c.ability, c.ability, c.ability, c.ability, c.ability, c.ability}))
            << "teach " << c.teach << " draw " << c.draw;
        EXPECT_EQ(y.age, 18);
        EXPECT_EQ(y.motivation, 100);
        EXPECT_EQ(y.team, 6);
    }
    // Without a script: ages 15..18, motivation 100, all in the youth list only.
    Tteam club(6);
    club.teach.fill(40);
    // Sixty unscripted calls must only grow the youth list and never touch menber.
    for (int i = 0; i < 60; ++i) club.makeyouth();
    EXPECT_TRUE(club.menber.empty());
    for (const auto& y : club.youth) {
        EXPECT_GE(y->age, 15);
        EXPECT_LE(y->age, 18);
        EXPECT_EQ(y->motivation, 100);
    }
    // A negative level from corrupt teaching values never reaches the generator.
    EXPECT_NO_THROW(Tplayer(-7, 2, 0));
}

TEST_F(Youth, GridHistoryAgeAndPromotion) {
    Tteam club(8);
    TStringGrid grid;
    club.youthgrid(grid);
    // youthgrid never sets the grid visible, whether or not there are youths.
    EXPECT_FALSE(grid.Visible());

    auto a = youngster(FW, 16, 20);
    a->name = "若手Ａ";
    a->leg = 1;
    a->ability[6] = 33;
    Tplayer* pa = a.get();
    club.youth.push_back(std::move(a));
    auto b = youngster(GK, 17, 12);
    b->name = "若手Ｂ";
    Tplayer* pb = b.get();
    club.youth.push_back(std::move(b));
    auto c = youngster(DM, 15, 11);
    c->name = "若手Ｃ";
    Tplayer* pc = c.get();
    club.youth.push_back(std::move(c));

    club.youthgrid(grid);
    EXPECT_FALSE(grid.Visible());  // never made visible here
    EXPECT_EQ(grid.ColCount(), 17);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.ColWidths(0), 80);
    EXPECT_EQ(grid.ColWidths(2), 30);
    EXPECT_EQ(grid.ColWidths(5), 22);
    // Unlike menbergrid, the youth grid prints attack type and foot as letters, then a three-digit
    // youth index and the ability sum: 20*6+33=153 for the first row and 12*7=84 for the second.
    EXPECT_EQ(grid.RowCommaText(0), "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,,,,,,");
    EXPECT_EQ(grid.RowCommaText(1), "若手Ａ,16,FW,20,20,20,20,20,20,33,L,000,153,,,,");
    EXPECT_EQ(grid.RowCommaText(2), "若手Ｂ,17,GK,12,12,12,12,12,12,12,R,001,84,,,,");

    // youthhistory appends a career entry built from the season in leaguekanri and the team
    // number, and throws once leaguekanri is gone; youthage adds a year to every youth.
    leaguekanri->season = 3;
    club.youthhistory();
    club.youthage();
    EXPECT_EQ(pa->career, "/3*8*ﾕｰｽ");
    EXPECT_EQ(pa->age, 17);
    EXPECT_EQ(pc->age, 16);
    leaguekanri.reset();
    EXPECT_THROW(club.youthhistory(), EGameError);

    // Promoting index 0 gives that youth the club's team number. The last youth moves into the
    // gap, so C now comes before B.
    club.youthup(0);  // the last youth player fills the gap
    ASSERT_EQ(club.youth.size(), 2u);
    EXPECT_EQ(club.youth[0].get(), pc);
    EXPECT_EQ(club.youth[1].get(), pb);
    ASSERT_EQ(club.menber.size(), 1u);
    EXPECT_EQ(club.menber[0].get(), pa);
    EXPECT_EQ(pa->team, 8);
    // Only two youths remain, so index 2 is already out of range.
    EXPECT_THROW(club.youthup(2), EGameError);
    EXPECT_THROW(club.youthup(-1), EGameError);
}

// Line-up members differ by index so each test shows which member it compares with.
TEST_F(Youth, AutoPromotionMargins) {
    struct Case {
        int type, age;
        std::vector<std::pair<int, int>> abilities;  // (ability, value) over a base of 10
        bool promoted;
    };
    // At 19 a tie with the compared member promotes. At 20 the youth needs 5 more per compared
    // ability: Spe 55 against member 2's 50, Str + Sho 90 against member 0's 80, and an ability
    // sum of 315 against member 7's 280.
    const Case cases[] = {
        {CB, 19, {{0, 50}}, true},  // Spe ties member 2
        {CB, 19, {{0, 49}}, false},
        {CB, 20, {{0, 54}}, false},
        {CB, 20, {{0, 55}}, true},
        {OV, 19, {{0, 59}}, true},
        {AM, 19, {{0, 59}}, false},  // attackers compare with member 10
        {AM, 19, {{0, 60}}, true},
        {GK, 20, {{1, 45}, {3, 45}}, true},  // Str + Sho against member 0's + 10
        {GK, 20, {{1, 45}, {3, 44}}, false},
        {CB, 20, {{1, 60}}, true},  // Str against member 5's + 5
        {CB, 20, {{1, 59}}, false},
        {DM, 20, {{1, 60}}, false},
        {FW, 19, {{3, 65}}, true},  // Sho against member 8
        {FW, 19, {{3, 64}}, false},
        {SH, 19, {{3, 65}}, false},
        {SH, 19, {{6, 45}}, true},  // Cro against member 6
        {SH, 19, {{6, 44}}, false},
        {GK, 20, {{6, 50}}, true},
        {GK, 20, {{6, 49}}, false},
        {DM, 19, {{0, 40}, {1, 40}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 40}}, true},  // sum 280
        {DM, 19, {{0, 40}, {1, 40}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 39}}, false},
        {DM, 20, {{0, 45}, {1, 45}, {2, 45}, {3, 45}, {4, 45}, {5, 45}, {6, 45}}, true},  // 315
        {DM, 20, {{0, 45}, {1, 45}, {2, 45}, {3, 45}, {4, 45}, {5, 45}, {6, 44}}, false},
    };
    for (const Case& c : cases) {
        Tteam club(9);
        // Eleven DM members with every ability at 10; the lines below raise only the abilities
        // each case compares against.
        for (int i = 0; i < 11; ++i) club.menber.push_back(makeplain(DM, 30, 9));
        club.menber[2]->ability[0] = 50;
        club.menber[10]->ability[0] = 60;
        club.menber[0]->ability[1] = club.menber[0]->ability[3] = 40;
        club.menber[5]->ability[1] = 55;
        club.menber[8]->ability[3] = 65;
        club.menber[6]->ability[6] = 45;
        club.menber[7]->ability.fill(40);
        auto y = youngster(c.type, c.age);
        for (auto [k, v] : c.abilities) y->ability[k] = v;
        club.youth.push_back(std::move(y));
        club.autoyouthup();
        EXPECT_EQ(club.youth.empty(), c.promoted)
            << "type " << c.type << " age " << c.age << " " << testing::PrintToString(c.abilities);
        EXPECT_EQ(club.menber.size(), c.promoted ? 12u : 11u);
    }

    // Several at once, from the last down: a promoted player's place is taken by the last.
    Tteam club(9);
    for (int i = 0; i < 11; ++i) club.menber.push_back(makeplain(DM, 30, 9));
    std::vector<Tplayer*> y;
    for (int v : {60, 10, 60, 10}) {
        club.youth.push_back(youngster(CB, 19, 10));
        club.youth.back()->ability[0] = v;
        y.push_back(club.youth.back().get());
    }
    club.autoyouthup();
    ASSERT_EQ(club.youth.size(), 2u);
    EXPECT_EQ(club.youth[0].get(), y[3]);
    EXPECT_EQ(club.youth[1].get(), y[1]);
    EXPECT_EQ(club.menber[11].get(), y[2]);
    EXPECT_EQ(club.menber[12].get(), y[0]);

    // With an empty youth list nothing is promoted and menber stays at 11.
    Tteam none(3);
    for (int i = 0; i < 11; ++i) none.menber.push_back(makeplain(DM, 30, 3));
    none.autoyouthup();
    EXPECT_EQ(none.menber.size(), 11u);
}
