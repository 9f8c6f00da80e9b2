// Scorer and assist ranking entries.
#include "model/tests/test_league_fixture.h"
#include "platform/core/TStringList.h"

namespace {

// Each test starts from the league fixture's state with argument 11 and fills a ranking list
// through division 1's rankupdate.
class RankingTest : public LeagueTest {
protected:
    void SetUp() override { makestate(11); }
    TStringList list;
    void update(int club, int count, const std::string& name) { div(1).rankupdate(club, count, name, list); }
};

TEST_F(RankingTest, EntryFollowsTheSeasonTotal) {
    update(12, 1, "P12-03");
    // An entry is the count in two digits, the club name, the player and the club number in two
    // digits.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"01,Club12,P12-03,12"}));
    update(12, 2, "P12-03");
    update(12, 3, "P12-03");
    // A later update for the same club and player replaces the entry instead of adding another.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"03,Club12,P12-03,12"}));
}

// Entries sort by count ascending, then by club name and player name without ASCII case, so the
// leader ends up last.
TEST_F(RankingTest, SortedByCountThenClubThenPlayerLeaderLast) {
    teams[3]->name = "alpha";  // case does not count: alpha before Beta
    teams[4]->name = "Beta";
    update(4, 1, "Zed");
    update(3, 1, "Yan");
    update(4, 1, "abe");
    update(4, 1, "Abd");
    update(3, 10, "Max");
    update(4, 2, "Two");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"01,alpha,Yan,03", "01,Beta,Abd,04", "01,Beta,abe,04",
                                                      "01,Beta,Zed,04", "02,Beta,Two,04", "10,alpha,Max,03"}));
}

TEST_F(RankingTest, NamesMatchIgnoringAsciiCaseOnly) {
    // The lower-case entry matches P12-03 and is rewritten with the spelling and count of the
    // update.
    list.Add("01,club12,p12-03,12");  // the same entry in other ASCII case
    list.Add("01,Club12,Ａ．Ｍｏｒｏ,12");
    update(12, 2, "P12-03");
    // Full-width letters are not case-folded, so this name stays separate from the one already
    // listed.
    update(12, 2, "ａ．ｍｏｒｏ");  // a different name in full-width letters: a new entry
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"01,Club12,Ａ．Ｍｏｒｏ,12", "02,Club12,P12-03,12",
                                                      "02,Club12,ａ．ｍｏｒｏ,12"}));
}

TEST_F(RankingTest, JapaneseNamesNeverMatchEachOther) {
    list.Add("01,Club12,山田　太郎,12");
    update(12, 2, "山本　太郎");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "01,Club12,山田　太郎,12");
}

TEST_F(RankingTest, CountsOfAHundredAndMoreStayWhole) {
    update(12, 99, "P12-03");
    update(12, 100, "P12-03");
    // A count of 100 or more is written with all its digits and still replaces the 99 entry.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"100,Club12,P12-03,12"}));
    update(12, 101, "P12-03");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"101,Club12,P12-03,12"}));
}

}  // namespace
