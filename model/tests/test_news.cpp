// The news pages' rules: ranking places and the trimming of the lists, the title prizes,
// and reading the scorer lines of a side.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/Unews.h"
#include "model/tests/test_league_fixture.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

namespace {

// A ranking list as the league keeps it (sorted, leader last) from counts given leader
// first; player k of the counts plays for club k % 20.
TStringList rankinglist(const std::vector<int>& counts) {
    TStringList list;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const int c = static_cast<int>(k % 20);
        list.Add(Format("%.2d,Club%.2d,P%.2d,%.2d", counts[k], c, static_cast<int>(k), c));
    }
    list.Sort();
    return list;
}

std::vector<std::string> column(const TStringGrid& grid, int c) {
    std::vector<std::string> v;
    for (int r = 1; r < grid.RowCount(); ++r) v.push_back(grid.Cells(c, r));
    return v;
}

TEST(RankingPage, PlacesShareTiesAndAllTopTenAreShown) {
    struct Case {
        std::vector<int> counts;
        std::vector<std::string> places;
        int kept;
    };
    const std::vector<std::string> fives(11, "5");
    std::vector<std::string> long1{"1", "2", "2", "4"};
    long1.insert(long1.end(), fives.begin(), fives.end());
    const std::vector<Case> cases{
        // 9, 7, 7, 5 and eleven with 1: all fifteen shown, nothing deleted.
        {{9, 7, 7, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, long1, 15},
        // 9, ten with 8, then 7: the 7 would be 12th and goes from the list.
        {{9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7}, {"1", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2"}, 11},
        // Eleven different counts: the eleventh goes, as do all tied with it.
        {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 10, 9}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        TStringList list = rankinglist(c.counts);
        TStringGrid grid(12, 23);
        grid.SetRowCommaText(0, "順位,得点,チーム,選手");
        garankmake(grid, list);
        EXPECT_EQ(column(grid, 0), c.places);
        EXPECT_EQ(list.Count(), c.kept);
        EXPECT_EQ(grid.RowCount(), c.kept + 1);
        EXPECT_EQ(grid.Cells(1, 0), "得点");
        // Every row shown is still in the list, from the top count down.
        for (int r = 1; r < grid.RowCount(); ++r) {
            EXPECT_EQ(grid.Cells(1, r), IntToStr(c.counts[r - 1]));
            EXPECT_EQ(list[list.Count() - r], Format("%.2d", c.counts[r - 1]) + "," + grid.Cells(2, r) + "," +
                                                  grid.Cells(3, r) + "," + grid.Cells(4, r));
        }
    }
}

class PrizeTest : public LeagueTest {
protected:
    void SetUp() override { makestate(11); }
    static TStringGrid table(const std::vector<std::string>& rows) {
        TStringGrid grid(5, static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r) grid.SetRowCommaText(static_cast<int>(r) + 1, rows[r]);
        return grid;
    }
};

TEST_F(PrizeTest, EveryLeaderPaysItsClubOnceAndOnlyTheOwnClubsGetATitleLine) {
    for (int c = 0; c < teamcount; ++c) teams[c]->money = 1000;
    // Two tied leaders of club 0, one of club 15, then second place.
    const TStringGrid grid = table({"1,9,Club00,A,00", "1,9,Club15,B,15", "1,9,Club00,C,00", "4,7,Club03,D,03"});
    const auto lines = gaking(grid, "得点", 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Aが得点王になりました", "Cが得点王になりました"}));
    EXPECT_EQ(teams[0]->money, 1400);  // paid twice
    EXPECT_EQ(teams[15]->money, 1200);
    EXPECT_EQ(teams[3]->money, 1000);
    // Division 2 pays 100 a leader.
    gaking(table({"1,3,Club07,E,07"}), "アシスト", 2);
    EXPECT_EQ(teams[7]->money, 1100);
}

TEST_F(PrizeTest, TheLoopEndsAtTheTableAndBadClubNumbersPayNothing) {
    for (int c = 0; c < teamcount; ++c) teams[c]->money = 0;
    // All rows are leaders: the loop stops at the last row. Numbers outside 00..19, not two
    // digits or not numbers pay nothing and give no title line.
    const TStringGrid grid = table({"1,5,X,A,20", "1,5,X,B,-1", "1,5,X,C,0", "1,5,X,D,ab", "1,5,X,E,99", "1,5,X,F,19"});
    EXPECT_TRUE(gaking(grid, "得点", 1).empty());
    for (int c = 0; c < 19; ++c) EXPECT_EQ(teams[c]->money, 0) << c;
    EXPECT_EQ(teams[19]->money, 200);
    // A table without data rows pays nothing.
    EXPECT_TRUE(gaking(TStringGrid(5, 1), "得点", 1).empty());
}

class ScorerFileTest : public LeagueTest {
protected:
    void SetUp() override { makestate(11); }
};

TEST_F(ScorerFileTest, LinesAreReadAndBadFilesSaySo) {
    std::string why;
    AtomicWriteFile("data/tmp/100", ToCp932("12分　09山田\r\n88分　Own Goal\r\n"));
    const auto lines = readscorerfile("data/tmp/100", why);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"12分　09山田", "88分　Own Goal"}));

    AtomicWriteFile("data/tmp/101", "");
    ASSERT_TRUE(readscorerfile("data/tmp/101", why));
    EXPECT_TRUE(readscorerfile("data/tmp/101", why)->empty());

    struct Bad {
        const char* path;
        std::string bytes;
        std::string why;
    };
    for (const Bad& b : std::vector<Bad>{
             {"data/tmp/110", ToCp932("12分　09山田\r\n1209\r\n"), "data/tmp/110 の2行目は得点の記録ではありません"},
             {"data/tmp/111", "\x82\r\n", "data/tmp/111 を読めません"},
             {"data/tmp/112", ToCp932("ab分　x\r\n"), "data/tmp/112 の1行目は得点の記録ではありません"},
         }) {
        AtomicWriteFile(b.path, b.bytes);
        why.clear();
        EXPECT_FALSE(readscorerfile(b.path, why)) << b.path;
        EXPECT_EQ(why, b.why);
    }
    EXPECT_FALSE(readscorerfile("data/tmp/140", why));
    EXPECT_EQ(why, "data/tmp/140 がありません");
}

TEST(NewsList, ConditionOfACell) {
    EXPECT_EQ(cellcondition("3"), 3);
    EXPECT_EQ(cellcondition("-10"), -10);
    for (const char* s : {"", " ", "x", "3a"}) EXPECT_EQ(cellcondition(s), 0) << s;
}

}  // namespace

namespace {

TEST(Doctors, ComputerClubsAndThePlayersOffer) {
    const std::vector<std::int32_t> prices{100, 300, 600};
    // (money, row hired, rows offered)
    const std::vector<std::array<std::int32_t, 3>> cases{{450, 1, 2},  {700, 2, 3},  {2500, 3, 3},
                                                         {2000, 3, 3}, {1999, 2, 3}, {50, 1, 1},
                                                         {-20, 1, 1},  {300, 1, 2},  {600, 2, 3}};
    for (const auto& [money, row, offered] : cases) {
        EXPECT_EQ(doctorchoice(prices, money), row) << money;
        EXPECT_EQ(doctoroffer(prices, money), offered) << money;
    }
    for (std::int32_t money : {0, 500, 5000}) {
        EXPECT_EQ(doctorchoice({300}, money), 1);
        EXPECT_EQ(doctoroffer({300}, money), 1);
    }
}

class DoctorFileTest : public LeagueTest {
protected:
    void SetUp() override { makestate(11); }
};

TEST_F(DoctorFileTest, OnlyPlainPricesAreTaken) {
    TStringList({"医師,年俸,評判", "見習い,10,新人", "名医,400,腕利き"}).SaveToFile("data/doctor.txt");
    const auto lines = doctorlines("data/doctor.txt");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(doctorprice(lines[2]), 400);
    for (const auto& [text, why] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"医師,年俸,評判"}, "data/doctor.txt に医者がいません"},
             {{"医師,年俸,評判", "見習い,10,新人", "名医,四百,腕利き"}, "data/doctor.txt の3行目に年俸がありません"},
             {{"医師,年俸,評判", "見習い"}, "data/doctor.txt の2行目に年俸がありません"},
             {{"医師,年俸,評判", "見習い,-10,新人"}, "data/doctor.txt の2行目に年俸がありません"},
             {{"医師,年俸,評判", "見習い,+10,新人"}, "data/doctor.txt の2行目に年俸がありません"},
         }) {
        TStringList(text).SaveToFile("data/doctor.txt");
        try {
            doctorlines("data/doctor.txt");
            ADD_FAILURE() << why;
        } catch (const EGameError& e) {
            EXPECT_EQ(std::string(e.what()), why);
        }
    }
    DeleteFile("data/doctor.txt");
    EXPECT_THROW(doctorlines("data/doctor.txt"), EGameError);
}

}  // namespace
