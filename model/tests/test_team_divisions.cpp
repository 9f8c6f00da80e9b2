#include "model/Uleague.h"

#include <gtest/gtest.h>

#include "platform/core/CommaText.h"

TEST(Divisions, NewManager) {
    Tleaguekanri k;
    EXPECT_EQ(k.mydiv, 2);
    EXPECT_EQ(k.season, 1);
    EXPECT_EQ(k.div1list, "10,11,12,13,14,15,16,17,18,19,");
    EXPECT_EQ(k.div2list, "00,01,02,03,04,05,06,07,08,09,");
    const auto items = SplitCommaText(k.div2list);
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0], "00");
    EXPECT_EQ(items[10], "");
}

TEST(Divisions, DivisionOfAClub) {
    struct Case {
        const char* div2list;
        std::vector<std::pair<int, int>> clubdiv;
    };
    const Case cases[] = {
        // As made by the constructor: a comma after every number.
        {"00,01,02,03,04,05,06,07,08,09,", {{0, 2}, {9, 2}, {10, 1}, {19, 1}, {99, 1}}},
        // As written by a season end: plain comma text.
        {"00,02,03,04,05,06,07,08,10,11", {{0, 2}, {1, 1}, {10, 2}, {11, 2}, {9, 1}, {12, 1}, {99, 1}}},
        // A friendly match: no two-digit number matches.
        {"0,1,1,1,1,1,1,1,1,1", {{0, 1}, {1, 1}, {5, 1}, {19, 1}}},
    };
    for (const Case& c : cases) {
        Tleaguekanri k;
        k.div2list = c.div2list;
        k.div1list = "";  // only division 2's list is consulted
        for (auto [club, div] : c.clubdiv) EXPECT_EQ(k.divofteam(club), div) << c.div2list << " club " << club;
    }
}
