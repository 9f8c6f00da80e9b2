/*
 * Checks how Tteam::automenber orders a squad, how formationkey turns line-up types into key
 * characters, and how formationload fetches the points for that key from data/formation.txt. Clubs
 * are built with add, and their member order is compared before and after the line-up with order.
 * writeformations writes a generated table in which each key's points carry that key's digits, so
 * a wrong lookup shows up as wrong coordinates. The last test runs outside the fixture against the
 * generated data and the clubs of a new game.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "testsupport/PlayerFixture.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

using Lineup = Tgamefolder;

namespace {

// Attack types in the order the key-character strings below index them (GK is 0, FW is 6).
enum { GK, CB, DM, OV, AM, SH, FW };

// The raw pointer is taken before ownership moves into the club, so a test can still find this
// player after automenber has reordered the list.
Tplayer* add(Tteam& club, int atktype, int a, const std::string& name) {
    auto p = makeplain(atktype, a, club.teamno);
    p->name = name;
    Tplayer* raw = p.get();
    club.addmenber(std::move(p));
    return raw;
}

// A snapshot of the member list in its current order, used to compare squads before and after a
// line-up.
std::vector<Tplayer*> order(const Tteam& club) {
    std::vector<Tplayer*> v;
    for (const auto& p : club.menber) v.push_back(p.get());
    return v;
}

// Eleven six-digit points from the first, third and fourth key characters. For "1121", point 0 is
// x 30+0+1=31 and y 40+0+20+1=61, giving "031061". The largest values (531, 361) still fit three
// digits, so the line is always 66 characters.
std::string pointline(const std::string& key) {
    std::string line;
    for (int i = 0; i < 11; ++i)
        line += Format("%.3d%.3d", 30 + 50 * i + (key[0] - '0'), 40 + 30 * i + 10 * (key[2] - '0') + (key[3] - '0'));
    return line;
}

// 2*2*3*2 = 24 keys; the third character runs 0..2 because the position-8 character can be 2.
std::vector<std::string> allkeys() {
    std::vector<std::string> keys;
    for (char a : {'0', '1'})
        for (char b : {'0', '1'})
            for (char c : {'0', '1', '2'})
                for (char d : {'0', '1'}) keys.push_back(std::string{a, b, c, d});
    return keys;
}

// A title line, then pairs of key line and point line, which is the layout formationload and the
// supplied-table test read.
void writeformations(const std::vector<std::string>& keys) {
    std::vector<std::string> lines{"formations"};
    for (const auto& k : keys) {
        lines.push_back(k);
        lines.push_back(pointline(k));
    }
    writelines("data/formation.txt", lines);
}

// Reverses pointline: three characters of x, then three of y, for each point.
std::array<TPoint, 11> parsepoints(const std::string& line) {
    std::array<TPoint, 11> p;
    for (int i = 0; i < 11; ++i) p[i] = {StrToInt(line.substr(6 * i, 3)), StrToInt(line.substr(6 * i + 3, 3))};
    return p;
}

}  // namespace

TEST_F(Lineup, KeeperGoesInGoalEvenWhenWeakest) {
    Tteam club(0);
    // Seventeen strong outfielders cycle through types CB..FW; the keeper is far weaker but must
    // still take slot 0, and no member is added or dropped.
    for (int i = 0; i < 17; ++i) add(club, 1 + i % 6, 60, "F" + std::to_string(i));
    Tplayer* keeper = add(club, GK, 10, "K");
    club.automenber();
    EXPECT_EQ(club.getmenber(0), keeper);
    EXPECT_EQ(club.menber.size(), 18u);
}

TEST_F(Lineup, WithoutKeeperTheBestOfTheFirstGroupKeeps) {
    struct Case {
        std::vector<int> types;  // member types; member 2's Spe and Ctl are raised
        int keeper;              // member index expected in slot 0
    };
    const Case cases[] = {
        {{DM, CB, CB, FW, SH, AM, DM, FW, OV, AM, SH}, 2},
        {{DM, SH, DM, FW, SH, AM, OV, FW, OV, AM, SH}, 2},
        {{FW, SH, OV, FW, SH, AM, AM, FW, FW, AM, SH}, 2},
        {{CB, CB, DM, FW, SH, AM, OV, FW, OV, AM, SH}, 0},  // the CB group comes before a better DM
    };
    for (const Case& c : cases) {
        Tteam club(0);
        std::vector<Tplayer*> m;
        for (std::size_t i = 0; i < c.types.size(); ++i)
            m.push_back(add(club, c.types[i], 40, "M" + std::to_string(i)));
        // Abilities 0 and 2 are the Spe and Ctl named in the case comment.
        m[2]->ability[0] = m[2]->ability[2] = 60;
        club.automenber();
        EXPECT_EQ(club.getmenber(0), m[c.keeper]);
    }
}

TEST_F(Lineup, TiesGoToTheEarlierMember) {
    Tteam club(0);
    add(club, FW, 50, "A");
    Tplayer* first = add(club, GK, 40, "K1");
    add(club, CB, 50, "B");
    Tplayer* second = add(club, GK, 40, "K2");
    for (int i = 0; i < 8; ++i) add(club, i % 2 ? SH : DM, 50, "X" + std::to_string(i));
    club.automenber();
    EXPECT_EQ(club.getmenber(0), first);
    // Slot 4 takes the centre-back (ties with the DMs go to the earlier AT order), so
    // slot 5's keeper-or-centre-back group holds only the second keeper.
    EXPECT_EQ(club.getmenber(4)->name, "B");
    EXPECT_EQ(club.getmenber(5), second);
}

TEST_F(Lineup, ConditionAdjustsEveryAbilityByFive) {
    struct Case {
        int a1, motivation1, form1;  // keeper 1
        int a2, motivation2, form2;  // keeper 2
        int winner;
    };
    const Case cases[] = {
        {40, 50, 0, 38, 100, 0, 2},                            // +1 and more: 38 + 5 beats 40
        {40, 50, 0, 34, 100, 0, 1},                            // 34 + 5 does not
        {40, 50, 0, 44, 0, 4, 1},                              // condition -1: 44 - 5 loses to 40
        {40, 50, 0, 46, 0, 4, 2},   {40, 0, 4, 36, 50, 1, 2},  // -1 against +1: 35 against 41
    };
    for (const Case& c : cases) {
        Tteam club(0);
        Tplayer* k1 = add(club, GK, c.a1, "K1");
        Tplayer* k2 = add(club, GK, c.a2, "K2");
        k1->motivation = c.motivation1;
        k1->form = c.form1;
        k2->motivation = c.motivation2;
        k2->form = c.form2;
        for (int i = 0; i < 10; ++i) add(club, FW, 30, "F" + std::to_string(i));
        club.automenber();
        EXPECT_EQ(club.getmenber(0), c.winner == 1 ? k1 : k2) << c.a1 << " vs " << c.a2;
        // The adjustment lives in the working table only.
        EXPECT_EQ(k1->ability[0], c.a1);
        EXPECT_EQ(k2->ability[0], c.a2);
    }
}

TEST_F(Lineup, SecondKeeperCanTakeSlotFive) {
    Tteam club(0);
    Tplayer* k1 = add(club, GK, 50, "K1");
    Tplayer* k2 = add(club, GK, 30, "K2");
    // With Spe and Str at 10, K2 loses every pick that uses those sums, but his ability 1 of 60
    // still ranks him behind the two DMs (70) in the group for slot 5.
    k2->ability[0] = k2->ability[5] = 10;  // keeps him out of the Spe+Str+Pas picks
    k2->ability[1] = 60;
    for (const char* n : {"DA", "DB"}) add(club, DM, 50, n)->ability[1] = 70;
    for (int t : {CB, CB, FW, FW, SH, AM, AM}) add(club, t, 50, "O" + std::to_string(t));
    club.automenber();
    EXPECT_EQ(club.getmenber(0), k1);
    EXPECT_EQ(club.getmenber(5), k2);
    EXPECT_EQ(club.getmenber(4)->atktype, DM);
    EXPECT_EQ(club.getmenber(3)->atktype, DM);
}

TEST_F(Lineup, SquadSizesAndTheOrderBeyondTheBench) {
    struct Extra {
        int type, a;
        const char* name;
    };
    // Extras are weaker than every starter; listed in member-list order.
    const Extra e1{DM, 35, "E1"}, e2{FW, 30, "E2"}, e3{FW, 30, "E3"}, e4{CB, 22, "E4"}, e5{GK, 25, "E5"},
        e6{DM, 20, "E6"}, e7{AM, 40, "E7"};
    struct Case {
        std::vector<Extra> extras;
        std::vector<const char*> beyond;  // names expected at 11, 12, ...
    };
    const Case cases[] = {
        {{}, {}},
        {{e1}, {"E1"}},
        {{e1, e2}, {"E2", "E1"}},  // attackers first on the first bench place
        {{e3, e1, e2, e4, e5, e6, e7}, {"E7", "E1", "E5", "E4", "E6", "E3", "E2"}},
    };
    for (const Case& c : cases) {
        Tteam club(0);
        std::vector<Tplayer*> starters;
        // Mix the extras into the list: one after every second starter.
        std::size_t next = 0;
        for (int t : {CB, GK, DM, FW, CB, AM, SH, DM, FW, CB, AM}) {
            starters.push_back(add(club, t, 50, "S"));
            if (starters.size() % 2 == 0 && next < c.extras.size()) {
                add(club, c.extras[next].type, c.extras[next].a, c.extras[next].name);
                ++next;
            }
        }
        for (; next < c.extras.size(); ++next) add(club, c.extras[next].type, c.extras[next].a, c.extras[next].name);
        const auto before = order(club);
        club.automenber();
        const auto after = order(club);
        SCOPED_TRACE("squad " + std::to_string(before.size()));
        ASSERT_EQ(after.size(), 11 + c.extras.size());
        // The same pointers before and after: the line-up only reorders, never loses or duplicates
        // a member.
        EXPECT_EQ(std::set<Tplayer*>(before.begin(), before.end()), std::set<Tplayer*>(after.begin(), after.end()));
        EXPECT_EQ(std::set<Tplayer*>(after.begin(), after.begin() + 11),
                  std::set<Tplayer*>(starters.begin(), starters.end()));
        EXPECT_EQ(after[0]->atktype, GK);
        EXPECT_EQ(after[5]->atktype, CB);
        for (std::size_t i = 0; i < c.beyond.size(); ++i) EXPECT_EQ(after[11 + i]->name, c.beyond[i]) << 11 + i;
    }
}

TEST_F(Lineup, FormationKeyCharacters) {
    // Line-up index examined per key position, and the character per type GK..FW.
    const std::vector<std::pair<int, std::string>> rules = {
        {4, "0110000"}, {6, "0000001"}, {8, "0000012"}, {10, "0000001"}};
    for (const auto& [position, chars] : rules) {
        // Key position 8 reads line-up index 9, not 8.
        const int examined = position == 8 ? 9 : position;
        for (int type = 0; type <= 6; ++type) {
            Tteam club(0);
            for (int i = 0; i < 11; ++i) add(club, i == examined ? type : OV, 30, "P");
            // Index 8 always gets a type other than FW, so a wrong read of index 8 would change
            // the character.
            if (position == 8) club.getmenber(8)->atktype = type == FW ? SH : FW;  // index 8 is not looked at
            std::string text = "x";
            club.formationkey(position, text);
            EXPECT_EQ(text, std::string(1, chars[type])) << "position " << position << " type " << type;
        }
    }
    Tteam club(0);
    for (int t : {GK, CB, CB, DM, DM, OV, AM, SH, SH, SH, FW}) add(club, t, 30, "P");
    // Positions outside 4, 6, 8 and 10 must leave the text untouched.
    for (int position : {0, 5, 7, 9, 11, -1}) {
        std::string text = "kept";
        club.formationkey(position, text);
        EXPECT_EQ(text, "kept") << position;
    }
    club.getmenber(8)->atktype = SH;
    club.getmenber(9)->atktype = FW;
    std::string key, c;
    for (int p : {4, 6, 8, 10}) {
        club.formationkey(p, c);
        key += c;
    }
    // Index 4 is DM ('1'), index 6 is AM ('0'), index 9 is FW ('2') and index 10 is FW ('1').
    EXPECT_EQ(key, "1021");
    club.getmenber(6)->atktype = AM;
    club.getmenber(9)->atktype = SH;
    key.clear();
    for (int p : {4, 6, 8, 10}) {
        club.formationkey(p, c);
        key += c;
    }
    // With index 9 now SH, position 8 gives '1' instead of '2'.
    EXPECT_EQ(key, "1011");
}

TEST_F(Lineup, FormationLoad) {
    writeformations(allkeys());
    Tteam club(0);
    // The types give key "1121": DM at 4, FW at 6, FW at 9 and FW at 10.
    for (int t : {GK, CB, CB, CB, DM, OV, FW, SH, OV, FW, FW}) add(club, t, 30, "P");
    club.formationload();
    EXPECT_EQ(club.pos, parsepoints(pointline("1121")));
}

TEST_F(Lineup, FailedFormationLoadLeavesThePoints) {
    Tteam club(0);
    for (int t : {GK, CB, CB, CB, DM, OV, AM, SH, OV, SH, FW}) add(club, t, 30, "P");  // key 1011
    std::array<TPoint, 11> old;
    for (int i = 0; i < 11; ++i) old[i] = {i, 2 * i};
    struct Case {
        std::vector<std::string> lines;
        const char* what;
    };
    std::string bad = pointline("1011");
    // Corrupts the third x digit of point 7, so that one point cannot be parsed.
    bad[6 * 7 + 2] = 'x';
    const Case cases[] = {
        {{"0000", pointline("0000"), "1111", pointline("1111")}, "missing key"},
        {{"1011", bad}, "bad point"},
        {{"1011", pointline("1011").substr(0, 60)}, "short line"},
        {{"1011", pointline("1011") + "0"}, "long line"},
        {{"1011"}, "key on the last line"},
        {{"1011", " " + pointline("1011").substr(1)}, "blank in a point"},
    };
    for (const Case& c : cases) {
        writelines("data/formation.txt", c.lines);
        club.pos = old;
        try {
            club.formationload();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EGameError& e) {
            // The error must name both the table file and the key that was looked up.
            EXPECT_NE(std::string(e.what()).find("data/formation.txt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("1011"), std::string::npos) << e.what();
        }
        // Each failure leaves the previous points in place.
        EXPECT_EQ(club.pos, old) << c.what;
    }
    std::filesystem::remove("data/formation.txt");
    EXPECT_THROW(club.formationload(), EGameError);
    EXPECT_EQ(club.pos, old);
}

// Runs in the program folder against the generated data, once it has been made.
TEST(LineupSupplied, EveryNewGameClubLoadsAFormation) {
    if (!FileExists("data/formation.txt") || !FileExists("data/name/name1-1.txt"))
        GTEST_SKIP() << "the generated data folder is not there";
    TStringList table;
    table.LoadFromFile("data/formation.txt");
    std::map<std::string, std::string> lines;
    // Every four-character line is taken as a key, and the line after it as that key's points.
    for (int i = 0; i + 1 < table.Count(); ++i)
        if (table[i].size() == 4) lines.emplace(table[i], table[i + 1]);
    for (const auto& k : allkeys()) ASSERT_TRUE(lines.count(k)) << "key " << k;

    freegamestate();
    leaguekanri = std::make_unique<Tleaguekanri>();
    SetRandSeed(77);
    // Clubs from a fixed seed, so the keys met here do not change between runs.
    makenewgameclubs();
    for (int t = 0; t < 20; ++t) {
        Tteam& club = *teams[t];
        club.automenber();
        club.formationload();
        std::string key, c;
        for (int p : {4, 6, 8, 10}) {
            club.formationkey(p, c);
            key += c;
        }
        ASSERT_TRUE(lines.count(key)) << key;
        EXPECT_EQ(club.pos, parsepoints(lines[key])) << "club " << t << " key " << key;
        // Every loaded point must lie inside the 640 by 480 field.
        for (const TPoint& p : club.pos) {
            EXPECT_GE(p.X, 0);
            EXPECT_LE(p.X, 640);
            EXPECT_GE(p.Y, 0);
            EXPECT_LE(p.Y, 480);
        }
    }
    freegamestate();
}
