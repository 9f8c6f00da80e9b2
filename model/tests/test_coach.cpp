#include <algorithm>

#include "testsupport/PlayerFixture.h"
#include "platform/core/Error.h"

using Coach = Tgamefolder;

namespace {

Tplayer* add(Tteam& club, int a, int age = 30, int peak = 25) {
    auto p = makeplain(1, a, club.teamno);
    p->age = age;
    p->peakage = peak;
    p->setmotivation(0);
    Tplayer* raw = p.get();
    club.menber.push_back(std::move(p));  // no same-type motivation rule here
    return raw;
}

bool teachismax(const Tteam& club) {
    for (int k = 0; k < 7; ++k)
        if (club.teach[k] != std::max({0, club.coach[0][k], club.coach[1][k], club.coach[2][k]})) return false;
    return true;
}

}  // namespace

TEST_F(Coach, TeachIsTheColumnMaximum) {
    Tteam club(3);
    club.coach = {Tabilities{10, 50, 20, 30, 10, 89, 11}, Tabilities{40, 10, 20, 31, 10, 12, 13},
                  Tabilities{10, 49, 25, 10, 10, 88, 14}};
    club.teachcalc();
    EXPECT_EQ(club.teach, (Tabilities{40, 50, 25, 31, 10, 89, 14}));
    club.coach = {Tabilities{-5, -5, -5, -5, -5, -5, -5}, Tabilities{-5, -5, -5, -5, -5, -5, -5},
                  Tabilities{-9, -5, -5, -5, -5, -5, -5}};
    club.teachcalc();
    EXPECT_EQ(club.teach, Tabilities{});

    TStringGrid grid(8, 5);
    club.coach[1] = {11, 12, 13, 14, 15, 16, 17};
    club.teachcalc();
    club.coachgrid(grid);
    EXPECT_EQ(grid.Height(), 110);
    EXPECT_EQ(grid.RowCommaText(0), "\" \",Spe,Str,Ctl,Sho,Dri,Pas,Cro");
    EXPECT_EQ(grid.RowCommaText(2), "コーチ2,11,12,13,14,15,16,17");
    EXPECT_EQ(grid.RowCommaText(4), "指導力,11,12,13,14,15,16,17");
}

TEST_F(Coach, CoachdownRounding) {
    const std::pair<int, int> table[] = {{10, 10}, {11, 10}, {12, 11}, {15, 14}, {25, 22},
                                         {35, 32}, {45, 40}, {89, 80}, {50, 45}};
    Tteam club(0);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 7; ++k) club.coach[c][k] = table[(c * 7 + k) % 9].first;
    club.coachdown();
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(club.coach[c][k], table[(c * 7 + k) % 9].second) << table[(c * 7 + k) % 9].first;
    EXPECT_TRUE(teachismax(club));
}

TEST_F(Coach, CoachcheckChoosesTheCoachToReplace) {
    Tteam club(0);
    club.teachcalc();
    Tplayer* weak = add(club, 10);
    Tplayer* good = add(club, 10);
    good->ability = {20, 10, 10, 10, 10, 10, 15};
    // All three coaches hold 10: every one is best everywhere, ties go to coach 3.
    EXPECT_EQ(club.coachcheck(0), 0);
    EXPECT_EQ(club.coachcheck(1), 3);
    (void)weak;

    // Coach 3 took a player above 10 everywhere: coaches 1 and 2 are best in nothing,
    // so the first of them is replaced whatever the gain.
    club.coach[2] = {30, 30, 30, 30, 30, 30, 30};
    club.teachcalc();
    good->ability = {31, 10, 10, 10, 10, 10, 10};
    EXPECT_EQ(club.coachcheck(1), 1);
    good->ability = {30, 30, 30, 30, 30, 30, 30};
    EXPECT_EQ(club.coachcheck(1), 0);  // at or below every teach value

    // Best lists: coach 1 Spe, Str; coach 2 Ctl..Pas; coach 3 Cro.
    club.coach = {Tabilities{60, 60, 10, 10, 10, 10, 10}, Tabilities{10, 10, 50, 50, 50, 50, 10},
                  Tabilities{10, 10, 10, 10, 10, 10, 40}};
    club.teachcalc();
    struct Case {
        Tabilities member;
        int want;
    };
    const Case cases[] = {
        // exceeds Spe only: coach 1's gain (61 + 10) - 120 < 0: nobody.
        {{61, 10, 10, 10, 10, 10, 10}, 0},
        // Spe and Str up by 1 each: gain 2 * 7 div 2 = 7 for coach 1.
        {{61, 61, 10, 10, 10, 10, 10}, 1},
        // coach 1 gains 2 (score 7), coach 2 gains 4 over four (score 7): tie, lower number.
        {{61, 61, 51, 51, 51, 51, 10}, 1},
        // coach 2 gains 5 over four (score 8) beats coach 1's 7.
        {{61, 61, 52, 51, 51, 51, 10}, 2},
        // coach 3: Cro 41 gives 1 * 7 div 1 = 7; coach 1 7 too: the lower number.
        {{61, 61, 10, 10, 10, 10, 41}, 1},
        {{61, 60, 10, 10, 10, 10, 41}, 3},
        // exceeding where coach 2 is best, but a loss over its whole list.
        {{10, 10, 90, 10, 10, 10, 10}, 0},
    };
    for (const Case& c : cases) {
        good->ability = c.member;
        EXPECT_EQ(club.coachcheck(1), c.want) << testing::PrintToString(c.member);
    }
    EXPECT_THROW(club.coachcheck(2), EGameError);
}

TEST_F(Coach, TocoachAndAutocoach) {
    Tteam club(4);
    for (int i = 0; i < 11; ++i) add(club, 30, 24);
    Tplayer* leaver = add(club, 40, 33);
    leaver->setmotivation(-100);  // motivation 0: value 0, wants to leave
    ASSERT_EQ(leaver->value, 0);
    club.tocoach(11, 2);
    EXPECT_EQ(club.menber.size(), 12u);
    EXPECT_EQ(club.coach[1], (Tabilities{10, 10, 10, 10, 10, 10, 10}));

    Tplayer* old = add(club, 45, 33);  // index 12
    old->ability[6] = 60;
    club.tocoach(12, 2);
    EXPECT_EQ(club.menber.size(), 12u);
    EXPECT_EQ(club.coach[1], (Tabilities{45, 45, 45, 45, 45, 45, 60}));
    EXPECT_EQ(club.teach, (Tabilities{45, 45, 45, 45, 45, 45, 60}));
    EXPECT_THROW(club.tocoach(0, 4), EGameError);
    EXPECT_THROW(club.tocoach(12, 1), EGameError);

    // Autocoach: reserves past peak + 2 replace coaches; young ones and starters never.
    Tteam auto_(5);
    for (int i = 0; i < 11; ++i) add(auto_, 60, 33, 20);  // old starters are never taken
    Tplayer* young = add(auto_, 70, 22, 25);              // index 11
    Tplayer* veteran = add(auto_, 50, 28, 25);            // index 12: 3 past his peak
    Tplayer* border = add(auto_, 80, 27, 25);             // index 13: only 2 past it
    auto_.autocoach();
    EXPECT_EQ(auto_.menber.size(), 13u);
    EXPECT_EQ(auto_.coach[2], (Tabilities{50, 50, 50, 50, 50, 50, 50}));
    EXPECT_TRUE(teachismax(auto_));
    std::vector<Tplayer*> left;
    for (auto& p : auto_.menber) left.push_back(p.get());
    EXPECT_NE(std::find(left.begin(), left.end(), young), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), border), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), veteran), left.end());

    Tteam eleven(6);
    for (int i = 0; i < 11; ++i) add(eleven, 60, 34, 20);
    eleven.autocoach();
    EXPECT_EQ(eleven.menber.size(), 11u);
    EXPECT_EQ(eleven.teach, (Tabilities{10, 10, 10, 10, 10, 10, 10}));
}

// A fixed seed: a season of training keeps abilities in range and teach at the maxima.
TEST_F(Coach, TrainingSeason) {
    SetRandSeed(99);
    Tteam club(45, 2, 11);
    club.autocoach();
    auto hurt = makeplain(1, 50, 11);
    hurt->age = 33;
    hurt->peakage = 24;  // 9 past: factor -5
    Tplayer* injured = hurt.get();
    club.injured.push_back(std::move(hurt));
    auto fresh = makeplain(1, 50, 11);
    fresh->age = 25;
    fresh->peakage = 24;
    Tplayer* younginjured = fresh.get();
    club.injured.push_back(std::move(fresh));
    club.makeyouth();
    for (int day = 0; day < 100; ++day) {
        club.growall();
        ASSERT_TRUE(teachismax(club));
        for (const auto* list : {&club.menber, &club.youth, &club.injured})
            for (const auto& p : *list)
                for (int a : p->ability) {
                    ASSERT_GE(a, 10);
                    ASSERT_LE(a, 89);
                }
    }
    // The old injured player declined (progress only, turned into points elsewhere);
    // the one near his peak did not train.
    EXPECT_LT(injured->exp[0], 0);
    EXPECT_EQ(younginjured->exp, (Tabilities{1, 1, 1, 1, 1, 1, 1}));
    club.coachdown();
    EXPECT_TRUE(teachismax(club));
}
