/*
 * Tests how players are made and kept, using the fixture Tgamefolder under the name Player. Some
 * tests sample hundreds of freshly made players and check only ranges. Others fix every random
 * draw with SetRandomScript, so one exact player can be traced field by field. The remaining tests
 * set fields directly and check the derived numbers: growth, season-start abilities, motivation,
 * value, worth, text rows, condition and the career string.
 */
#include <algorithm>
#include <filesystem>

#include "testsupport/PlayerFixture.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"

using Player = Tgamefolder;

namespace {

// One level and origin pair, with the lowest and highest value each of the seven abilities is
// allowed to reach across the sample.
struct RangeCase {
    int level, origin;
    int lo[7], hi[7];  // bounds per ability over many players
};

}  // namespace

// Generation ranges: plain abilities lie in 10..level+9, bonus abilities go beyond,
// everything stays within 10..89.
TEST_F(Player, AbilitiesByLevelAndOrigin) {
    // At level 45, origin 1 tops out at 54 = 45 + 9. Origins 2 and 3 reach 75 on every ability.
    // Origin 4 reaches 89 on abilities 2 to 6, and origin 5 only on abilities 0 and 1. Levels 0
    // and 1 give 10 everywhere, even with origin 4.
    const RangeCase cases[] = {
        {1, 1, {10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10}},
        {15, 1, {10, 10, 10, 10, 10, 10, 10}, {24, 24, 24, 24, 24, 24, 24}},
        {45, 1, {10, 10, 10, 10, 10, 10, 10}, {54, 54, 54, 54, 54, 54, 54}},
        {45, 2, {10, 10, 10, 10, 10, 10, 10}, {75, 75, 75, 75, 75, 75, 75}},
        {45, 3, {10, 10, 10, 10, 10, 10, 10}, {75, 75, 75, 75, 75, 75, 75}},
        {45, 4, {10, 10, 10, 10, 10, 10, 10}, {54, 54, 89, 89, 89, 89, 89}},
        {45, 5, {10, 10, 10, 10, 10, 10, 10}, {89, 89, 54, 54, 54, 54, 54}},
        {0, 4, {10, 10, 10, 10, 10, 10, 10}, {10, 10, 10, 10, 10, 10, 10}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " origin " + std::to_string(c.origin));
        Tabilities lo, hi;
        // The extremes start outside any possible value, so the first player's abilities replace
        // both bounds.
        lo.fill(1000);
        hi.fill(-1000);
        // Six hundred players per case give the bonus ranges room to show at their top.
        for (int n = 0; n < 600; ++n) {
            Tplayer p(c.level, c.origin, 3);
            for (int i = 0; i < 7; ++i) {
                lo[i] = std::min(lo[i], p.ability[i]);
                hi[i] = std::max(hi[i], p.ability[i]);
                ASSERT_GE(p.oldability[i], 10);
                ASSERT_LE(p.oldability[i], 89);
                ASSERT_GE(p.growth[i], 1);
                ASSERT_LE(p.growth[i], 4);
                // Training progress starts at 1 for every ability.
                ASSERT_EQ(p.exp[i], 1);
            }
            ASSERT_GE(p.age, 18);
            ASSERT_LE(p.age, 34);
            ASSERT_GE(p.peakage, 20);
            ASSERT_LE(p.peakage, 29);
            // The foot is -1 or 1 and never 0.
            ASSERT_TRUE(p.leg == -1 || p.leg == 1);
            ASSERT_GE(p.atktype, 0);
            ASSERT_LE(p.atktype, 6);
            ASSERT_EQ(p.team, 3);
            ASSERT_EQ(p.motivation, 50);
            // Worth is six times the best of abilities 3 to 6 plus three times the sum of
            // abilities 0 to 2. In the scripted test below this is 6 × 39 + 3 × (15 + 27 + 38) =
            // 474.
            ASSERT_EQ(p.worth, 6 * std::max({p.ability[3], p.ability[4], p.ability[5], p.ability[6]}) +
                                   3 * (p.ability[0] + p.ability[1] + p.ability[2]));
        }
        for (int i = 0; i < 7; ++i) {
            EXPECT_GE(lo[i], c.lo[i]) << "ability " << i;
            EXPECT_LE(hi[i], c.hi[i]) << "ability " << i;
            // A bonus shows as values beyond the plain draw's top (level + 9).
            if (c.hi[i] > c.level + 9) {
                EXPECT_GT(hi[i], c.level + 9) << "ability " << i;
            }
        }
    }
}

// Origin 1 names are a surname, a full-width space and a given name, taken from the fixture's name
// files. Origins 2 to 5 are a capital letter, a full-width stop and a surname from the list for
// that origin.
TEST_F(Player, NameShapes) {
    const std::vector<std::string> surnames{"佐藤", "鈴木", "高橋"}, given{"太郎", "一郎", "次郎"};
    for (int n = 0; n < 50; ++n) {
        Tplayer p(15, 1, 0);
        // The full-width space is three bytes in UTF-8, so the given name starts at gap + 3.
        const auto gap = p.name.find("　");
        ASSERT_NE(gap, std::string::npos) << p.name;
        EXPECT_NE(std::find(surnames.begin(), surnames.end(), p.name.substr(0, gap)), surnames.end()) << p.name;
        EXPECT_NE(std::find(given.begin(), given.end(), p.name.substr(gap + 3)), given.end()) << p.name;
    }
    const std::vector<std::vector<std::string>> lists{
        {"Silva", "Costa"}, {"Muller", "Weber"}, {"Rossi"}, {"Dubois", "Martin", "Petit"}};
    for (int origin = 2; origin <= 5; ++origin)
        for (int n = 0; n < 20; ++n) {
            Tplayer p(20, origin, 0);
            // One ASCII letter plus the three-byte full-width stop gives at least four bytes
            // before the surname.
            ASSERT_GE(p.name.size(), 4u);
            EXPECT_GE(p.name[0], 'A');
            EXPECT_LE(p.name[0], 'Z');
            EXPECT_EQ(p.name.substr(1, 3), "．");
            const auto& l = lists[origin - 2];
            EXPECT_NE(std::find(l.begin(), l.end(), p.name.substr(4)), l.end()) << p.name;
        }
    // Origin 6 is expected to give exactly this name, with no letter or gap form.
    EXPECT_EQ(Tplayer(1, 6, 0).name, "山田");
}

TEST_F(Player, NameDrawSkipsBlankLines) {
    // name1-1 holds a blank third line: three names, the draw 2 is the fourth line.
    SetRandomScript({0, 0, 0, /*abilities*/ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     /*names*/ 2, 1});
    // The first three draws are age, type and foot, and the next fourteen feed the abilities. Only
    // the last two reach the name lists.
    Tplayer p(10, 1, 0);
    EXPECT_EQ(p.name, "高橋　一郎");
}

TEST_F(Player, MissingOrEmptyNameFileNamesTheFile) {
    // Origin 3 reads name3.txt, so removing it must make the constructor throw an error that names
    // the file.
    std::filesystem::remove("data/name/name3.txt");
    try {
        Tplayer p(20, 3, 0);
        FAIL() << "no error";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("name3.txt"), std::string::npos) << e.what();
    }
    // Lines holding only blanks count as empty, so a file of such lines is refused like a missing
    // one.
    writelines("data/name/name5.txt", {"", "  ", ""});
    try {
        Tplayer p(20, 5, 0);
        FAIL() << "no error";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("name5.txt"), std::string::npos) << e.what();
    }
    // A club that fails halfway leaves nothing behind (it is never made).
    std::unique_ptr<Tteam> club;
    // The constructor throws before make_unique returns, so the assignment never happens and club
    // keeps its null value.
    EXPECT_THROW(club = std::make_unique<Tteam>(20, 3, 0), EGameError);
    EXPECT_EQ(club, nullptr);
}

TEST_F(Player, ScriptedPlayerFromTheDraws) {
    // age 18+5, type 3, leg draw 2 -> L; origin 4, level 20.
    SetRandomScript({5,  3,  2,
                     15,          // Spe 15
                     4,  7,       // Str below 10: 20 + 7
                     19, 19,      // Ctl 19 + 19
                     10, 0,       // Sho 10
                     0,  0,  19,  // Dri 20 + 0 + 19
                     12, 5,       // Pas 17
                     11, 3,       // Cro 14
                     2,  0,       // letter C, line 0
                     5,  1,       // peak 25, b = 1: Cro is the one talent
                     3,  3,  3,  3, 3, 3, 3});
    Tplayer p(20, 4, 7);
    EXPECT_EQ(p.age, 23);
    EXPECT_EQ(p.atktype, 3);
    // Leg draw 2 gives 1.
    EXPECT_EQ(p.leg, 1);
    EXPECT_EQ(p.ability, (Tabilities{15, 27, 38, 10, 39, 17, 14}));
    EXPECT_EQ(p.name, "C．Rossi");
    EXPECT_EQ(p.worth, 6 * 39 + 3 * (15 + 27 + 38));
    EXPECT_EQ(p.peakage, 25);
    // b = 1 sets only the lowest bit, which is the last ability, Cro, giving it growth 4.
    EXPECT_EQ(p.growth, (Tabilities{1, 1, 1, 1, 1, 1, 4}));
    // x = 25 - 23 + 1 = 3: factor 2; v = min(2, growth) * 4 / 2.
    EXPECT_EQ(p.oldability, (Tabilities{13, 25, 36, 10, 37, 15, 10}));
    // No draws left over, so the constructor uses exactly this many.
    EXPECT_EQ(RandomScriptLeft(), 0u);
}

// b is a seven-bit mask, with bit 6 for Spe and bit 0 for Cro. Set abilities get 4 when one or two
// bits are set, 3 for three or four, and 2 for five or seven. Unset abilities get 1.
TEST_F(Player, GrowthClasses) {
    struct Case {
        int b;
        Tabilities growth;
    };
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1, 1}},         {1, {1, 1, 1, 1, 1, 1, 4}},         {64, {4, 1, 1, 1, 1, 1, 1}},
        {0b1000001, {4, 1, 1, 1, 1, 1, 4}}, {0b0000111, {1, 1, 1, 1, 3, 3, 3}}, {0b0101101, {1, 3, 1, 3, 3, 1, 3}},
        {0b0011111, {1, 1, 2, 2, 2, 2, 2}}, {127, {2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        auto p = makeplain(1);
        // The first draw sets the peak age, then b, then seven season-start draws.
        SetRandomScript({0, c.b, 0, 0, 0, 0, 0, 0, 0});
        p->makegrowth();
        EXPECT_EQ(p->growth, c.growth) << "b = " << c.b;
    }
}

// With peak 25 and age 26 − x, x counts years to the peak plus one. Each row maps x to a factor f.
// Spe drops 2f, so x = 1 gives f = 4 and Spe 42. A negative f raises the season-start value: x =
// −6 gives Spe 58.
TEST_F(Player, SeasonStartTable) {
    // Spe has growth 4 (b = 64), draw 3: v = min(f, 4) * 2; Spe 50.
    const std::pair<int, int> table[] = {{6, 1},  {4, 1},  {3, 2},  {2, 3},   {1, 4},  {0, 4},
                                         {-1, 2}, {-2, 0}, {-3, 0}, {-4, -2}, {-6, -4}};
    for (auto [x, f] : table) {
        auto p = makeplain(1, 50);
        p->age = 26 - x;  // peak 25
        SetRandomScript({5, 64, 3, 3, 3, 3, 3, 3, 3});
        p->makegrowth();
        ASSERT_EQ(p->peakage, 25);
        EXPECT_EQ(p->oldability[0], 50 - 2 * f) << "x = " << x;
        // Growth-1 abilities cap the factor at 1. Str is 48 when f ≥ 1 and 50 − 2f below that, for
        // example 58 for f = −4.
        EXPECT_EQ(p->oldability[1], 50 - std::min(f, 1) * 2) << "x = " << x;
    }
}

// From 1000 worth, motivation 40 gives 667, 60 gives 1500, 100 gives 3500, and 10 gives 0.
// Division 2 takes four fifths, so 999 gives 799. Age 28 gives 750 and age 32 halves the value
// again.
TEST_F(Player, MotivationAndValue) {
    struct Case {
        int motivation, n, worth, age, team;
        int wantmotivation, wantvalue;
    };
    const Case cases[] = {
        {95, 50, 1000, 20, 10, 50, 1000},  // 50 resets, not 145 clamped
        {50, -200, 1000, 20, 10, 0, 0},    {20, -10, 1000, 20, 10, 10, 0},
        {21, -10, 1000, 20, 10, 11, 339},  // 1000 / 2.95
        {40, 0, 1000, 20, 10, 40, 667},    {60, 0, 1000, 20, 10, 60, 1500},
        {90, 30, 1000, 20, 10, 100, 3500}, {50, 0, 1000, 32, 3, 50, 400},    // division 2, then halved
        {50, 0, 1000, 28, 10, 50, 750},    {50, 0, 1000, 27, 99, 50, 1000},  // a free agent counts as division 1
        {50, 0, 999, 20, 3, 50, 799},
    };
    for (const Case& c : cases) {
        auto p = makeplain(1);
        p->motivation = c.motivation;
        p->worth = c.worth;
        p->age = c.age;
        p->team = c.team;
        p->setmotivation(c.n);
        EXPECT_EQ(p->motivation, c.wantmotivation) << c.motivation << " " << c.n;
        EXPECT_EQ(p->value, c.wantvalue) << c.motivation << " " << c.n << " team " << c.team;
    }
    // Without a season manager every club counts as division 1.
    leaguekanri.reset();
    auto p = makeplain(1);
    p->worth = 1000;
    p->age = 20;
    p->team = 3;
    p->setmotivation(0);
    EXPECT_EQ(p->value, 1000);
}

TEST_F(Player, WorthChangeRoundsHalfToEven) {
    struct Case {
        int spe, str, ctl, top, worth, n, want;
    };
    // In the first case, Spe 11 and Str 13 appear as 16 and 20: the ties 16.5 and 19.5 go to the
    // even neighbour. A nonzero n only shifts the worth, 100 + 5 = 105 and 100 − 7 = 93.
    const Case cases[] = {
        {11, 13, 10, 20, 100, 0, 60 + 16 + 20 + 15 + 50},
        {15, 15, 15, 30, 51, 0, 90 + 22 + 22 + 22 + 25},
        {10, 10, 10, 10, 100, 5, 105},
        {10, 10, 10, 10, 100, -7, 93},
    };
    for (const Case& c : cases) {
        auto p = makeplain(1, 10);
        p->ability[0] = c.spe;
        p->ability[1] = c.str;
        p->ability[2] = c.ctl;
        p->ability[5] = c.top;
        p->worth = c.worth;
        p->age = 20;
        p->team = 10;
        p->worthchange(c.n);
        EXPECT_EQ(p->worth, c.want);
        EXPECT_EQ(p->value, c.want);
    }
}

TEST_F(Player, QueriesAndRow) {
    auto p = makeplain(4, 30);
    p->name = "佐藤　太郎";
    p->age = 24;
    p->ability = {31, 32, 33, 34, 35, 36, 37};
    p->leg = -1;
    p->goals = 3;
    p->asists = 2;
    p->worth = 500;
    p->team = 12;
    p->setmotivation(0);
    // The row has fifteen comma-separated fields. The abilities sit after the name, age and one
    // more number, followed by the foot, worth, goals, assists and a trailing 0.
    EXPECT_EQ(p->datatext(), "佐藤　太郎,24,4,31,32,33,34,35,36,37,-1,500,3,2,0");
    EXPECT_EQ(SplitCommaText(p->datatext()).size(), 15u);
    // The season-start text ends with a comma after the seventh value.
    EXPECT_EQ(p->oldabilitytext(), "30,30,30,30,30,30,30,");
    EXPECT_EQ(p->getability(6), 37);
    // Only indexes 0 to 6 are accepted, and anything else throws.
    EXPECT_THROW(p->getability(7), EGameError);
    EXPECT_THROW(p->getability(-1), EGameError);

    // Every row fits form plus (motivation − 50) / 10 truncated toward zero, so 59 and 49 add
    // nothing.
    const std::tuple<int, int, int> conditions[] = {{50, 0, 0},    {100, 0, 5}, {0, 0, -5},    {100, 10, 10},
                                                    {0, -10, -10}, {59, 3, 3},  {49, -10, -10}};
    for (auto [motivation, form, want] : conditions) {
        p->motivation = motivation;
        p->form = form;
        EXPECT_EQ(p->condition(), want) << motivation << " " << form;
    }
}

// Career pieces have the shape /season*club*trade*games*goals*assists. A youth piece is closed at
// once. An open piece ends after the trade until careerclose appends the games, goals and assists,
// and it is written only once.
TEST_F(Player, CareerPieces) {
    auto p = makeplain(1);
    EXPECT_FALSE(p->careerisopen());
    p->careeryouth(1, 4);
    EXPECT_FALSE(p->careerisopen());
    p->careeropen(2, 4);
    EXPECT_TRUE(p->careerisopen());
    p->games = 20;
    p->goals = 3;
    p->asists = 1;
    p->careerclose();
    p->careerclose();  // a closed piece is not written twice
    p->careeropen(3, 11, "350");
    EXPECT_EQ(p->career, "/1*4*ﾕｰｽ/2*4**20*3*1/3*11*350*");
    const auto entries = careerentries(p->career);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].trade, "ﾕｰｽ");
    EXPECT_EQ(entries[0].games, "");
    EXPECT_EQ(entries[1].season, "2");
    EXPECT_EQ(entries[1].games, "20");
    EXPECT_EQ(entries[1].asists, "1");
    EXPECT_EQ(entries[2].club, "11");
    EXPECT_EQ(entries[2].trade, "350");
    // An empty career splits into no entries.
    EXPECT_TRUE(careerentries("").empty());
}
