// A club's line-up becoming the match records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match/Umatch.h"
#include "model/Uplayer.h"
#include "platform/core/Error.h"

namespace {

// A placeholder player with the given abilities and condition (motivation div 10 + form - 5).
std::unique_ptr<Tplayer> player(const Tabilities& ab, int motivation, int form, int leg) {
    // Only the fields set below are read by the checks; games starts at 3, so one counted match
    // shows as 4 and an unused bench man stays at 3.
    auto p = std::make_unique<Tplayer>(1, 6, 0);
    p->ability = ab;
    p->motivation = motivation;
    p->form = form;
    p->leg = leg;
    p->atktype = 5;
    p->games = 3;
    return p;
}

}  // namespace

TEST(Tomatch, ValuesFromConditionAbilitiesAndHome) {
    struct Case {
        const char* what;
        Tabilities ab;
        int motivation, form, leg;
        bool home;
        double speed, curve;
        int strength, control, shooterr, dribbleerr, passerr, crosserr;
    } cases[] = {
        {"worst, away", {10, 10, 10, 10, 10, 10, 10}, 0, -10, -1, false, 0.5, -0.003, 1, 0, 110, 110, 110, 110},
        {"best, home", {89, 89, 89, 89, 89, 89, 89}, 100, 10, 1, true, 0.9905, 0.003, 110, 109, 1, 1, 1, 1},
        {"each ability in its field, away",
         {40, 50, 60, 20, 30, 70, 80},
         50,
         0,
         1,
         false,
         0.68,
         0.003,
         51,
         60,
         90,
         80,
         40,
         30},
        {"the same at home: +10 everywhere",
         {40, 50, 60, 20, 30, 70, 80},
         50,
         0,
         1,
         true,
         0.725,
         0.003,
         61,
         70,
         80,
         70,
         30,
         20},
        {"condition clamps at -10",
         {40, 50, 60, 20, 30, 70, 80},
         0,
         -10,
         -1,
         false,
         0.635,
         -0.003,
         41,
         50,
         100,
         90,
         50,
         40},
        {"condition from motivation div 10 and form",
         {40, 50, 60, 20, 30, 70, 80},
         79,
         2,
         -1,
         false,
         0.698,
         -0.003,
         55,
         64,
         86,
         76,
         36,
         26},
    };
    for (const Case& c : cases) {
        auto p = player(c.ab, c.motivation, c.form, c.leg);
        // A multi-byte name checks that the name is copied unchanged.
        p->name = "山田　太郎";
        Tman m;
        // Distinct values in each field make any overwrite or swap by tomatch show up in the
        // checks at the end.
        m.x = 11, m.y = 12, m.homex = 13, m.homey = 14, m.fx = 15.5, m.fy = 16.5;
        // A leftover wait must come back as 0.
        m.wait = 7;
        p->tomatch(m, c.home);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.name, "山田　太郎");
        EXPECT_EQ(m.atktype, 5);
        // Speed is a product with 0.0045, which binary doubles do not hold exactly, so a tolerance
        // is used.
        EXPECT_NEAR(m.speed, c.speed, 1e-12);
        EXPECT_DOUBLE_EQ(m.curve, c.curve);
        EXPECT_EQ(m.strength, c.strength);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(m.shooterr, c.shooterr);
        EXPECT_EQ(m.dribbleerr, c.dribbleerr);
        EXPECT_EQ(m.passerr, c.passerr);
        EXPECT_EQ(m.crosserr, c.crosserr);
        EXPECT_EQ(m.wait, 0);
        // tomatch also counts the match on the player: 3 becomes 4.
        EXPECT_EQ(p->games, 4);
        // Position and home point are the caller's.
        EXPECT_EQ(m.x, 11);
        EXPECT_EQ(m.y, 12);
        EXPECT_EQ(m.homex, 13);
        EXPECT_EQ(m.homey, 14);
        EXPECT_EQ(m.fx, 15.5);
        EXPECT_EQ(m.fy, 16.5);
    }
}

// Thirteen members: slots 0 to 10 go on, and 11 and 12 stay on the bench.
TEST(Matchset, FirstElevenOnTheirFormationPoints) {
    Tteam club(3);
    for (int i = 0; i < 13; ++i) {
        // Ability 0 rises with the slot so each man's speed tells him apart; motivation 50 and
        // form 0 give condition 0.
        club.menber.push_back(player({30 + i, 30, 30, 30, 30, 30, 30}, 50, 0, -1));
        club.menber.back()->name = "p" + std::to_string(i);
    }
    // A distinct formation point per slot, e.g. slot 2 at (90, 110).
    for (int i = 0; i < 11; ++i) club.pos[i] = {50 + 20 * i, 30 + 40 * i};
    Tmteam men;
    // A stale wait on one man must be cleared by matchset.
    men[4].wait = 9;
    club.matchset(men, true);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(men[i].name, "p" + std::to_string(i));
        // Home adds 10: slot 2 expects (32 + 10) * 0.0045 + 0.5 = 0.689.
        EXPECT_NEAR(men[i].speed, (30 + i + 10) * 0.0045 + 0.5, 1e-12);
        EXPECT_EQ(men[i].homex, 50 + 20 * i);
        EXPECT_EQ(men[i].homey, 30 + 40 * i);
        // Both the rounded and the exact position start on the home point.
        EXPECT_EQ(men[i].x, men[i].homex);
        EXPECT_EQ(men[i].y, men[i].homey);
        EXPECT_EQ(men[i].fx, men[i].homex);
        EXPECT_EQ(men[i].fy, men[i].homey);
        EXPECT_EQ(men[i].wait, 0);
        EXPECT_EQ(club.menber[i]->games, 4);
    }
    // The bench is not filled and plays no game.
    EXPECT_EQ(club.menber[11]->games, 3);
    EXPECT_EQ(club.menber[12]->games, 3);
}

TEST(Matchset, ClubShortOfElevenIsRefused) {
    Tteam club(3);
    // Ten members, one short of a side.
    for (int i = 0; i < 10; ++i) club.menber.push_back(player({30, 30, 30, 30, 30, 30, 30}, 50, 0, -1));
    Tmteam men;
    // matchset must throw rather than fill a team with fewer than eleven.
    EXPECT_THROW(club.matchset(men, false), EGameError);
}
