// The offer table, the sellers' decisions and refusals, the priority rounds, the moves
// view with the trade file, and the moves.
#include <filesystem>
#include <set>
#include <utility>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "transfer/tests/tradefixture.h"

class Offers : public Ttradefolder {
protected:
    // Offer lists of the given clubs, then the offer table.
    void offers(const std::vector<std::pair<int, std::vector<std::string>>>& lists) {
        for (const auto& [c, keys] : lists)
            for (const auto& k : keys) engine->offerlist[c].Add(k);
        engine->offerlistmake(view);
    }
    std::vector<std::string> entries() const {
        return engine->offerall ? engine->offerall->Lines() : std::vector<std::string>{};
    }
    std::vector<std::string> settle() {
        engine->movemake();
        std::vector<std::string> moves = engine->movelist->Lines();
        return moves;
    }
    TStringGrid view;
};

TEST_F(Offers, OfferTableHasOneEntryPerPlayerByteForByte) {
    member(3, 5)->value = 400;
    offers({{15, {"04,000", "03,005"}}, {12, {"03,005"}}, {7, {"03,005"}}});
    EXPECT_FALSE(engine->tlist);
    EXPECT_EQ(entries(), (std::vector<std::string>{"03,005,000400/1,07/1,12/2,15", "04,000,005000/1,15"}));

    ASSERT_EQ(view.ColCount(), 9);
    ASSERT_EQ(view.RowCount(), 5);
    EXPECT_EQ(view.RowCommaText(0), "所属チーム,選手名,金額,\" \",オファー,,,,");
    EXPECT_EQ(view.Width(), 340);
    EXPECT_EQ(view.ColWidths(2), 50);
    EXPECT_EQ(view.ColWidths(3), 30);
    EXPECT_EQ(view.Rows(1).Lines(),
              (std::vector<std::string>{"クラブ3", "山田", "400", "←1", "クラブ7", "03", "005", "1", "07"}));
    EXPECT_EQ(view.Rows(2).Lines(),
              (std::vector<std::string>{" ", " ", " ", "←1", "クラブ12", "03", "005", "1", "12"}));
    EXPECT_EQ(view.Rows(3).Lines(),
              (std::vector<std::string>{" ", " ", " ", "←2", "クラブ15", "03", "005", "2", "15"}));
    EXPECT_EQ(view.Rows(4).Lines(),
              (std::vector<std::string>{"クラブ4", "山田", "5000", "←1", "クラブ15", "04", "000", "1", "15"}));
}

TEST_F(Offers, AWeekWithoutOffersGivesOnlyTheHeader) {
    offers({});
    EXPECT_EQ(view.RowCount(), 1);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(settle().empty());
}

// ---------------------------------------------------------------------------
// Sellers
// ---------------------------------------------------------------------------

TEST_F(Offers, RefusalMovesMotivationTowardTheDrawAndDoublesThePrice) {
    const struct {
        int r, motivation;
    } cases[] = {{55, 53}, {69, 56}, {41, 47}, {30, 41}, {50, 50}, {0, 32}, {100, 68}};
    for (const auto& c : cases) {
        Tplayer* p = member(3, 5);
        p->setmotivation(50);
        p->value = 400;
        for (auto& l : engine->offerlist) l.Clear();
        offers({{7, {"03,005"}}});
        SetRandomScript({c.r});
        engine->refuse(0);
        EXPECT_EQ(p->motivation, c.motivation) << "r = " << c.r;
        EXPECT_EQ(entries(), std::vector<std::string>{"03,005,000800/1,07"}) << "r = " << c.r;
    }
}

TEST_F(Offers, APlayerValuedZeroCannotBeRefused) {
    member(3, 5)->value = 0;
    offers({{7, {"03,005"}}});
    SetRandomScript({90});
    engine->refuse(0);
    EXPECT_EQ(RandomScriptLeft(), 0u);  // drawn all the same
    EXPECT_EQ(member(3, 5)->motivation, 50);
    EXPECT_EQ(entries(), std::vector<std::string>{"03,005,000000/1,07"});
}

TEST_F(Offers, PriceChangeTellsARefusedEntry) {
    member(3, 5)->value = 400;
    offers({{7, {"03,005"}}});
    EXPECT_FALSE(engine->pricechange("03,005", "400"));
    EXPECT_TRUE(engine->pricechange("03,005", "399"));
    engine->refuse(0);
    EXPECT_TRUE(engine->pricechange("03,005", "400"));
    EXPECT_FALSE(engine->pricechange("03,005", "800"));
    EXPECT_FALSE(engine->pricechange("03,005", " "));
    EXPECT_FALSE(engine->pricechange("03,005", "*800"));
    EXPECT_FALSE(engine->pricechange("03,006", "1"));
}

TEST_F(Offers, ComputerSellerRule) {
    addplain(3, 1, 30, 5000);  // index 11
    addplain(3, 1, 30, 5000);  // index 12
    teams[3]->teach.fill(40);
    const struct {
        int money, index, value, age, peak, teach4;
        bool refused;
    } cases[] = {
        {1000, 3, 200, 25, 24, 40, true},   {1000, 3, 200, 25, 23, 40, false}, {1000, 12, 200, 22, 30, 40, true},
        {1000, 12, 200, 23, 30, 40, false}, {1000, 3, 150, 25, 24, 40, false}, {1000, 3, 151, 25, 24, 40, true},
        {600, 12, 449, 21, 30, 40, false},  {600, 12, 450, 30, 30, 40, false}, {600, 12, 450, 21, 30, 40, true},
        {600, 5, 450, 21, 30, 40, false},   {600, 5, 450, 30, 30, 30, true},   {799, 5, 600, 30, 30, 31, false},
    };
    for (const auto& c : cases) {
        teams[3]->money = c.money;
        teams[3]->teach[4] = c.teach4;
        Tplayer* p = member(3, c.index);
        p->value = c.value;
        p->age = c.age;
        p->peakage = c.peak;
        for (auto& l : engine->offerlist) l.Clear();
        const std::string key = offerkey(3, c.index);
        offers({{7, {key}}});
        p->value = c.value;  // the rule reads the value, not the entry
        engine->nowteam = 3;
        engine->refusecheck(c.index, 0);
        EXPECT_EQ(engine->pricechange(key, std::to_string(c.value)), c.refused)
            << "money " << c.money << " index " << c.index << " value " << c.value << " age " << c.age;
    }
}

TEST_F(Offers, DecisionsOpenOneSheetPerOwnPlayer) {
    std::vector<std::pair<int, int>> sheets;
    engine->answersheet = [&](int index, int entry) { sheets.emplace_back(index, entry); };
    member(0, 4)->value = 300;
    member(3, 5)->value = 400;
    teams[3]->money = 1000;
    member(3, 5)->age = 20;  // a young player of a rich club: refused
    engine->freeplayer[2]->value = 300;
    offers({{7, {"00,004", "03,005", "99,002"}}, {12, {"00,004"}}});
    engine->offerjudge();
    EXPECT_EQ(sheets, (std::vector<std::pair<int, int>>{{4, 0}}));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"00,004,000300/1,07/1,12", "03,005,000800/2,07", "99,002,000300/3,07"}));
}

TEST_F(Offers, ALateRefusalChangesNothing) {
    member(3, 5)->value = 400;
    teams[7]->money = 1000;
    offers({{7, {"03,005"}}});
    const int week = engine->week;
    settle();
    SetRandomScript({10});
    engine->refuse(0);
    engine->refuse(0, week);
    EXPECT_EQ(RandomScriptLeft(), 1u);
    ClearRandomScript();
    engine->moveexec();

    // The next week's table exists; a sheet of the week before still does nothing.
    engine->week = week + 1;
    member(4, 1)->value = 100;
    offers({{7, {"04,001"}}});
    engine->refuse(0, week);
    EXPECT_EQ(entries(), std::vector<std::string>{"04,001,000100/1,07"});
    engine->refuse(0, week + 1);
    EXPECT_EQ(entries(), std::vector<std::string>{"04,001,000200/1,07"});
}

// ---------------------------------------------------------------------------
// Priority rounds
// ---------------------------------------------------------------------------

TEST_F(Offers, LowerPriorityOffersLapseAndPoorBiddersDropOut) {
    member(3, 5)->value = 400;
    teams[7]->money = 500;
    teams[12]->money = 350;
    teams[15]->money = 900;
    offers({{7, {"03,005"}}, {12, {"03,005"}}, {15, {"04,000", "03,005"}}});
    EXPECT_EQ(settle(), std::vector<std::string>{"03,005,000400,1,07"});
    EXPECT_EQ(teams[7]->money, 100);
    EXPECT_EQ(teams[12]->money, 350);
    EXPECT_EQ(teams[15]->money, 900);
    EXPECT_FALSE(engine->offerall);
    for (const auto& l : engine->offerlist) EXPECT_EQ(l.Count(), 0);
}

TEST_F(Offers, AContestedPlayerCostsAFifthMoreAndGoesToOneBuyer) {
    for (int winner : {0, 1}) {
        member(3, 5)->value = 400;
        teams[7]->money = 500;
        teams[12]->money = 450;
        offers({{7, {"03,005"}}, {12, {"03,005"}}});
        SetRandomScript({winner});
        EXPECT_EQ(settle(), std::vector<std::string>{winner == 0 ? "03,005,000480,1,07" : "03,005,000480,1,12"});
        EXPECT_EQ(teams[7]->money, winner == 0 ? 20 : 500);
        EXPECT_EQ(teams[12]->money, winner == 0 ? 450 : -30);
    }
}

TEST_F(Offers, SurchargeIsRoundedInIntegers) {
    const struct {
        int price, paid;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {8, 10}, {13, 16}, {999, 1199}, {4999, 5999}};
    for (const auto& c : cases) {
        member(3, 5)->value = c.price;
        teams[7]->money = teams[12]->money = 9000;
        offers({{7, {"03,005"}}, {12, {"03,005"}}});
        SetRandomScript({0});
        EXPECT_EQ(settle(), std::vector<std::string>{"03,005," + Format("%.6d", c.paid) + ",1,07"}) << c.price;
    }
}

TEST_F(Offers, ARoundSeesTheMoneyLeftByTheOneBefore) {
    for (int money : {500, 700}) {
        member(3, 5)->value = 400;
        member(4, 1)->value = 200;
        teams[7]->money = money;
        offers({{7, {"03,005", "04,001"}}});
        engine->movelist = std::make_unique<TStringList>();
        engine->moveround(1);
        EXPECT_EQ(entries(), std::vector<std::string>{"204,001,000200/2,07"});
        engine->moveround(2);
        const std::vector<std::string> sold{"03,005,000400,1,07", "04,001,000200,2,07"};
        EXPECT_EQ(engine->movelist->Lines(), money == 700 ? sold : std::vector<std::string>{sold[0]});
        EXPECT_EQ(teams[7]->money, 100);  // 500 - 400, or 700 - 400 - 200
        EXPECT_TRUE(entries().empty());
        engine->offerall.reset();
        engine->movelist.reset();
        engine->offerlist[7].Clear();
    }
}

TEST_F(Offers, APoorFirstChoiceKeepsThePlayerUnsold) {
    member(3, 5)->value = 400;
    teams[7]->money = 300;
    teams[15]->money = 900;
    offers({{7, {"03,005"}}, {15, {"04,000", "03,005"}}});
    EXPECT_TRUE(settle().empty());
    EXPECT_EQ(teams[15]->money, 900);
}

TEST_F(Offers, ARefusedPlayerIsSettledAtTheDoublePrice) {
    member(3, 5)->value = 400;
    teams[7]->money = 900;
    teams[12]->money = 850;
    teams[14]->money = 700;
    offers({{7, {"03,005"}}, {12, {"03,005"}}, {14, {"03,005"}}});
    SetRandomScript({50, 1});
    engine->refuse(0);
    EXPECT_EQ(settle(), std::vector<std::string>{"03,005,000960,1,12"});
    EXPECT_EQ(teams[12]->money, -110);
    EXPECT_EQ(teams[7]->money, 900);
    EXPECT_EQ(teams[14]->money, 700);
}

// ---------------------------------------------------------------------------
// Trade file and moves view
// ---------------------------------------------------------------------------

TEST_F(Offers, MovesAreWrittenToTheTradeFileByteForByte) {
    member(3, 5)->value = 400;
    member(3, 5)->name = "田中　一郎";
    engine->freeplayer[2]->value = 120;
    const std::string freename = engine->freeplayer[2]->name;
    teams[12]->money = 500;
    teams[7]->money = 500;
    offers({{12, {"03,005"}}, {7, {"99,002"}}});
    settle();
    TStringGrid grid;
    engine->moveview(grid);

    const std::vector<std::string> lines{tradeheaderline, "クラブ3,田中　一郎,400,→1,クラブ12,3,12",
                                         "無所属," + freename + ",120,→1,クラブ7,99,7"};
    EXPECT_EQ(ReadWholeFile(tradefilename), ToCp932(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n"));
    ASSERT_EQ(grid.ColCount(), 7);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.RowCommaText(0), "Team,Name,Value,\" \",Team,,");
    EXPECT_EQ(grid.RowCommaText(1), lines[1]);
    EXPECT_EQ(grid.RowCommaText(2), lines[2]);
}

TEST_F(Offers, AWeekWithoutMovesShowsTheMessageAndClearsTheView) {
    std::vector<std::string> shown;
    engine->showmessage = [&](const std::string& s) { shown.push_back(s); };
    member(3, 5)->value = 400;
    teams[7]->money = 100;
    offers({{7, {"03,005"}}});
    view.Cells(2, 1) = "*800";  // a refusal mark of the offers view
    settle();
    engine->moveview(view);
    EXPECT_EQ(shown, std::vector<std::string>{"移籍はありませんでした"});
    EXPECT_EQ(view.RowCount(), 1);
    EXPECT_EQ(view.ColCount(), 7);
    EXPECT_EQ(tradelines(), std::vector<std::string>{tradeheaderline});
    engine->moveexec();
    EXPECT_EQ(teams[7]->money, 100);
    EXPECT_EQ(teams[3]->menber.size(), 11u);
}

TEST_F(Offers, ABrokenTradeFileStopsTheWeekBeforeMoneyMoves) {
    member(3, 5)->value = 400;
    teams[7]->money = 500;
    offers({{7, {"03,005"}}});
    ASSERT_TRUE(DeleteFile(tradefilename));
    EXPECT_THROW(engine->movemake(), EGameError);
    EXPECT_EQ(teams[7]->money, 500);
    EXPECT_EQ(entries(), std::vector<std::string>{"03,005,000400/1,07"});
    EXPECT_FALSE(engine->movelist);

    std::filesystem::create_directory(tradefilename);  // neither readable nor replaceable
    EXPECT_THROW(engine->movemake(), EGameError);
    EXPECT_EQ(teams[7]->money, 500);
}

// ---------------------------------------------------------------------------
// Moves
// ---------------------------------------------------------------------------

TEST_F(Offers, AMoveChangesClubCareerMotivationAndMoney) {
    Tplayer* p = member(3, 5);
    p->value = 400;
    p->setmotivation(-20);
    p->value = 400;
    const std::string career = p->career;
    leaguekanri->season = 4;
    teams[12]->money = 500;
    teams[3]->money = 50;
    offers({{12, {"03,005"}}});
    settle();
    engine->moveexec();
    EXPECT_FALSE(engine->movelist);
    EXPECT_EQ(p->career, career + "/4*12*400*");
    EXPECT_EQ(p->motivation, 100);
    EXPECT_EQ(p->team, 12);
    EXPECT_EQ(teams[12]->menber.back().get(), p);
    EXPECT_EQ(teams[12]->menber.size(), 12u);
    EXPECT_EQ(teams[3]->menber.size(), 11u);  // refilled from the youth
    for (const auto& q : teams[3]->menber) EXPECT_NE(q.get(), p);
    EXPECT_EQ(teams[12]->money, 100);
    EXPECT_EQ(teams[3]->money, 450);
}

TEST_F(Offers, AClubThatSellsAndBuysPutsTheNewcomerIntoTheGap) {
    member(3, 5)->value = 400;
    Tplayer* sold = member(3, 5);
    Tplayer* last = member(3, 10);
    Tplayer* bought = member(4, 2);
    bought->value = 100;
    teams[3]->money = 500;
    teams[12]->money = 500;
    offers({{12, {"03,005"}}, {3, {"04,002"}}});
    settle();
    engine->moveexec();
    ASSERT_EQ(teams[3]->menber.size(), 11u);
    EXPECT_EQ(member(3, 5), bought);  // the newcomer was the last member when 5 left
    EXPECT_EQ(member(3, 10), last);
    EXPECT_EQ(bought->team, 3);
    EXPECT_EQ(sold->team, 12);
    EXPECT_EQ(teams[3]->money, 500 - 100 + 400);
    EXPECT_EQ(teams[4]->money, 100 + 100);
}

TEST_F(Offers, FreeAgentsLeaveThePoolHighestIndexFirst) {
    std::vector<Tplayer*> before;
    for (const auto& p : engine->freeplayer) before.push_back(p.get());
    engine->freeplayer[3]->value = 10;
    engine->freeplayer[30]->value = 10;
    offers({{7, {"99,030"}}, {8, {"99,003"}}});
    settle();
    engine->moveexec();
    ASSERT_EQ(engine->freeplayer.size(), 30u);
    EXPECT_EQ(engine->freeplayer[3].get(), before[31]);
    std::set<Tplayer*> left;
    for (const auto& p : engine->freeplayer) left.insert(p.get());
    std::set<Tplayer*> expected(before.begin(), before.end());
    expected.erase(before[3]);
    expected.erase(before[30]);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(teams[7]->menber.back().get(), before[30]);
    EXPECT_EQ(teams[8]->menber.back().get(), before[3]);
    EXPECT_EQ(before[3]->team, 8);
    EXPECT_EQ(teams[7]->money, 90);
}

TEST_F(Offers, AClubBelowElevenPromotesItsBestYouthAndMakesNewOnes) {
    Tteam& t = *teams[9];
    t.menber.resize(7);
    t.makeyouth();
    t.makeyouth();
    Tplayer* first = t.youth[0].get();
    Tplayer* second = t.youth[1].get();
    auto sum = [](const Tplayer* p) {
        int s = 0;
        for (int a : p->ability) s += a;
        return s;
    };
    const bool secondbetter = sum(second) > sum(first);
    engine->freeplayer[0]->value = 10;  // one move, so the refill runs
    offers({{7, {"99,000"}}});
    settle();
    engine->moveexec();
    ASSERT_EQ(t.menber.size(), 11u);
    EXPECT_EQ(t.youth.size(), 1u);
    EXPECT_EQ(t.getmenber(7), secondbetter ? second : first);
    EXPECT_EQ(t.getmenber(8), secondbetter ? first : second);
    for (int k = 7; k < 11; ++k) EXPECT_EQ(t.getmenber(k)->team, 9);
}

TEST_F(Offers, ANewcomerHitByALaterSameTypeRuleIsValuedAtHisNewClub) {
    // Club 3 (division 2) sells a CB to club 12 (division 1), then buys a CB itself while
    // the one sold still counts among its four: he loses motivation as a club 12 player.
    Tplayer* sold = member(3, 1);
    sold->value = 400;
    addplain(3, 1, 30, 5000);
    addplain(3, 1, 30, 5000);
    member(4, 1)->value = 100;
    teams[12]->money = 500;
    teams[3]->money = 500;
    offers({{12, {"03,001"}}, {3, {"04,001"}}});
    ASSERT_EQ(settle(), (std::vector<std::string>{"03,001,000400,1,12", "04,001,000100,1,03"}));
    engine->moveexec();

    auto expected = makeplain(1, 30, 12);
    expected->setmotivation(100);
    expected->setmotivation(-10);
    auto asdivision2 = makeplain(1, 30, 3);
    asdivision2->setmotivation(100);
    asdivision2->setmotivation(-10);
    ASSERT_NE(expected->value, asdivision2->value);
    EXPECT_EQ(sold->team, 12);
    EXPECT_EQ(sold->motivation, 90);
    EXPECT_EQ(sold->value, expected->value);
}
