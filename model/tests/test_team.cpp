/*
 * Exercises Tteam through the Tgamefolder fixture. It covers how clubs are built and funded, how
 * members are removed and added (including the motivation penalty for a crowded attack type), how
 * the squad goes to and from a string grid, how positions are converted, and whether whole-league
 * generation can be repeated. Each test builds clubs directly and inspects menber and the fields
 * the code sets. Where randomness matters, a test either counts outcomes over many clubs or fixes
 * the seed.
 */
#include <array>

#include "model/Ufunction.h"
#include "testsupport/PlayerFixture.h"
#include "platform/core/CommaText.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

using Team = Tgamefolder;

namespace {

// Flattens every club in the global teams list into one string per member, data text then
// old-ability text, so two league generations can be compared as plain vectors.
std::vector<std::string> allrows() {
    std::vector<std::string> rows;
    for (const auto& t : teams)
        for (const auto& p : t->menber) rows.push_back(p->datatext() + "|" + p->oldabilitytext());
    return rows;
}

// A name containing the full-width space counts as domestic; originof below uses the same mark for
// origin 1.
bool domestic(const Tplayer& p) { return p.name.find("　") != std::string::npos; }

}  // namespace

// The first constructor argument sets the money as level * 10 + 50, so 15 gives 200. Only the
// first 15 of the 18 members are checked as domestic, because the last three come from the mixed
// draw counted in the next test.
TEST_F(Team, CreateDomesticClub) {
    Tteam club(15, 1, 4);
    EXPECT_EQ(club.money, 200);
    EXPECT_EQ(club.teamno, 4);
    EXPECT_EQ(club.doctor, 5);
    ASSERT_EQ(club.menber.size(), 18u);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(club.menber[i]->team, 4);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(domestic(*club.menber[i])) << club.menber[i]->name;
    for (const auto& c : club.coach) EXPECT_EQ(c, (Tabilities{10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(club.teach, Tabilities{});
    EXPECT_TRUE(club.youth.empty());
    EXPECT_TRUE(club.injured.empty());
    EXPECT_EQ(club.name, "");
    for (const TPoint& p : club.pos) EXPECT_EQ(p, TPoint{});
    EXPECT_EQ(club.emblem.Width(), 12);
    EXPECT_EQ(club.emblem.Height(), 12);
}

// Mixed origins: (Random(7) + 1) mod 5 + 1 gives 2 and 3 twice as often as 1, 4 and 5.
// Each fixture name list belongs to one origin, so the surname tells the origin.
TEST_F(Team, MixedOriginsAndMoney) {
    // Reads the surname from the fifth byte on and maps it to the origin of the fixture list that
    // holds it; any surname not listed counts as origin 5.
    auto originof = [](const Tplayer& p) {
        if (p.name.find("　") != std::string::npos) return 1;
        const std::string surname = p.name.substr(4);
        if (surname == "Silva" || surname == "Costa") return 2;
        if (surname == "Muller" || surname == "Weber") return 3;
        if (surname == "Rossi") return 4;
        return 5;
    };
    // foreign counts all 18 members of 40 clubs built with origin argument 2, which is 720
    // players; tail counts only members 15..17 of 40 domestic clubs, which is 120 players.
    std::array<int, 6> foreign{}, tail{};
    for (int n = 0; n < 40; ++n) {
        Tteam f(40, 2, 12);
        for (const auto& p : f.menber) ++foreign[originof(*p)];
        Tteam d(15, 1, 3);
        for (int i = 15; i < 18; ++i) ++tail[originof(*d.menber[i])];
    }
    // Tracing the rule, draws 0..6 give origins 2, 3, 4, 5, 1, 2, 3. So origins 2 and 3 each
    // expect 2/7, and origins 1, 4 and 5 each expect 1/7; index 0 is unused.
    const double expected[] = {0, 1.0 / 7, 2.0 / 7, 2.0 / 7, 1.0 / 7, 1.0 / 7};
    for (int o = 1; o <= 5; ++o) {
        // The tail sample is six times smaller than the foreign one, so it gets the wider
        // tolerance.
        EXPECT_NEAR(foreign[o] / 720.0, expected[o], 0.05) << "origin " << o;
        EXPECT_NEAR(tail[o] / 120.0, expected[o], 0.09) << "origin " << o;
    }
    // Money ignores the origin argument and the team number: levels 40, 45 and 20 give 450, 500
    // and 250.
    EXPECT_EQ(Tteam(40, 2, 12).money, 450);
    EXPECT_EQ(Tteam(45, 2, 19).money, 500);
    EXPECT_EQ(Tteam(20, 1, 7).money, 250);
}

TEST_F(Team, DelmenberMovesTheLastIntoTheGap) {
    Tteam club(15, 1, 2);
    std::vector<Tplayer*> before;
    for (auto& p : club.menber) before.push_back(p.get());

    // Removing the last index hands that member back with team set to 99 and leaves every other
    // slot untouched.
    auto last = club.delmenber(17);
    EXPECT_EQ(last.get(), before[17]);
    EXPECT_EQ(last->team, 99);
    ASSERT_EQ(club.lastmenber(), 16);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(club.getmenber(i), before[i]);

    // Removing index 0 does not shift the list: member 16, the current last, moves into slot 0 and
    // the count drops by one.
    auto first = club.delmenber(0);
    EXPECT_EQ(first.get(), before[0]);
    EXPECT_EQ(club.getmenber(0), before[16]);
    EXPECT_EQ(club.lastmenber(), 15);

    // After two removals index 16 is already past the end. Every bad index must throw for both
    // removal and lookup without changing the squad.
    for (int bad : {-1, 16, 100}) {
        EXPECT_THROW(club.delmenber(bad), EGameError) << bad;
        EXPECT_THROW(club.getmenber(bad), EGameError) << bad;
    }
    EXPECT_EQ(club.lastmenber(), 15);
    // A club built from a team number alone starts empty, so lastmenber is -1 and any lookup
    // throws.
    EXPECT_EQ(Tteam(3).lastmenber(), -1);
    EXPECT_THROW(Tteam(3).getmenber(0), EGameError);
}

TEST_F(Team, AddmenberPenalisesFromTheFifthOfAType) {
    Tteam club(5);
    for (int i = 0; i < 3; ++i) club.addmenber(makeplain(6, 30, 0));
    club.addmenber(makeplain(1, 30, 0));
    // Motivation 5 on member 0 shows that the later penalty stops at zero.
    club.menber[0]->motivation = 5;
    auto fourth = makeplain(6, 30, 0);
    club.addmenber(std::move(fourth));  // three forwards there: nobody changes
    // Members 1..4 still hold the motivation of 50 they were made with.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(club.menber[i]->motivation, 50) << i;
    EXPECT_EQ(club.menber[0]->motivation, 5);

    // The fifth forward triggers the penalty: each earlier forward loses 10 motivation (50 to 40,
    // and member 0 from 5 to 0 at the floor). The centre-back and the newcomer are spared.
    auto fifth = makeplain(6, 30, 99);
    fifth->motivation = 70;
    club.addmenber(std::move(fifth));
    ASSERT_EQ(club.menber.size(), 6u);
    EXPECT_EQ(club.menber[0]->motivation, 0);  // not below 0
    EXPECT_EQ(club.menber[1]->motivation, 40);
    EXPECT_EQ(club.menber[2]->motivation, 40);
    EXPECT_EQ(club.menber[4]->motivation, 40);
    EXPECT_EQ(club.menber[3]->motivation, 50);  // the centre-back is another type
    EXPECT_EQ(club.menber[5]->motivation, 70);  // the newcomer keeps his
    EXPECT_EQ(club.menber[5]->team, 5);
    // Besides motivation, the test expects a penalised member's value to equal Round(worth / 1.5)
    // * 4 / 5.
    EXPECT_EQ(club.menber[1]->value, Round(club.menber[1]->worth / 1.5) * 4 / 5);
}

TEST_F(Team, MemberTableDropLists) {
    Tteam club(0);
    // Three members of types 0..2 with abilities and ages 20..22, so row 2 (member 1) shows 21
    // throughout, attack type 1 as a number and a member index of 001.
    for (int i = 0; i < 3; ++i) {
        auto p = makeplain(i, 20 + i);
        p->name = "選手" + std::to_string(i);
        p->age = 20 + i;
        club.addmenber(std::move(p));
    }
    struct Case {
        std::vector<int> drop;
        int cols;
        std::string header, row2;
        bool objects;
    };
    // Each drop list names columns of the full 17-column table: 0 is the blank column, 1 Name, 12
    // Value, 13 Gol, 14 Asi. The row objects live in column 0, so objects is false exactly when 0
    // is dropped.
    const Case cases[] = {
        {{},
         17,
         "\" \",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi,,",
         "\" \",選手1,21,1,21,21,21,21,21,21,21,-1," + IntToStr(club.menber[1]->value) + ",0,0,0,001",
         true},
        {{14, 13, 12, 0},
         13,
         "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,,",
         "選手1,21,1,21,21,21,21,21,21,21,-1,0,001",
         false},
        {{12, 0},
         15,
         "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Gol,Asi,,",
         "選手1,21,1,21,21,21,21,21,21,21,-1,0,0,0,001",
         false},
        {{12},
         16,
         "\" \",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Gol,Asi,,",
         "\" \",選手1,21,1,21,21,21,21,21,21,21,-1,0,0,0,001",
         true},
        {{0},
         16,
         "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi,,",
         "選手1,21,1,21,21,21,21,21,21,21,-1," + IntToStr(club.menber[1]->value) + ",0,0,0,001",
         false},
        {{2, 1},
         15,
         "\" \",AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi,,",
         "\" \",1,21,21,21,21,21,21,21,-1," + IntToStr(club.menber[1]->value) + ",0,0,0,001",
         true},
        {{14, 13, 12},
         14,
         "\" \",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,,",
         "\" \",選手1,21,1,21,21,21,21,21,21,21,-1,0,001",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.drop));
        TStringGrid grid;
        club.menbergrid(grid, c.drop);
        EXPECT_EQ(grid.ColCount(), c.cols);
        EXPECT_EQ(grid.RowCount(), 4);
        EXPECT_EQ(grid.RowCommaText(0), c.header);
        EXPECT_EQ(grid.RowCommaText(2), c.row2);
        // A kept column 0 carries each member pointer in squad order, one per data row.
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid.Objects(0, r), c.objects ? club.menber[r - 1].get() : nullptr);
    }
}

TEST_F(Team, GridToMenberTakesOnlyAReordering) {
    Tteam club(15, 1, 3);
    TStringGrid grid;
    club.menbergrid(grid, {});
    colsort(grid, 16, false);  // member index descending
    std::vector<Tplayer*> reversed;
    for (int i = 17; i >= 0; --i) reversed.push_back(club.menber[i].get());
    // gridtomenber rebuilds menber from the row objects, so sorting by member index descending
    // reverses the squad.
    club.gridtomenber(grid);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(club.getmenber(i), reversed[i]);

    std::vector<Tplayer*> now;
    for (auto& p : club.menber) now.push_back(p.get());
    auto unchanged = [&] {
        ASSERT_EQ(club.menber.size(), now.size());
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(club.menber[i].get(), now[i]);
    };

    // Each bad grid below must throw and leave menber exactly as it was, pointer for pointer.
    TStringGrid dup;
    club.menbergrid(dup, {});
    // Row 5 repeats row 6's player, so one member would appear twice and another would vanish.
    dup.Objects(0, 5) = dup.Objects(0, 6);
    EXPECT_THROW(club.gridtomenber(dup), EGameError);
    unchanged();

    Tplayer stranger(1, 6, 99);
    TStringGrid foreign;
    club.menbergrid(foreign, {});
    // A player who is not in the club stands in the last data row.
    foreign.Objects(0, 18) = &stranger;
    EXPECT_THROW(club.gridtomenber(foreign), EGameError);
    unchanged();

    TStringGrid shortgrid;
    club.menbergrid(shortgrid, {});
    // Ten rows leave only nine data rows for 18 members.
    shortgrid.SetRowCount(10);
    EXPECT_THROW(club.gridtomenber(shortgrid), EGameError);
    unchanged();

    TStringGrid noobjects;
    // Dropping column 0 also drops the row objects, leaving nothing to read the order from.
    club.menbergrid(noobjects, {12, 0});
    EXPECT_THROW(club.gridtomenber(noobjects), EGameError);
    unchanged();
}

TEST_F(Team, PosconvertRoundTrip) {
    Tteam club(0);
    club.pos[7] = {320, 100};
    TPoint corner;
    // With true, the stored position 320,100 becomes the corner 314,94, six less on each axis;
    // with false, the corner is converted back into pos[7].
    club.posconvert(corner, 7, true);
    EXPECT_EQ(corner, (TPoint{314, 94}));
    club.pos[7] = {};
    club.posconvert(corner, 7, false);
    EXPECT_EQ(club.pos[7], (TPoint{320, 100}));
    // Index 11 and -1 both throw in either direction.
    EXPECT_THROW(club.posconvert(corner, 11, true), EGameError);
    EXPECT_THROW(club.posconvert(corner, -1, false), EGameError);
}

TEST_F(Team, NewGameClubsKeepTheirInvariants) {
    // With a fixed seed, every generated club must hold money of level * 10 + 50, 18 members, peak
    // ages 20..29, abilities and old abilities 10..89, growth 1..4, valid names and 15 comma
    // fields; clubs 0..9 also start with 15 domestic players.
    SetRandSeed(2024);
    makenewgameclubs();
    for (int t = 0; t < 20; ++t) {
        const Tteam& club = *teams[t];
        EXPECT_EQ(club.money, newgamelevel(t) * 10 + 50) << t;
        ASSERT_EQ(club.menber.size(), 18u);
        for (const auto& p : club.menber) {
            EXPECT_EQ(p->team, t);
            EXPECT_GE(p->peakage, 20);
            EXPECT_LE(p->peakage, 29);
            for (int i = 0; i < 7; ++i) {
                EXPECT_GE(p->ability[i], 10);
                EXPECT_LE(p->ability[i], 89);
                EXPECT_GE(p->oldability[i], 10);
                EXPECT_LE(p->oldability[i], 89);
                EXPECT_GE(p->growth[i], 1);
                EXPECT_LE(p->growth[i], 4);
            }
            EXPECT_TRUE(IsValidName(p->name)) << p->name;
            EXPECT_EQ(SplitCommaText(p->datatext()).size(), 15u);
        }
        if (t < 10) {
            for (int i = 0; i < 15; ++i) EXPECT_TRUE(domestic(*club.menber[i])) << t << " " << i;
        }
    }
    // The same seed must repeat every member row exactly, and a different seed must change at
    // least one.
    const auto first = allrows();
    SetRandSeed(2024);
    makenewgameclubs();
    EXPECT_EQ(allrows(), first);
    SetRandSeed(2025);
    makenewgameclubs();
    EXPECT_NE(allrows(), first);
}
