#pragma once
// The invariants of a running game, checked by the long runs (the whole game through the
// windows and the seasons soak) after each of their steps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"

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

}  // namespace gamecheck
