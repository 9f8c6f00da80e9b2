// The transfer window: its week machine over three weeks, the market's filters and sorts,
// the player's offers and their priorities, refusal marks, and a whole window played.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/Fnews.h"
#include "game/Ftitle.h"
#include "platform/core/CommaText.h"
#include "platform/core/TStringList.h"
#include "transfer/tests/tradestate.h"
#include "transfer/tests/tradewindowfixture.h"
#include "transfer/Utradeweek.h"

namespace {

const char* const header = "Team,Player,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi";

// Makes member `index` of club 0 a player every computer club wants: all abilities 99,
// asking 10, a forward (the shooting, speed, side and all-round searches walk him).
void makestar(int index) {
    Tplayer& p = *teams[0]->getmenber(index);
    p.ability.fill(99);
    p.atktype = 6;
    p.age = 20;
    p.peakage = 27;
    p.value = 10;
}

}  // namespace

TEST_F(TradeWindowTest, StepsAndCaptionsCycleOverThreeWeeks) {
    openwindow();
    for (int week = 1; week <= 3; ++week) {
        SCOPED_TRACE("week " + IntToStr(week));
        const std::string money = "所持金：" + IntToStr(teams[0]->money);
        EXPECT_EQ(w().tradestep(), 1);
        EXPECT_EQ(w().Caption(), "移籍期間　" + IntToStr(week) + "週");
        EXPECT_EQ(w().Pnext->Caption(), "オファー決定");
        EXPECT_EQ(w().lbmoney->Caption(), money);
        EXPECT_FALSE(w().Ptact->Visible());
        EXPECT_TRUE(w().grid1->Visible());
        EXPECT_EQ(w().grid1->Top(), 225);
        EXPECT_EQ(static_cast<TControl*>(w().grid1)->Height(), 192);
        EXPECT_EQ(w().grid1->RowCommaText(0).substr(0, 20), std::string(header).substr(0, 20));
        EXPECT_TRUE(w().grid2->Visible());  // the recommended view first
        EXPECT_FALSE(w().Ptrade1->Visible());
        EXPECT_EQ(w().lbrecom->Caption(), "おすすめ選手");
        EXPECT_TRUE(w().Pfilter->Visible());
        EXPECT_TRUE(w().sta[7]->Visible());
        // The squad view: the members, then the youth players.
        const TStringGrid& g4 = *w().grid4;
        const int members = teams[0]->lastmenber() + 1;
        ASSERT_EQ(g4.RowCount(), 1 + members + static_cast<int>(teams[0]->youth.size()));
        EXPECT_EQ(g4.Cells(0, 1), "トップ");
        EXPECT_EQ(g4.Cells(1, 1), teams[0]->getmenber(0)->name);
        EXPECT_EQ(g4.Cells(3, 1), "GK");
        EXPECT_EQ(g4.Cells(0, members + 1), "ユース");
        EXPECT_EQ(g4.Cells(12, members + 1), "000");
        if (week == 1) {
            shot(tradetop, "trade_step1_recommended.png");
            click(w().Ptrade2);
            EXPECT_TRUE(w().grid3->Visible());
            EXPECT_EQ(w().lbrecom->Caption(), "オファー表示");
            shot(tradetop, "trade_step1_offers.png");
            click(w().Ptrade3);
            EXPECT_TRUE(w().grid4->Visible());
            EXPECT_FALSE(w().grid3->Visible());
            EXPECT_TRUE(w().Ptrade2->Visible());
            shot(tradetop, "trade_step1_squad.png");
        }

        next();
        EXPECT_EQ(w().tradestep(), 2);
        EXPECT_EQ(w().Pnext->Caption(), "移籍可否");
        EXPECT_EQ(w().lbrecom->Caption(), "");
        EXPECT_FALSE(w().Pfilter->Visible());
        EXPECT_FALSE(w().grid2->Visible());
        EXPECT_TRUE(w().grid1->Visible());
        EXPECT_EQ(w().grid1->Top(), 100);
        EXPECT_EQ(static_cast<TControl*>(w().grid1)->Height(), 300);
        EXPECT_EQ(w().grid1->ColCount(), 9);
        EXPECT_EQ(w().grid1->Cells(0, 0), "所属チーム");
        EXPECT_FALSE(trade->tlist);
        if (week == 1) shot(tradetop, "trade_step2.png");

        next();
        EXPECT_EQ(w().tradestep(), 3);
        EXPECT_EQ(w().Pnext->Caption(), "選手移籍");
        if (week == 1) shot(tradetop, "trade_step3.png");
        for (Tplayerdata* s : sheets()) click(s->ptradey);  // every offer stands

        next();
        EXPECT_EQ(w().lbmoney->Caption(), money);  // the money of the week's start
        if (week < 3) {
            EXPECT_EQ(w().tradestep(), 0);
            EXPECT_EQ(w().Pnext->Caption(), "移籍開始");
            EXPECT_TRUE(w().Ptact->Visible());
            if (week == 1) shot(tradetop, "trade_step4_moves.png");
            next();
        } else {
            EXPECT_EQ(w().tradestep(), 4);
            EXPECT_EQ(w().Pnext->Caption(), "移籍終了");
            EXPECT_FALSE(w().Ptact->Visible());
            shot(tradetop, "trade_step4_end.png");
        }
    }
    EXPECT_EQ(trade->week, 4);
}

namespace {

// Positions in the order the AT sort gives them.
int posorder(const std::string& at) { return static_cast<int>(std::string("GCDOASF").find(at.substr(0, 1))); }

std::string rowkey(const TStringGrid& g, int row) {
    const int f = g.FixedCols();
    return g.Cells(f + 16, row) + "," + g.Cells(f + 17, row);
}

}  // namespace

TEST_F(TradeWindowTest, FiltersStartFromTheWholeListEveryTimeAndResetRestoresIt) {
    openwindow();
    TStringGrid& g = *w().grid1;
    const std::vector<std::string> all = column(g, 1);
    ASSERT_GT(all.size(), 20u);
    EXPECT_EQ(w().grid1->Width(), 443);

    // Goalkeepers with Speed of at least the second best keeper's, fastest first.
    std::vector<std::pair<int, std::string>> keepers;
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(3, r) == "GK") keepers.emplace_back(StrToInt(g.Cells(4, r)), g.Cells(1, r));
    ASSERT_GE(keepers.size(), 3u);
    std::stable_sort(keepers.begin(), keepers.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const int limit = keepers[1].first / 5 * 5;
    std::vector<std::string> expected;
    for (auto& [spe, name] : keepers)
        if (spe >= limit) expected.push_back(name);
    w().Combo1->SetItemIndex(1);
    w().sta[1]->SetValue(limit);
    click(w().Pfilter);
    EXPECT_EQ(column(g, 1), expected);
    for (const std::string& at : column(g, 3)) EXPECT_EQ(at, "GK");
    shot(tradetop, "trade_step1_filtered.png");
    click(w().Pfilter);  // again from the whole list: the same result
    EXPECT_EQ(column(g, 1), expected);
    EXPECT_EQ(w().grid1->Width(), 433);

    // Right-footed players of at most 24, in age order (the last filter's sort).
    w().Combo1->SetItemIndex(0);
    w().Combo2->SetItemIndex(1);
    w().sta[0]->SetValue(24);
    w().sta[1]->SetValue(0);
    click(w().Pfilter);
    ASSERT_GT(g.RowCount(), 1);
    int last = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
        EXPECT_EQ(g.Cells(11, r), "R");
        const int age = StrToInt(g.Cells(2, r));
        EXPECT_LE(age, 24);
        EXPECT_GE(age, last);
        last = age;
    }

    // Left-footed players: the header stays fixed at the top while the list scrolls.
    w().Combo2->SetItemIndex(2);
    w().sta[0]->SetValue(39);
    click(w().Pfilter);
    ASSERT_GT(g.RowCount(), 10);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.RowCommaText(0).substr(0, 20), std::string(header).substr(0, 20));
    EXPECT_GE(g.Row(), 1);
    for (int r = 1; r < g.RowCount(); ++r) EXPECT_EQ(g.Cells(11, r), "L");
    w().grid1->SetTopRow(g.RowCount() - 1);
    ASSERT_GT(w().grid1->TopRow(), 1);
    const TRect head = w().grid1->CellRect(1, 0);
    EXPECT_GT(head.Bottom, head.Top);  // still shown above the scrolled rows
    EXPECT_EQ(w().Combo2->ItemIndex(), 2);
    w().Combo2->SetItemIndex(0);

    click(w().Pformat);
    EXPECT_EQ(column(g, 1), all);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(w().Combo1->ItemIndex(), 0);
    EXPECT_EQ(w().Combo2->ItemIndex(), 0);
    EXPECT_EQ(w().sta[0]->Value(), 39);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(w().sta[n]->Value(), 0);
    click(w().Pfilter);  // the reset settings filter nothing and sort nothing
    EXPECT_EQ(column(g, 1), all);

    // An age limit below every player's age empties the list; the other filters then do nothing.
    for (int r = 1; r < g.RowCount(); ++r) ASSERT_GE(StrToInt(g.Cells(2, r)), 18);
    int eighteen = 0;
    for (int r = 1; r < g.RowCount(); ++r) eighteen += g.Cells(2, r) == "18";
    w().sta[0]->SetValue(18);
    w().sta[5]->SetValue(30);
    click(w().Pfilter);
    EXPECT_LE(g.RowCount() - 1, eighteen);
    if (eighteen == 0) {
        EXPECT_EQ(g.RowCount(), 1);
    }
    EXPECT_TRUE(boxes.Texts(bkError).empty());

    next();  // outside step 1 the filter buttons are hidden and do nothing
    const std::string offers = g.RowCommaText(0);
    w().PfilterClick(nullptr);
    w().PformatClick(nullptr);
    EXPECT_EQ(g.RowCommaText(0), offers);
    EXPECT_EQ(g.ColCount(), 9);
}

TEST_F(TradeWindowTest, HeaderClicksSortDescendingFirstAndOnlyBetweenOrAtTheStartOfWeeks) {
    openwindow();
    TStringGrid& g = *w().grid1;
    auto numbers = [&](int col) {
        std::vector<int> v;
        for (const std::string& s : column(g, col)) v.push_back(StrToInt(s));
        return v;
    };
    clickcell(w().grid1, 12, 0);  // Value
    std::vector<int> v = numbers(12);
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    EXPECT_GT(v.front(), v.back());
    clickcell(w().grid1, 12, 0);
    v = numbers(12);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    clickcell(w().grid1, 2, 0);  // Age, a new column: descending
    v = numbers(2);
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    clickcell(w().grid1, 3, 0);  // AT by position, FW first
    std::vector<int> at;
    for (const std::string& s : column(g, 3)) at.push_back(posorder(s));
    EXPECT_TRUE(std::is_sorted(at.rbegin(), at.rend()));
    clickcell(w().grid1, 3, 0);  // GK first
    at.clear();
    for (const std::string& s : column(g, 3)) at.push_back(posorder(s));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(g.Cells(3, 1), "GK");

    click(w().Ptrade3);  // the squad sorts as well
    clickcell(w().grid4, 2, 0);
    std::vector<int> ages;
    for (const std::string& s : column(*w().grid4, 2)) ages.push_back(StrToInt(s));
    EXPECT_TRUE(std::is_sorted(ages.rbegin(), ages.rend()));

    next();  // the offers view does not sort
    const std::vector<std::string> offers = column(g, 4);
    clickcell(w().grid1, 4, 0);
    EXPECT_EQ(column(g, 4), offers);
    next();
    for (Tplayerdata* s : sheets()) click(s->ptradey);
    clickcell(w().grid1, 4, 0);
    EXPECT_EQ(column(g, 4), offers);
    next();  // between weeks the moves list sorts
    ASSERT_EQ(w().tradestep(), 0);
    ASSERT_GT(g.RowCount(), 2);
    // One sort state serves both grids: column 2 was last sorted descending (the squad's
    // Age), so the price column of the moves now sorts ascending.
    clickcell(w().grid1, 2, 0);
    v = numbers(2);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    clickcell(w().grid1, 2, 0);
    v = numbers(2);
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
}

TEST_F(TradeWindowTest, DoubleClicksOpenOfferSheetsOnlyOnDataRowsAtStepOne) {
    openwindow();
    TStringGrid& g = *w().grid1;
    dblclickcell(w().grid1, 1, 2);
    ASSERT_EQ(sheets().size(), 1u);
    Tplayerdata* s = playerdata;
    EXPECT_EQ(s->sheetkey(), rowkey(g, 2));
    EXPECT_EQ(s->grid2->Cells(1, 1), g.Cells(1, 2));
    EXPECT_TRUE(s->Poffer->Visible());
    EXPECT_EQ(s->Poffer->Caption(), "オファーをする");
    EXPECT_TRUE(s->Pclose->Visible());
    shot(s, "sheet_offer.png");
    click(s->Pclose);

    dblclickcell(w().grid1, 12, 0);  // the header only sorts
    EXPECT_TRUE(sheets().empty());
    std::vector<int> values;
    for (const std::string& v : column(g, 12)) values.push_back(StrToInt(v));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()) || std::is_sorted(values.rbegin(), values.rend()));

    dblclickcell(w().grid2, 1, 1);  // a recommended player
    ASSERT_EQ(sheets().size(), 1u);
    EXPECT_EQ(playerdata->sheetkey(), rowkey(*w().grid2, 1));
    click(playerdata->Poffer);
    click(w().Ptrade2);
    ASSERT_EQ(w().grid3->RowCount(), 2);
    dblclickcell(w().grid3, 2, 1);  // the player's own offer: withdraw it
    ASSERT_EQ(sheets().size(), 1u);
    EXPECT_EQ(playerdata->Poffer->Caption(), "オファーをやめる");
    shot(playerdata, "sheet_offer_withdraw.png");
    click(playerdata->Pclose);

    next();
    dblclickcell(w().grid1, 1, 1);
    dblclickcell(w().grid1, 1, 2);
    EXPECT_TRUE(sheets().empty());
}

TEST_F(TradeWindowTest, ADoubleClickOnNextIsOneStep) {
    openwindow();
    // Every step of a week and the start of the next: the offers view and the moves view
    // stay on screen, and the market opens for offers. In the second week the second press
    // comes just beyond the double-click distance.
    const int moved = QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1;
    for (const bool quick : {false, true}) {
        for (const int step : {2, 3, 0, 1}) {
            for (Tplayerdata* s : sheets()) click(s->ptradey);
            const std::string caption = w().Pnext->Caption();
            if (quick) {
                ClickAt(w().Pnext, 10, 10);
                QuickPressAt(w().Pnext, 10 + moved, 10);
            } else {
                DoubleClickAt(w().Pnext, 10, 10);
            }
            PumpEvents();
            EXPECT_EQ(w().tradestep(), step) << caption << (quick ? ", moved" : "");
        }
    }
    EXPECT_EQ(trade->week, 3);
}

TEST_F(TradeWindowTest, OffersMadeOnSheetsTakeTheLowestPriorityAndSwapOnARightClick) {
    openwindow();
    TStringGrid& g = *w().grid1;
    TStringList& own = trade->offerlist[0];
    auto offer = [&](int row) {
        dblclickcell(w().grid1, 1, row);
        ASSERT_TRUE(playerdata);
        click(playerdata->Poffer);
    };
    std::vector<std::string> k;
    for (int r = 1; r <= 5; ++r) k.push_back(rowkey(g, r));
    offer(1);
    offer(2);
    offer(3);
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[0], k[1], k[2]}));
    // The sheet's closing filled the offers view at once.
    const TStringGrid& g3 = *w().grid3;
    ASSERT_EQ(g3.RowCount(), 4);
    EXPECT_EQ(column(g3, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(g3.Cells(2, 1), g.Cells(1, 1));
    EXPECT_EQ(Format("%.2d,%.3d", StrToInt(g3.Cells(17, 3)), StrToInt(g3.Cells(18, 3))), k[2]);

    offer(4);  // a fourth replaces the priority-3 offer
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[0], k[1], k[3]}));

    // Two sheets of one player: the second offer does not give him a second slot.
    dblclickcell(w().grid1, 1, 5);
    Tplayerdata* a = playerdata;
    dblclickcell(w().grid1, 1, 5);
    Tplayerdata* b = playerdata;
    ASSERT_NE(a, b);
    click(a->Poffer);
    click(b->Poffer);
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[0], k[1], k[4]}));

    // Withdrawing priority 1 moves the others up; a second withdrawal changes nothing.
    dblclickcell(w().grid1, 1, 1);
    a = playerdata;
    dblclickcell(w().grid1, 1, 1);
    b = playerdata;
    EXPECT_EQ(a->Poffer->Caption(), "オファーをやめる");
    click(a->Poffer);
    click(b->Poffer);
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[1], k[4]}));
    offer(3);
    ASSERT_EQ(own.Lines(), (std::vector<std::string>{k[1], k[4], k[2]}));

    // Select the third, right-click the first: they swap priorities.
    click(w().Ptrade2);
    clickcell(w().grid3, 2, 3);
    EXPECT_EQ(w().grid3->Row(), 3);
    clickcell(w().grid3, 2, 1, mbRight);
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[2], k[4], k[1]}));
    EXPECT_EQ(column(g3, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(g3.Cells(2, 1), g.Cells(1, 3));
    shot(tradetop, "trade_step1_offers_made.png");
    // A right click on the header or on the selected row changes nothing.
    clickcell(w().grid3, 2, 0, mbRight);
    clickcell(w().grid3, 2, 3, mbRight);
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{k[2], k[4], k[1]}));

    next();  // the player's offers go into the week's offer table with their priorities
    int mine = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(8, r) == "00") {
            ++mine;
            const std::string key = g.Cells(5, r) + "," + g.Cells(6, r);
            EXPECT_EQ(g.Cells(7, r), IntToStr(own.IndexOf(key) + 1));
        }
    EXPECT_EQ(mine, 3);
}

namespace {

// A member of club 0 whom the computer clubs want; his index as it is now.
struct Star {
    Tplayer* p = nullptr;
    int index() const {
        for (int i = 0; i <= teams[0]->lastmenber(); ++i)
            if (teams[0]->getmenber(i) == p) return i;
        return -1;
    }
};

}  // namespace

class AnswerSheets : public TradeWindowTest {
protected:
    // Opens the window with a star priced `value`, fixes his price for the week's market
    // and goes to step 3; the star's answer sheet.
    Tplayerdata* tostep3(int value) {
        openwindow();
        // The star is made once the window is open; the week's market is made again so
        // that it asks his price.
        makestar(5);
        star = Star{teams[0]->getmenber(5)};
        star.p->value = value;
        trade->tlistmake();
        EXPECT_EQ(StrToInt(trade->tlist->Cells(mcvalue, star.index() + 1)), star.p->value);
        next();
        next();
        EXPECT_EQ(w().tradestep(), 3);
        for (Tplayerdata* s : sheets())
            if (s->sheetkey() == offerkey(0, star.index())) return s;
        ADD_FAILURE() << "no sheet for the star";
        return nullptr;
    }
    std::string entry(int i) const { return trade->offerall->Strings(i); }
    int gridrow(const std::string& key) const {
        const TStringGrid& g = *tradetop->grid1;
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(5, r) + "," + g.Cells(6, r) == key) return r;
        return -1;
    }
    void tripleclickonstack(bool fast);
    Star star;
};

TEST_F(AnswerSheets, ARefusalDoublesThePriceAndIsMarkedOnceInRed) {
    Tplayerdata* s = tostep3(10);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Memo1->Visible());
    ASSERT_EQ(s->Memo1->Lines().Count(), 3);
    EXPECT_EQ(s->Memo1->Lines()[0], "この選手にオファーが来ました。");
    EXPECT_EQ(s->Memo1->Lines()[2], "現在の所持金は" + IntToStr(teams[0]->money) + "です");
    EXPECT_TRUE(s->ptradey->Visible());
    EXPECT_TRUE(s->ptraden->Visible());
    EXPECT_FALSE(s->Pclose->Visible());
    EXPECT_FALSE(s->Poffer->Visible());
    shot(s, "sheet_answer.png");

    const std::string key = offerkey(0, star.index());
    const int i = s->offerno;
    ASSERT_EQ(entry(i).substr(0, 13), key + ",000010");
    const std::vector<std::string> others = [&] {
        std::vector<std::string> v;
        for (int j = 0; j < trade->offerall->Count(); ++j)
            if (j != i) v.push_back(entry(j));
        return v;
    }();
    const std::string bids = entry(i).substr(13);
    QPointer<Tplayerdata> sheet = s;
    click(s->ptraden);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(entry(i).substr(0, 13), key + ",000020");
    EXPECT_EQ(entry(i).substr(13), bids);  // every bidder stays in
    // Accepting the other sheets changes nothing.
    for (Tplayerdata* o : sheets()) click(o->ptradey);
    std::vector<std::string> after;
    for (int j = 0; j < trade->offerall->Count(); ++j)
        if (j != i) after.push_back(entry(j));
    EXPECT_EQ(after, others);

    // The window marked the refusal as the sheet closed, and marks it only once.
    const int row = gridrow(key);
    ASSERT_GT(row, 0);
    EXPECT_EQ(w().grid1->Cells(2, row), "*20");
    w().FormActivate(nullptr);
    w().FormActivate(nullptr);
    EXPECT_EQ(w().grid1->Cells(2, row), "*20");
    const QImage img = shot(tradetop, "trade_step3_refused.png");
    const int menu = img.height() - 461;
    const TRect r = w().grid1->CellRect(2, row);
    int red = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const QRgb px = img.pixel(210 + x, menu + 100 + y);
            red += qRed(px) > 180 && qGreen(px) < 90 && qBlue(px) < 90;
        }
    EXPECT_GT(red, 5);

    // Sold at the doubled price (one bidder) or 20% above it (several).
    const int money = teams[0]->money;
    next();
    if (star.p->team != 0) {
        EXPECT_GE(teams[0]->money - money, 20);
    }
}

TEST_F(AnswerSheets, ATripleClickOnNextRefusesNothingOnASheetThatOpenedUnderIt) {
    // NEXT at step 2 opens the answer sheets; the rest of a triple click lands on a sheet's
    // 移籍拒否 under the pointer. Those presses were aimed at NEXT: nothing is answered.
    openwindow();
    makestar(5);
    star = Star{teams[0]->getmenber(5)};
    star.p->value = 10;
    trade->tlistmake();
    next();
    ASSERT_EQ(w().tradestep(), 2);
    ClickAt(w().Pnext, 10, 10);
    ASSERT_EQ(w().tradestep(), 3);
    Tplayerdata* s = nullptr;
    for (Tplayerdata* o : sheets())
        if (o->sheetkey() == offerkey(0, star.index())) s = o;
    ASSERT_TRUE(s);
    QPointer<Tplayerdata> sheet = s;
    const int i = s->offerno;
    const std::string before = entry(i);
    SecondPressAt(s->ptraden, 10, 10);
    ThirdPressAt(s->ptraden, 10, 10);
    PumpEvents();
    ASSERT_FALSE(sheet.isNull()) << "the sheet was answered unseen";
    EXPECT_EQ(entry(i), before);
    EXPECT_EQ(w().tradestep(), 3);
    // An aimed click answers it.
    click(s->ptraden);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(entry(i).substr(0, 13), offerkey(0, star.index()) + ",000020");
}

TEST_F(AnswerSheets, AQuickPressMovedOffNextRefusesNothingOnTheSheetsItOpened) {
    // NEXT at step 2 opens three sheets one over another; the next press, just beyond the
    // double-click distance, lands on the top sheet's 移籍拒否.
    openwindow();
    for (const int i : {5, 6, 7}) makestar(i);
    trade->tlistmake();
    next();
    ASSERT_EQ(w().tradestep(), 2);
    const QPoint onnext(20, 20);
    ClickAt(w().Pnext, onnext.x(), onnext.y());
    ASSERT_EQ(w().tradestep(), 3);
    const std::vector<Tplayerdata*> stack = sheets();
    ASSERT_GE(stack.size(), 3u);
    QWidget* refusal = stack.back()->ptraden->Widget();
    const QPoint moved(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1, 0);
    const QPoint at = refusal->mapFromGlobal(w().Pnext->Widget()->mapToGlobal(onnext) + moved);
    ASSERT_TRUE(refusal->rect().contains(at)) << "移籍拒否 lies beside the press on NEXT";
    std::vector<std::string> before;
    for (int j = 0; j < trade->offerall->Count(); ++j) before.push_back(entry(j));
    QuickPressAt(stack.back()->ptraden, at.x(), at.y());
    PumpEvents();
    EXPECT_EQ(sheets(), stack);
    for (int j = 0; j < trade->offerall->Count(); ++j) EXPECT_EQ(entry(j), before[j]) << "offer " << j;
}

TEST_F(AnswerSheets, ADoubleClickOnAnAnswerAnswersOnceAndReachesNothingElse) {
    Tplayerdata* s = tostep3(10);
    ASSERT_TRUE(s);
    const std::string key = offerkey(0, star.index());
    const int i = s->offerno;
    const std::vector<Tplayerdata*> others = [&] {
        std::vector<Tplayerdata*> v;
        for (Tplayerdata* o : sheets())
            if (o != s) v.push_back(o);
        return v;
    }();
    QPointer<Tplayerdata> sheet = s;
    // Fast: the second press still finds the released sheet.
    DoubleClickAt(s->ptraden, 10, 10);
    PumpEvents();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(entry(i).substr(0, 13), key + ",000020");
    // Slower: the sheet is gone and the second press falls on what lay beneath it, the
    // window's NEXT or the next sheet's refusal.
    SecondPressAt(w().Pnext, 10, 10);
    PumpEvents();
    EXPECT_EQ(w().tradestep(), 3);
    for (Tplayerdata* o : others) {
        QPointer<Tplayerdata> other = o;
        const std::string before = entry(o->offerno);
        SecondPressAt(o->ptraden, 10, 10);
        PumpEvents();
        EXPECT_FALSE(other.isNull());
        EXPECT_EQ(entry(o->offerno), before);
    }
}

// The sheets stand one over another at one place. The first press of a triple click
// refuses the top offer; the rest of it finds the released sheet (fast) or falls on the
// refusal of the sheet beneath, which the player has not read: that offer stays as it was.
void AnswerSheets::tripleclickonstack(bool fast) {
    openwindow();
    for (const int i : {5, 6, 7}) makestar(i);
    trade->tlistmake();
    next();
    next();
    ASSERT_EQ(w().tradestep(), 3);
    std::vector<Tplayerdata*> stack;  // oldest first: the last is on top
    for (Tplayerdata* o : sheets())
        if (o->ptraden->Visible()) stack.push_back(o);
    ASSERT_GE(stack.size(), 3u);
    Tplayerdata* top = stack.back();
    Tplayerdata* beneath = stack[stack.size() - 2];
    ASSERT_EQ(top->ptraden->Widget()->mapToGlobal(QPoint(10, 10)), beneath->ptraden->Widget()->mapToGlobal(QPoint(10, 10)));
    std::vector<std::string> before;
    for (int j = 0; j < trade->offerall->Count(); ++j) before.push_back(entry(j));
    const int refused = top->offerno;
    QPointer<Tplayerdata> under = beneath;
    ClickAt(top->ptraden, 10, 10);
    if (!fast) PumpEvents();
    TControl* at = fast ? top->ptraden : beneath->ptraden;
    SecondPressAt(at, 10, 10);
    ThirdPressAt(at, 10, 10);
    PumpEvents();
    ASSERT_FALSE(under.isNull()) << "the sheet beneath was answered unseen";
    EXPECT_FALSE(beneath->Released());
    const auto price = [](const std::string& e) { return StrToInt(e.substr(7, 6)); };
    for (int j = 0; j < trade->offerall->Count(); ++j) {
        if (j == refused)
            EXPECT_EQ(price(entry(j)), 2 * price(before[j])) << "the top offer's price doubles, once";
        else
            EXPECT_EQ(entry(j), before[j]) << "offer " << j;
    }
    // Read, then answered.
    click(beneath->ptraden);
    EXPECT_TRUE(under.isNull());
}

TEST_F(AnswerSheets, ATripleClickOnTheTopOfStackedSheetsRefusesOneOfferOnly) { tripleclickonstack(true); }

TEST_F(AnswerSheets, ATripleClickOnTheTopSheetRefusesNothingOnTheSheetItUncovers) { tripleclickonstack(false); }

TEST_F(AnswerSheets, AnOfferForAPlayerAskingNothingCanOnlyBeAccepted) {
    Tplayerdata* s = tostep3(0);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->ptradey->Visible());
    EXPECT_FALSE(s->ptraden->Visible());
    EXPECT_FALSE(s->Pclose->Visible());
    shot(s, "sheet_answer_free.png");
    const int i = s->offerno;
    QPointer<Tplayerdata> sheet = s;
    click(s->ptradey);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(entry(i).substr(0, 13), offerkey(0, star.index()) + ",000000");
}

TEST_F(AnswerSheets, LateSheetsChangeNothing) {
    Tplayerdata* late = tostep3(10);
    ASSERT_TRUE(late);
    for (Tplayerdata* o : sheets())
        if (o != late) click(o->ptradey);
    next();  // the week's moves are made with the sheet still open
    ASSERT_EQ(w().tradestep(), 0);
    const fingerprint::Tprint moved = gamenow();
    click(late->ptraden);
    EXPECT_EQ(boxes.Texts(bkMessage).back(), notnow);
    EXPECT_EQ(fingerprint::difference(moved, gamenow()), "");
    EXPECT_FALSE(late->Released());

    // Week 2: an offer sheet opened at step 1 is refused at step 2.
    next();
    dblclickcell(w().grid1, 1, 1);
    Tplayerdata* offer = playerdata;
    next();
    const fingerprint::Tprint offers = gamenow();
    boxes.Clear();
    click(offer->Poffer);
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{notnow});
    EXPECT_EQ(fingerprint::difference(offers, gamenow()), "");

    // At week 2's answering step the week-1 sheet still refuses nothing.
    next();
    ASSERT_EQ(w().tradestep(), 3);
    for (Tplayerdata* o : sheets())
        if (o != late && o != offer) click(o->ptradey);
    const fingerprint::Tprint answering = gamenow();
    boxes.Clear();
    click(late->ptraden);
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{notnow});
    EXPECT_EQ(fingerprint::difference(answering, gamenow()), "");

    // After the window nothing is left to refuse.
    for (int k = 0; k < 12 && trade; ++k) {
        for (Tplayerdata* o : sheets())
            if (o != late && o != offer) click(o->ptradey);
        next();
    }
    ASSERT_FALSE(trade);
    boxes.Clear();
    click(late->ptraden);
    click(offer->Poffer);
    EXPECT_EQ(boxes.Texts(bkMessage), (std::vector<std::string>{notnow, notnow}));
}

TEST_F(TradeWindowTest, HandlersThatNeedTheMarketDoNothingOnceItIsGone) {
    openwindow();
    click(w().Ptrade2);
    const std::string header1 = w().grid1->RowCommaText(0);
    const int rows = w().grid1->RowCount();
    trade.reset();
    next();
    click(w().Pfilter);
    click(w().Pformat);
    clickcell(w().grid3, 2, 1, mbRight);
    dblclickcell(w().grid1, 1, 1);
    w().FormActivate(nullptr);
    w().sheetclosed();
    EXPECT_EQ(w().tradestep(), 1);
    EXPECT_EQ(w().grid1->RowCount(), rows);
    EXPECT_EQ(w().grid1->RowCommaText(0), header1);
    EXPECT_TRUE(sheets().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TradeWindowTest, TheTitleMenuFreesTheStateAndClosesEverySheet) {
    openwindow();
    dblclickcell(w().grid1, 1, 1);
    ASSERT_EQ(sheets().size(), 1u);
    // While the title's fresh game cannot be made, the window, its sheet and the market stay.
    const fingerprint::Tprint before = fingerprint::take();
    const std::string names = ReadWholeFile("data/name/name2.txt");
    std::filesystem::remove("data/name/name2.txt");
    w().tomenu->Click();
    PumpEvents();
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_NE(boxes.Texts(bkError)[0].find("data/name/name2.txt"), std::string::npos) << boxes.Texts(bkError)[0];
    EXPECT_TRUE(title.isNull());
    ASSERT_FALSE(tradetop.isNull());
    EXPECT_EQ(sheets().size(), 1u);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
    AtomicWriteFile("data/name/name2.txt", names);
    boxes.Clear();

    w().tomenu->Click();
    PumpEvents();
    EXPECT_TRUE(sheets().empty());
    EXPECT_FALSE(trade);
    // The title window that opens makes a fresh game, before any season.
    EXPECT_FALSE(title.isNull());
    EXPECT_TRUE(tradetop.isNull());
    ASSERT_TRUE(leaguekanri);
    EXPECT_EQ(leaguekanri->season, 1);
    EXPECT_FALSE(leagues[0]);
    for (const auto& t : teams) EXPECT_TRUE(t);
}

TEST_F(TradeWindowTest, AWholeWindowWithThePlayersOffersEndsInTheNews) {
    openwindow();
    int offered = 0, refused = 0, answered = 0;
    std::set<std::string> mine;
    for (int week = 1; week <= 3; ++week) {
        SCOPED_TRACE("week " + IntToStr(week));
        ASSERT_EQ(w().tradestep(), 1);
        // Offers on the two best recommended players, taken from the recommendations view.
        for (int r = 1; r <= 2 && r < w().grid2->RowCount(); ++r) {
            dblclickcell(w().grid2, 1, r);
            ASSERT_TRUE(playerdata);
            mine.insert(playerdata->grid2->Cells(1, 1));
            click(playerdata->Poffer);
            ++offered;
        }
        EXPECT_EQ(trade->offerlist[0].Count(), std::min(2, w().grid2->RowCount() - 1));
        next();
        next();
        bool first = true;
        // The toolkit lists its windows in no fixed order: answer in the order of the offers.
        std::vector<Tplayerdata*> answers = sheets();
        std::sort(answers.begin(), answers.end(), [](const Tplayerdata* a, const Tplayerdata* b) {
            return std::make_pair(a->offerno, a->sheetkey()) < std::make_pair(b->offerno, b->sheetkey());
        });
        for (Tplayerdata* s : answers) {
            ++answered;
            if (first && s->ptraden->Visible()) {
                click(s->ptraden);
                ++refused;
                first = false;
            } else {
                click(s->ptradey);
            }
        }
        EXPECT_TRUE(sheets().empty());
        next();
        if (week < 3) next();
    }
    EXPECT_EQ(w().Pnext->Caption(), "移籍終了");
    TStringList tradefile;
    tradefile.LoadFromFile(tradefilename);
    const std::vector<std::string> file = tradefile.Lines();
    next();  // the end of the window: the market goes, the news after transfers comes
    EXPECT_FALSE(trade);
    EXPECT_GT(offered, 0);
    PumpEvents();
    EXPECT_TRUE(tradetop.isNull());
    ASSERT_FALSE(news.isNull());
    EXPECT_EQ(news->newspage(), 13);

    // The trade file, as the news reads it, holds the player's purchases.
    int bought = 0;
    for (const std::string& line : file) {
        const std::vector<std::string> items = SplitCommaText(line);
        if (items.size() == 7 && items[6] == "0" && mine.count(items[1])) ++bought;
    }
    EXPECT_GT(bought, 0);
    RecordProperty("bought", bought);
    RecordProperty("answered", answered);
    RecordProperty("refused", refused);
}

TEST_F(TradeWindowTest, AWindowMadeBetweenWeeksWaitsInItsDesignStateForNext) {
    openwindow();
    next();
    next();
    for (Tplayerdata* s : sheets()) click(s->ptradey);
    next();
    ASSERT_EQ(w().tradestep(), 0);
    // As the tactics window brings the player back: a fresh window on the same market.
    w().Free();
    tradetop = new Ttradetop();
    tradetop->Show();
    PumpEvents();
    EXPECT_EQ(w().tradestep(), 0);
    EXPECT_EQ(w().Caption(), "移籍");
    EXPECT_EQ(w().Pnext->Caption(), "移籍開始");
    EXPECT_EQ(w().lbmoney->Caption(), "");
    for (TControl* g : std::vector<TControl*>{w().grid1, w().grid2, w().grid3, w().grid4}) EXPECT_FALSE(g->Visible());
    EXPECT_TRUE(w().Ptact->Visible());
    EXPECT_TRUE(w().Pfilter->Visible());
    EXPECT_TRUE(w().Ptrade1->Visible());
    shot(tradetop, "trade_between_weeks.png");
    click(w().Pfilter);
    click(w().Pformat);
    EXPECT_FALSE(w().grid1->Visible());
    EXPECT_TRUE(boxes.Shown().empty());
    next();
    EXPECT_EQ(w().tradestep(), 1);
    EXPECT_EQ(w().Caption(), "移籍期間　2週");
    EXPECT_TRUE(w().grid1->Visible());
    EXPECT_GT(w().grid1->RowCount(), 1);
}

// ---- failed steps ---------------------------------------------------------------------------

TEST_F(TradeWindowTest, AWindowWithoutItsPictureOpensOnItsPlainColourAndRenewsTheSquadsOnce) {
    openwindow();
    const fingerprint::Tprint once = gamenow({w().grid2});
    Application->FreeForms();
    PumpEvents();
    freegamestate();
    DeleteFile(tradefilename);

    startgame();
    namespace fs = std::filesystem;
    fs::rename("data/skin/trade.jpg", "trade.jpg");
    openwindow();
    fs::rename("trade.jpg", "data/skin/trade.jpg");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(tradetop);
    const auto shown = boxes.Texts(bkError);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("data/skin/trade.jpg"), std::string::npos) << shown[0];
    // Every squad renewed once, every trade-file line written once.
    EXPECT_EQ(fingerprint::difference(once, gamenow({w().grid2})), "");
}

TEST_F(TradeWindowTest, NextAfterAMissingTradeFileStaysThereAndThenMakesTheMovesOnce) {
    // Offers for the player's members open answer sheets in week 1; the abilities stay
    // where a game keeps them, as the step's snapshot reads them back.
    auto star = [] {
        makestar(5);
        teams[0]->getmenber(5)->ability.fill(89);
    };
    star();
    auto tomoves = [&] {
        openwindow();
        next();
        next();
        for (Tplayerdata* s : sheets()) click(s->ptradey);
        EXPECT_EQ(w().tradestep(), tsjudged);
    };
    tomoves();
    next();
    const fingerprint::Tprint once = gamenow({w().grid1});
    const std::string caption = w().Pnext->Caption();
    Application->FreeForms();
    PumpEvents();
    freegamestate();
    DeleteFile(tradefilename);

    startgame();
    star();
    tomoves();
    namespace fs = std::filesystem;
    fs::rename(tradefilename, "trade.txt");
    const fingerprint::Tprint before = gamenow();
    boxes.Clear();
    next();
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_NE(boxes.Texts(bkError)[0].find("trade.txt"), std::string::npos) << boxes.Texts(bkError)[0];
    EXPECT_EQ(w().tradestep(), tsjudged);
    EXPECT_TRUE(w().Pnext->Visible());
    EXPECT_EQ(w().Pnext->Caption(), "選手移籍");
    EXPECT_FALSE(shot(&w(), "trade_moves_failed.png").isNull());
    EXPECT_EQ(fingerprint::difference(before, gamenow()), "");
    fs::rename("trade.txt", tradefilename);
    next();
    EXPECT_EQ(w().tradestep(), tsweekready);
    EXPECT_EQ(w().Pnext->Caption(), caption);
    EXPECT_EQ(fingerprint::difference(once, gamenow({w().grid1})), "");
}
