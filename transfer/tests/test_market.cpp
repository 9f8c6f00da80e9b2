// The market table, the candidate table, a club's needs, the searches and the
// recommendations.
#include <fstream>
#include <functional>
#include <set>

#include "testsupport/PlayerText.h"

#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "transfer/tests/tradefixture.h"

using Market = Ttradefolder;

// A Ttrade built directly opens at week 1 with 32 free agents. Each agent has team 99 and an age
// from 25 to 32, the trade file holds only the header line, and every club's offer list is empty.
TEST_F(Market, OpeningFillsThePoolAndCopiesTheHeader) {
    Ttrade t;
    EXPECT_EQ(t.week, 1);
    ASSERT_EQ(t.freeplayer.size(), 32u);
    for (const auto& p : t.freeplayer) {
        EXPECT_EQ(p->team, 99);
        EXPECT_GE(p->age, 25);
        EXPECT_LE(p->age, 32);
    }
    EXPECT_EQ(tradelines(), std::vector<std::string>{tradeheaderline});
    for (const auto& l : t.offerlist) EXPECT_EQ(l.Count(), 0);
}

TEST_F(Market, OpeningRefusesAMissingHeaderInsteadOfKeepingAnOldFile) {
    // A stale working copy is written first, so the throw shows the missing header is refused even
    // when an old file is there.
    writelines(folder_ / "data/tmp/trade.txt", {"old header", "old move"});
    ASSERT_TRUE(DeleteFile("data/trade.txt"));
    EXPECT_THROW(Ttrade{}, EGameError);
}

// What the player reads about the trade files: Japanese, naming the file he can mend. A
// check only a fault of the program can fail leads with a line saying so.
TEST_F(Market, MessagesNameTheTradeFileOrSayTheProgramErred) {
    struct Tcase {
        const char* what;
        std::function<void()> run;
        const char* file;  // named in the message; nullptr: a fault of the program
    };
    const Tcase cases[] = {
        {"a settlement before the offers", [&] { engine->movemake(); }, nullptr},
        {"a header that is not Shift-JIS",
         [&] {
             // A lone byte the test expects to be refused as a Shift-JIS header.
             std::ofstream(folder_ / "data/trade.txt", std::ios::binary) << "\x81\r\n";
             Ttrade t;
         },
         "data/trade.txt"},
        {"no header",
         [&] {
             DeleteFile("data/trade.txt");
             Ttrade t;
         },
         "data/trade.txt"},
        {"a working copy made unreadable",
         [&] {
             std::ofstream(folder_ / "data/tmp/trade.txt", std::ios::binary) << "\x81\r\n";
             // The offer table is made first, so this failure cannot be the
             // settlement-before-offers fault of the first case.
             engine->offerlistmake(*std::make_unique<TStringGrid>());
             engine->movemake();
         },
         "data/tmp/trade.txt"},
        {"a player key", [&] { parseofferkey("0a,001"); }, nullptr},
        {"a key of no club", [&] { parseofferkey("42,001"); }, nullptr},
        {"a free agent beyond the pool", [&] { engine->freeget(32); }, nullptr},
        {"a swap of offers not made", [&] { engine->offerswap(0, 1); }, nullptr},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = "(nothing thrown)";
        try {
            c.run();
        } catch (const EGameError& e) {
            message = e.what();
        }
        if (c.file) {
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_TRUE(japanese(message, c.file)) << message;
            // A message about the header names data/trade.txt and must not name tradefilename.
            if (c.file == std::string(tradeheader)) {
                EXPECT_EQ(message.find(tradefilename), std::string::npos) << message;
            }
        } else {
            // Only the first line is compared with EProgramError::lead; the lines after it may
            // carry details.
            const std::string first = message.substr(0, message.find('\n'));
            EXPECT_EQ(first, EProgramError::lead) << message;
            EXPECT_TRUE(japanese(first, "")) << message;
        }
    }
}

TEST_F(Market, TableListsEveryMemberThenThePoolInOrder) {
    // A name holding a space, a comma and a quote must still land whole in column 1.
    teams[3]->getmenber(4)->name = "A B,\"C";  // no name may shift a column
    engine->tlistmake();
    const TStringGrid& g = *engine->tlist;
    ASSERT_EQ(g.ColCount(), 18);
    // 18 columns; rows are 1 header, then 20 clubs of 11 members each, then the 32 free agents.
    ASSERT_EQ(g.RowCount(), 1 + 20 * 11 + 32);
    EXPECT_EQ(g.Cells(0, 1), "クラブ0");
    EXPECT_EQ(g.Cells(16, 1), "00");
    EXPECT_EQ(g.Cells(17, 1), "000");
    // 1 + 3 × 11 + 4 = 38 is club 3's member 4. Columns 16 and 17 hold the club as two digits and
    // the index as three, here "03" and "004".
    const int row = 1 + 3 * 11 + 4;
    EXPECT_EQ(g.Cells(1, row), "A B,\"C");
    EXPECT_EQ(g.Cells(2, row), "25");
    EXPECT_EQ(g.Cells(12, row), "5000");
    EXPECT_EQ(g.Cells(16, row), "03");
    EXPECT_EQ(g.Cells(17, row), "004");
    const int last = g.RowCount() - 1;
    EXPECT_EQ(g.Cells(0, last), "無所属");
    EXPECT_EQ(g.Cells(1, last), engine->freeplayer[31]->name);
    EXPECT_EQ(g.Cells(16, last), "99");
    EXPECT_EQ(g.Cells(17, last), "031");
}

TEST_F(Market, CandidateTableKeepsAffordableOutsidePlayers) {
    // With 300 to spend, a price of 300 is listed and 301 is not. The club's own player is
    // excluded even at 10, and free agent 7 at 0 is listed.
    teams[5]->money = 300;
    member(5, 0)->value = 10;   // own player: never listed
    member(2, 1)->value = 300;  // exactly the money: listed
    member(2, 2)->value = 301;
    engine->freeplayer[7]->value = 0;
    engine->tlistmake();
    engine->nowteam = 5;
    // The 3×9 grid with a stale cell checks that tlistcopy resets the grid to 18 columns and
    // exactly the listed rows.
    TStringGrid g(3, 9);
    g.Cells(0, 4) = "stale";
    engine->tlistcopy(g);
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.ColCount(), 18);
    EXPECT_EQ(g.Cells(16, 1) + "," + g.Cells(17, 1), "02,001");
    EXPECT_EQ(g.Cells(16, 2) + "," + g.Cells(17, 2), "99,007");
}

// ---------------------------------------------------------------------------
// Needs
// ---------------------------------------------------------------------------

struct NeedCase {
    const char* what;
    int keeperat;   // type of the member at index 0
    int keeper;     // Spe + Ctl of index 0
    int str5;       // Str of index 5
    int forwardat;  // type of index 8
    int sho8;       // Sho of index 8
    int spe2;       // Spe of index 2
    int side6;      // Dri + Cro of index 6
    int back1;      // Spe + Str + Pas of index 1
    int all7;       // Spe + Str + Ctl + Sho + Dri of index 7
    // The three needs weakpoint is expected to give for club 4.
    Tneeds needs;
};

class NeedTable : public Market, public ::testing::WithParamInterface<NeedCase> {};

// Puts a sum into the listed abilities of a member whose other abilities are 0.
static void setsum(Tplayer& p, std::vector<int> abilities, int sum) {
    // All abilities are zeroed first, so only the listed ones count toward a sum.
    p.ability.fill(0);
    // The sum is split evenly and the remainder goes to the first listed ability. For example, 249
    // over five abilities gives 49 each, with the first getting 53.
    for (std::size_t i = 0; i < abilities.size(); ++i)
        p.ability[abilities[i]] = sum / static_cast<int>(abilities.size()) +
                                  (i == 0 ? sum % static_cast<int>(abilities.size()) : 0);
}

TEST_P(NeedTable, ThreeNeedsFromTheLineUp) {
    const NeedCase& c = GetParam();
    Tteam& t = *teams[4];
    t.getmenber(0)->atktype = c.keeperat;
    t.getmenber(8)->atktype = c.forwardat;
    setsum(*t.getmenber(0), {0, 2}, c.keeper);
    setsum(*t.getmenber(5), {1}, c.str5);
    setsum(*t.getmenber(8), {3}, c.sho8);
    setsum(*t.getmenber(2), {0}, c.spe2);
    setsum(*t.getmenber(6), {4, 6}, c.side6);
    setsum(*t.getmenber(1), {0, 1, 5}, c.back1);
    setsum(*t.getmenber(7), {0, 1, 2, 3, 4}, c.all7);
    // weakpoint reads the club named by nowteam.
    engine->nowteam = 4;
    EXPECT_EQ(engine->weakpoint(), c.needs) << c.what;
}

// In the worked example the three pairs carry 86, 90 and 45, the sums set for index 6, the keeper
// and index 5. With no keeper at index 0, or no forward at index 8, fixed pairs with value 0 come
// back.
INSTANTIATE_TEST_SUITE_P(
    Needs, NeedTable,
    ::testing::Values(
        // keys 3014, 3150, 3151, 3155, 3503, 3506, 4202
        NeedCase{"worked example", 0, 90, 45, 6, 60, 50, 86, 135, 250, {{{4, 86}, {0, 90}, {1, 45}}}},
        NeedCase{"no keeper at index 0", 1, 90, 45, 6, 60, 50, 86, 135, 250, {{{0, 0}, {0, 0}, {0, 0}}}},
        NeedCase{"no forward at index 8", 0, 90, 45, 3, 60, 50, 86, 135, 250, {{{2, 0}, {2, 0}, {2, 0}}}},
        // 2801 then 3152: 351 apart
        NeedCase{"second key too far", 0, 178, 40, 6, 45, 80, 170, 240, 400, {{{1, 40}, {1, 40}, {1, 40}}}},
        // 2801, 3150 (349 apart), then 3502 (352 after it)
        NeedCase{"third key too far", 0, 90, 40, 6, 50, 80, 170, 240, 400, {{{1, 40}, {0, 90}, {1, 40}}}},
        // 2801, 3150, 3486
        NeedCase{"three close needs", 0, 90, 40, 6, 80, 80, 170, 240, 249, {{{1, 40}, {0, 90}, {6, 248}}}}));

// ---------------------------------------------------------------------------
// Searches
// ---------------------------------------------------------------------------

class Search : public Market {
protected:
    // Club 1 searches with 100; only the players priced here are within reach.
    void SetUp() override {
        Market::SetUp();
        // Club 1 has 100 to spend, so only players priced at 100 or less are within reach.
        teams[1]->money = 100;
    }
    // Rebuilds the table, fills a fresh 18-column buylist with club 1's candidates, and sets the
    // threshold and money. After the search the buylist is dropped. The result is the best
    // player's key, or "" when no one qualifies.
    std::string run(int type, int threshold, int money = 100) {
        engine->tlistmake();
        engine->nowteam = 1;
        engine->buylist = std::make_unique<TStringGrid>(18, 1);
        engine->tlistcopy(*engine->buylist);
        engine->bestpoint = threshold;
        engine->bestmoney = money;
        engine->bestplayer.clear();
        engine->search(type);
        engine->buylist.reset();
        return engine->bestplayer;
    }
};

TEST_F(Search, EachSearchWalksItsPositionTypes) {
    // Allowed attack types per search, indexed by search number 0 to 6. The threshold of -1000 and
    // the price of 50 mean only the type decides whether member 6,3 is found.
    const std::set<int> allowed[7] = {{0}, {0, 1, 2, 3}, {6}, {0, 1, 2, 3, 4, 5, 6}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}};
    for (int type = 0; type < 7; ++type)
        for (int at = 0; at < 7; ++at) {
            Tplayer* p = member(6, 3);
            p->atktype = at;
            p->value = 50;
            EXPECT_EQ(run(type, -1000) == "06,003", allowed[type].count(at) == 1) << "search " << type << " AT " << at;
        }
}

TEST_F(Search, ScoreAddsTheAgeTermTruncatedTowardZero) {
    struct Case {
        int type, age, peak, score;
    } cases[] = {
        {0, 33, 29, 60 - 3},  {0, 33, 28, 60 - 15}, {1, 32, 30, 30 - 1},   {1, 20, 19, 30 + 5}, {5, 33, 29, 90 - 4},
        {5, 33, 28, 90 - 20}, {6, 33, 29, 150 - 7}, {6, 40, 30, 150 - 40}, {4, 24, 24, 60 + 6}, {2, 31, 27, 30 + 0},
    };
    for (const Case& c : cases) {
        Tplayer* p = member(6, 3);
        // Picks a type each search allows: 0 for search 0, 6 for searches 2, 4 and 6, and 1 for
        // the rest. For example, search 0 at age 33 with peak 29 scores 60 - 3 = 57.
        p->atktype = c.type == 0 ? 0 : (c.type == 2 || c.type == 4 || c.type == 6 ? 6 : 1);
        p->value = 50;
        p->age = c.age;
        p->peakage = c.peak;
        ASSERT_EQ(run(c.type, -1000), "06,003");
        EXPECT_EQ(engine->bestpoint, c.score) << "search " << c.type << " age " << c.age;
        EXPECT_EQ(engine->bestmoney, 50);
    }
}

TEST_F(Search, TiesGoToTheCheaperThenToTheFirstMet) {
    // Both keepers cost 40. Free agent 2 copies club 3's keeper's abilities, with age and peak age
    // equal, so its score matches the club keepers' scores.
    for (int c : {9, 3}) member(c, 0)->value = 40;  // keepers (type 0 at index 0)
    engine->freeplayer[2]->atktype = 0;
    engine->freeplayer[2]->ability = member(3, 0)->ability;
    engine->freeplayer[2]->age = 25;
    engine->freeplayer[2]->peakage = 25;
    engine->freeplayer[2]->value = 40;
    EXPECT_EQ(run(0, 0), "03,000");  // lower club number first
    member(9, 0)->value = 39;
    EXPECT_EQ(run(0, 0), "09,000");  // equal score, strictly cheaper
    member(9, 0)->value = 40;
    member(3, 0)->value = 5000;
    member(9, 0)->value = 5000;
    EXPECT_EQ(run(0, 0), "99,002");  // a free agent comes after the clubs
}

// Together these cases show a player is chosen when his score is above bestpoint at any price up
// to bestmoney, or equal to it at a price below bestmoney.
TEST_F(Search, ThresholdAndMoney) {
    Tplayer* k = member(6, 0);  // keeper, Spe + Ctl 60, age term +5: score 65
    k->value = 100;
    EXPECT_EQ(run(0, 65), "");  // equal to the threshold at the whole money
    k->value = 99;
    EXPECT_EQ(run(0, 65), "06,000");  // equal, and cheaper than the money
    k->value = 100;
    EXPECT_EQ(run(0, 64), "06,000");  // above the threshold at any price admitted
    EXPECT_EQ(run(0, 66), "");
}

TEST_F(Search, AKeyInTheOfferListIsPassedOver) {
    member(6, 0)->value = 50;
    member(8, 0)->value = 50;
    // The key already in club 1's offer list is skipped, so the next keeper at the same price,
    // 08,000, is found.
    engine->offerlist[1].Add("06,000");
    EXPECT_EQ(run(0, 0), "08,000");
}

TEST_F(Search, AClubWithoutAKeeperOffersForThreeDifferentKeepers) {
    // Club 1's index 0 is made a non-keeper. Keepers at clubs 4, 7, 12 and 15 cost 24, 27, 32 and
    // 35, and only three offers are made, so club 15 is left out.
    member(1, 0)->atktype = 1;
    for (int c : {4, 7, 12, 15}) member(c, 0)->value = 20 + c;
    engine->tlistmake();
    engine->nowteam = 1;
    engine->offermake();
    ASSERT_EQ(engine->offerlist[1].Count(), 3);
    EXPECT_EQ(engine->offerlist[1].Lines(), (std::vector<std::string>{"04,000", "07,000", "12,000"}));
    // offermake frees the buylist it used.
    EXPECT_FALSE(engine->buylist);
}

TEST_F(Search, NothingAffordableGivesNoOffer) {
    engine->tlistmake();
    engine->nowteam = 1;
    engine->offermake();
    EXPECT_EQ(engine->offerlist[1].Count(), 0);
}

// ---------------------------------------------------------------------------
// Recommendations
// ---------------------------------------------------------------------------

TEST_F(Market, RecommendationsAreAffordableOutsidersInTypeOrder) {
    // Club 0 has 100. The keeper at 100 is within reach, and 101 is beyond it.
    teams[0]->money = 100;
    member(0, 0)->value = 1;    // own keeper: never recommended
    member(5, 0)->value = 100;  // keeper (search 0)
    member(5, 1)->value = 90;   // CB (searches 1, 3, 5)
    member(5, 6)->value = 80;   // FW (searches 2, 4, 6)
    member(6, 6)->value = 101;  // beyond the money
    engine->tlistmake();
    // A header-only grid; recommend adds one row per player found and leaves nowteam at 0 with no
    // offer made.
    TStringGrid g(18, 1);
    engine->recommend(g);
    EXPECT_EQ(engine->nowteam, 0);
    EXPECT_EQ(engine->offerlist[0].Count(), 0);
    std::vector<std::string> keys;
    for (int r = 1; r < g.RowCount(); ++r) keys.push_back(g.Cells(16, r) + "," + g.Cells(17, r));
    // the keeper, the CB and the FW; the later searches find no one new
    EXPECT_EQ(keys, (std::vector<std::string>{"05,000", "05,001", "05,006"}));
    EXPECT_EQ(g.Cells(0, 1), "クラブ5");
    EXPECT_EQ(g.Cells(12, 1), "100");
}

TEST_F(Market, NoRecommendationWithoutCandidates) {
    // At the fixture's own prices no player is within reach, so only the header row remains.
    engine->tlistmake();
    TStringGrid g(18, 1);
    engine->recommend(g);
    EXPECT_EQ(g.RowCount(), 1);
}
