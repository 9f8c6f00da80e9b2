// A whole seeded transfer window: three weeks of the nineteen computer clubs' offers
// (none from the player), with the bookkeeping checked after every week.
#include <map>
#include <set>

#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"
#include "transfer/tests/tradefixture.h"

// Builds every club before each test: `teachcalc`, two `makeyouth` calls, then `automenber`, in
// that order. Clubs 0 to 9 get 1 as the second constructor argument and the others get 2; club c
// is named "クラブ" followed by its number.
class Window : public Tgamefolder {
protected:
    void SetUp() override {
        Tgamefolder::SetUp();
        writelines(folder_ / "data/trade.txt", {tradeheaderline});
        for (int c = 0; c < teamcount; ++c) {
            teams[c] = std::make_unique<Tteam>(20 + c, c < 10 ? 1 : 2, c);
            teams[c]->name = "クラブ" + IntToStr(c);
            teams[c]->teachcalc();
            teams[c]->makeyouth();
            teams[c]->makeyouth();
            teams[c]->automenber();
        }
    }

    // Every player of the game sits in one list only, with that list's club number.
    void checklists(const Ttrade& trade) {
        // A player already in `seen` fails the insert, so one player held by two lists, or twice
        // by one list, is reported.
        std::set<const Tplayer*> seen;
        auto see = [&](const Tplayer* p, int club) {
            EXPECT_TRUE(seen.insert(p).second) << p->name << " is listed twice";
            EXPECT_EQ(p->team, club) << p->name;
        };
        for (int c = 0; c < teamcount; ++c) {
            // Even after three weeks of selling, every club must keep at least eleven members.
            EXPECT_GE(teams[c]->menber.size(), 11u) << "club " << c;
            for (const auto& p : teams[c]->menber) see(p.get(), c);
            for (const auto& p : teams[c]->youth) see(p.get(), c);
            for (const auto& p : teams[c]->injured) see(p.get(), c);
        }
        // Pool players must carry club number 99, the number move lines also use for a free
        // seller.
        for (const auto& p : trade.freeplayer) see(p.get(), 99);
    }
};

TEST_F(Window, ThreeWeeksOfComputerClubsKeepTheBooksStraight) {
    ::trade = owntrade(new Ttrade);  // held as the game holds it; the fixture frees it
    Ttrade& trade = *::trade;
    int sheets = 0;
    trade.answersheet = [&](int, int) { ++sheets; };  // the player accepts every offer
    int totalmoves = 0;
    std::vector<std::string> file{tradeheaderline};

    for (int week = 1; week <= 3; ++week) {
        SCOPED_TRACE("week " + IntToStr(week));
        // `trade.week` is advanced only by this test at the end of each pass, so week n must still
        // read n here.
        ASSERT_EQ(trade.week, week);
        trade.tlistmake();
        TStringGrid grid2(18, 1);
        trade.recommend(grid2);
        for (int c = 1; c < teamcount; ++c) {
            trade.nowteam = c;
            trade.offermake();
            EXPECT_LE(trade.offerlist[c].Count(), 3);
        }
        EXPECT_EQ(trade.offerlist[0].Count(), 0);
        TStringGrid grid1;
        trade.offerlistmake(grid1);
        trade.offerjudge();

        // Taken before `movemake`, because `movemake` charges the buyers and `moveexec` later
        // credits the sellers.
        std::array<int, teamcount> money{};
        for (int c = 0; c < teamcount; ++c) money[c] = teams[c]->money;
        trade.movemake();
        const std::vector<std::string> moves = trade.movelist->Lines();
        totalmoves += static_cast<int>(moves.size());

        // The buyers paid exactly the prices; every move line as the file will hold it.
        std::map<const Tplayer*, int> buyers;
        std::array<int, teamcount> paid{}, earned{};
        for (const std::string& m : moves) {
            // A move line holds the seller key in characters 0 to 5, the price in 7 to 12, one
            // direction character at 14 and the buyer in 16 and 17.
            ASSERT_EQ(m.size(), 18u) << m;
            const Tofferkey seller = parseofferkey(m.substr(0, 6));
            const int price = StrToInt(m.substr(7, 6)), buyer = StrToInt(m.substr(16, 2));
            EXPECT_NE(seller.club, buyer);
            paid[buyer] += price;
            // A free-pool seller (99) is paid by nobody's account, so only club sellers earn.
            if (seller.club != 99) earned[seller.club] += price;
            const Tplayer* p = trade.keyplayer(seller);
            // The map keys on the player, so a second move of the same player fails the emplace.
            EXPECT_TRUE(buyers.emplace(p, buyer).second) << "sold twice: " << m;
            file.push_back(
                JoinCommaText({seller.club == 99 ? "無所属" : teams[seller.club]->name, p->name, IntToStr(price),
                               "→" + m.substr(14, 1), teams[buyer]->name, IntToStr(seller.club), IntToStr(buyer)}));
        }
        // Here only the buyers have paid; the sellers' earnings must not show yet.
        for (int c = 0; c < teamcount; ++c) EXPECT_EQ(teams[c]->money, money[c] - paid[c]) << "club " << c;

        trade.moveview(grid1);
        // `file` keeps the header and every earlier week's lines, so the trade file must grow by
        // exactly this week's moves.
        EXPECT_EQ(tradelines(), file);
        trade.moveexec();
        // After `moveexec` each seller is credited with the same prices the buyers paid.
        for (int c = 0; c < teamcount; ++c) EXPECT_EQ(teams[c]->money, money[c] - paid[c] + earned[c]) << "club " << c;
        for (const auto& [p, buyer] : buyers) {
            EXPECT_EQ(p->team, buyer);
            EXPECT_EQ(p->motivation, 100);
        }
        checklists(trade);
        // `moveexec` must leave every club's offer list empty for the next week.
        for (const auto& l : trade.offerlist) EXPECT_EQ(l.Count(), 0);
        trade.week += 1;
    }
    EXPECT_GT(totalmoves, 0);
    RecordProperty("moves", totalmoves);
    RecordProperty("sheets", sheets);
}
