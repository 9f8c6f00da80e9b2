// The transfer window: its week machine over three weeks, the market's filters and sorts,
// the player's offers and their priorities, refusal marks, and a whole window played.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "transfer/tests/tradewindowfixture.h"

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
        EXPECT_TRUE(w().grid2->Visible());   // the recommended view first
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
        for (Tplayerdata* s : sheets()) click(s->ptradey);   // every offer stands

        next();
        EXPECT_EQ(w().lbmoney->Caption(), money);   // the money of the week's start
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
