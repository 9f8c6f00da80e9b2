#pragma once
// The invariants of a running game, checked by the long runs (the whole game through the
// windows and the seasons soak) after each of their steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace gamecheck {

// Every club: at least eleven members, a formation on the pitch, injured players in the
// injured list only, every player of the three lists carrying the club's number and held
// by one list of one club. Both division lists: ten different clubs each, 00..19
// together, the player's division led by club 00. While a season runs: both tables
// consistent, every club has played every matchday before the current one.
inline void checkgame(const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(leaguekanri);
    std::unordered_set<const Tplayer*> seen;
    for (int c = 0; c < teamcount; ++c) {
        ASSERT_TRUE(teams[c]) << c;
        const Tteam& club = *teams[c];
        EXPECT_GE(club.menber.size(), 11u) << club.name;
        for (const TPoint& p : club.pos) {
            EXPECT_GT(p.X, 0) << club.name;
            EXPECT_GT(p.Y, 0) << club.name;
        }
        for (const Tplayerlist* list : {&club.menber, &club.youth, &club.injured})
            for (const auto& p : *list) {
                EXPECT_EQ(p->team, c) << p->name;
                EXPECT_TRUE(seen.insert(p.get()).second) << p->name << " is held twice";
                EXPECT_EQ(p->injury > 0, list == &club.injured) << p->name;
            }
    }
    std::set<std::string> all;
    for (const std::string* list : {&leaguekanri->div1list, &leaguekanri->div2list}) {
        std::vector<std::string> items = SplitCommaText(*list);
        if (items.size() == 11 && items.back().empty()) items.pop_back();  // a new game's form
        EXPECT_EQ(items.size(), 10u) << *list;
        EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), 10u) << *list;
        all.insert(items.begin(), items.end());
    }
    std::set<std::string> want;
    for (int c = 0; c < teamcount; ++c) want.insert(Format("%.2d", c));
    EXPECT_EQ(all, want);
    const std::string& mine = leaguekanri->mydiv == 1 ? leaguekanri->div1list : leaguekanri->div2list;
    EXPECT_EQ(SplitCommaText(mine)[0], "00");
    EXPECT_EQ(leagues[0] != nullptr, leagues[1] != nullptr);
    for (const auto& l : leagues) {
        if (!l) continue;
        int sumfor = 0, sumagainst = 0;
        std::set<int> clubs;
        for (const auto& row : l->table) {
            const int played = row[tcwon] + row[tcdrawn] + row[tclost];
            EXPECT_EQ(played, l->day) << "every matchday before this one is booked";
            EXPECT_EQ(row[tcpoints], 3 * row[tcwon] + row[tcdrawn]);
            EXPECT_EQ(row[tcdiff], row[tcfor] - row[tcagainst]);
            sumfor += row[tcfor];
            sumagainst += row[tcagainst];
            clubs.insert(row[tcteam]);
        }
        EXPECT_EQ(sumfor, sumagainst) << "division " << l->division;
        EXPECT_EQ(clubs.size(), 10u);
    }
}

// The scorer and assist lists of both divisions once a news programme has trimmed them:
// in the list's own order (leader last) exactly one entry "count,club,player,club number"
// for every player of the division's clubs whose season count of at least one places him
// 1st to 10th among the division's players (ties share a place).
inline void checkrankings(const std::string& when) {
    SCOPED_TRACE(when);
    for (const auto& l : leagues) {
        ASSERT_TRUE(l);
        for (const bool goals : {true, false}) {
            std::vector<std::pair<int, std::string>> players;  // count, entry
            for (const auto& row : l->table) {
                const Tteam& club = *teams[row[tcteam]];
                for (const Tplayerlist* list : {&club.menber, &club.injured})
                    for (const auto& p : *list) {
                        const int n = goals ? p->goals : p->asists;
                        if (n > 0)
                            players.emplace_back(n, Format("%.2d", n) + "," + club.name + "," + p->name + "," +
                                                        Format("%.2d", row[tcteam]));
                    }
            }
            TStringList want;
            for (const auto& [n, entry] : players) {
                int above = 0;
                for (const auto& other : players) above += other.first > n;
                if (above < 10) want.Add(entry);
            }
            want.Sort();
            const TStringList& have = goals ? l->goalranklist : l->asistranklist;
            EXPECT_EQ(have.Lines(), want.Lines()) << "division " << l->division << (goals ? " scorers" : " assists");
        }
    }
}

// What a season end owes the clubs, taken on the last matchday as each division has been
// ranked (division 1 first) and before anything is paid: the money then, the prize of
// the final place and 100 or 200 for every title leader (a club with two tied leaders is
// paid twice).
struct Tseasonledger {
    std::array<std::int32_t, teamcount> money{};
    std::array<std::int32_t, teamcount> owed{};
};

inline void owe(Tseasonledger& ledger, int d) {
    ASSERT_TRUE(leagues[d - 1]);
    const Tleague& l = *leagues[d - 1];
    if (d == 1)
        for (int c = 0; c < teamcount; ++c) ledger.money[c] = teams[c]->money;
    static constexpr int placeprize[2][leagueslots] = {{0, 1000, 900, 400, 400, 400, 400, 400, 400, 200},
                                                       {700, 600, 300, 200, 200, 200, 200, 200, 200, 100}};
    std::set<int> ranks;
    for (const auto& row : l.table) {
        ranks.insert(row[tcrank]);
        ledger.owed[row[tcteam]] += placeprize[d - 1][row[tcrank]];
    }
    EXPECT_EQ(ranks.size(), static_cast<std::size_t>(leagueslots)) << "division " << d << " has ten places";
    for (const TStringList* list : {&l.goalranklist, &l.asistranklist}) {
        int top = 0;
        for (const std::string& e : list->Lines()) top = std::max(top, StrToInt(SplitCommaText(e).at(0)));
        for (const std::string& e : list->Lines()) {
            const std::vector<std::string> items = SplitCommaText(e);
            if (StrToInt(items.at(0)) == top) ledger.owed[StrToInt(items.at(3))] += (3 - d) * 100;
        }
    }
}

// After the season end and its doctor page: every club has what it was owed less the
// price of the doctor it now has, and each computer club took the doctor one row cheaper
// than the dearest it could afford (2000 or more buys the last), the first when it could
// afford only that one or none.
inline void checkseasonmoney(const Tseasonledger& ledger, const std::string& when) {
    SCOPED_TRACE(when);
    TStringList file;
    file.LoadFromFile("data/doctor.txt");
    std::vector<int> price;
    for (int i = 1; i < file.Count(); ++i) price.push_back(StrToInt(SplitCommaText(file[i]).at(1)));
    ASSERT_FALSE(price.empty());
    const int doctors = static_cast<int>(price.size());
    for (int c = 0; c < teamcount; ++c) {
        const Tteam& club = *teams[c];
        ASSERT_GE(club.doctor, 0) << club.name;
        ASSERT_LT(club.doctor, doctors) << club.name;
        const std::int64_t had = std::int64_t{ledger.money[c]} + ledger.owed[c];
        EXPECT_EQ(club.money, had - price[club.doctor]) << club.name << " paid its prizes and its doctor";
        if (c == 0) continue;
        int level = doctors - 1;
        if (had < 2000) {
            int dearest = -1;
            for (int k = 0; k < doctors; ++k)
                if (price[k] <= had) dearest = k;
            level = std::max(0, dearest - 1);
        }
        EXPECT_EQ(club.doctor, level) << club.name << " with " << had;
    }
}

}  // namespace gamecheck
