// The player data sheet in view mode: details, figure and bars as drawn, the career,
// renaming between seasons, and the sheets closing with the game state.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Error.h"

#include "transfer/tests/tradewindowfixture.h"

namespace {

// Sets the global `playerdata` so that the tests can watch it become null when the sheet closes.
// `pload` fills the sheet before `PumpEvents` lets it show.
Tplayerdata* opensheet(int club, int index) {
    playerdata = new Tplayerdata();
    playerdata->pload(club, index);
    PumpEvents();
    return playerdata;
}

// Splits c as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, then allows each channel
// to differ by up to 7; a difference of 8 fails.
bool near(QRgb px, TColor c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return std::abs(qRed(px) - r) < 8 && std::abs(qGreen(px) - g) < 8 && std::abs(qBlue(px) - b) < 8;
}

}  // namespace

using PlayerSheet = TradeWindowTest;

// Members 0 to 10 show their line-up place as a two-digit number one above the index, 11 and 12
// show the bench, and 13 shows off the bench. `atktype` picks the type name, for example 3 gives
// "OVER".
TEST_F(PlayerSheet, ShowsTheLineUpPlaceAndThePositionTypeInFull) {
    struct Case {
        int index, atktype;
        const char* place;
        const char* type;
    };
    for (const Case& k : {Case{0, 0, "01", "GK"}, Case{10, 3, "11", "OVER"}, Case{11, 5, "ベンチ", "SHADOW"},
                          Case{12, 1, "ベンチ", "CB"}, Case{13, 6, "ベンチ外", "FW"}}) {
        SCOPED_TRACE(k.index);
        Tplayer& p = *teams[0]->getmenber(k.index);
        p.atktype = k.atktype;
        Tplayerdata* s = opensheet(0, k.index);
        const TStringGrid& g2 = *s->grid2;
        EXPECT_EQ(g2.Cells(1, 0), teams[0]->name);
        EXPECT_EQ(g2.Cells(1, 1), p.name);
        EXPECT_EQ(g2.Cells(1, 2), IntToStr(p.age));
        EXPECT_EQ(g2.Cells(1, 3), IntToStr(p.value));
        EXPECT_EQ(g2.Cells(1, 4), k.type);
        EXPECT_EQ(g2.Cells(1, 5), k.place);
        // For example, index 10 gives "00,010": the club as two digits and the index as three.
        EXPECT_EQ(s->sheetkey(), Format("00,%.3d", k.index));
        // In view mode only the close button shows; the offer, answer buttons and memo stay
        // hidden.
        EXPECT_TRUE(s->Pclose->Visible());
        EXPECT_FALSE(s->Poffer->Visible());
        EXPECT_FALSE(s->ptraden->Visible());
        EXPECT_FALSE(s->ptradey->Visible());
        EXPECT_FALSE(s->Memo1->Visible());
        click(s->Pclose);
        // Closing the sheet releases it, which empties the guarded global.
        EXPECT_TRUE(playerdata.isNull());
    }
}

TEST_F(PlayerSheet, DrawsTheFigureAndTheAbilityBars) {
    Tplayer& p = *teams[0]->getmenber(4);
    // A `leg` of -1 marks the right foot red and paints the left foot grey.
    p.leg = -1;
    p.ability[0] = 50;
    p.oldability[0] = 45;
    p.motivation = 100;
    p.form = 5;  // condition above 0: a magenta head
    Tplayerdata* s = opensheet(0, 4);
    EXPECT_EQ(s->headcolor, RGBColor(255, 0, 255));
    EXPECT_EQ(s->rfootcolor, clRed);
    EXPECT_EQ(s->lfootcolor, RGBColor(128, 128, 128));
    const QImage img = shot(s, "sheet_view.png");
    // The pixel positions below assume this fixed form width.
    ASSERT_EQ(img.width(), 680);
    EXPECT_TRUE(near(img.pixel(100, 80), RGBColor(255, 0, 255)));     // head
    EXPECT_TRUE(near(img.pixel(55, 260), clRed));                     // right foot
    EXPECT_TRUE(near(img.pixel(155, 260), RGBColor(128, 128, 128)));  // left foot
    EXPECT_TRUE(near(img.pixel(49, 200), clWhite));                   // the body's frame round the emblem

    // Row 0: red over 51 two-pixel columns (2..52), blue below over 46 (2..47).
    auto at = [&](int col, bool lower) {
        const TRect r = s->grid->CellRect(col, 0);
        // The grid is drawn 24 pixels right of and 297 pixels below the form's origin. The upper
        // band is sampled 3 pixels below the cell top and the lower band 2 pixels above its
        // bottom, each at the cell's centre column.
        return img.pixel(24 + r.Left + (r.Right - r.Left) / 2, 297 + (lower ? r.Bottom - 2 : r.Top + 3));
    };
    EXPECT_TRUE(near(at(52, false), clRed));
    EXPECT_FALSE(near(at(53, false), clRed));
    EXPECT_TRUE(near(at(47, true), clBlue));
    EXPECT_TRUE(near(at(48, true), clRed));
    EXPECT_TRUE(near(at(2, false), clRed));
    EXPECT_FALSE(near(at(1, false), clRed));  // the number column
    // The first three cells hold the ability name, the current value (50) and the old value (45).
    EXPECT_EQ(s->grid->Cells(0, 0), "Speed");
    EXPECT_EQ(s->grid->Cells(1, 0), "50");
    EXPECT_EQ(s->grid->Cells(2, 0), "45");
}

TEST_F(PlayerSheet, HeadShowsTheConditionAndTheFeetTheFoot) {
    struct Case {
        int motivation, form, leg;
        TColor head;
        bool rightred;
    };
    // Motivation 50 with form 0 gives a near-white head, motivation 0 gives teal, and motivation
    // 90 with form 3 gives magenta. `leg` 1 colours the left foot red and -1 the right foot.
    for (const Case& k : {Case{50, 0, 1, RGBColor(255, 251, 240), false}, Case{0, 0, -1, RGBColor(0, 128, 128), true},
                          Case{90, 3, 1, RGBColor(255, 0, 255), false}}) {
        Tplayer& p = *teams[0]->getmenber(6);
        p.motivation = k.motivation;
        p.form = k.form;
        p.leg = k.leg;
        Tplayerdata* s = opensheet(0, 6);
        EXPECT_EQ(s->headcolor, k.head) << k.motivation;
        EXPECT_EQ(s->rfootcolor == clRed, k.rightred);
        // Exactly one foot is red in each case.
        EXPECT_EQ(s->lfootcolor == clRed, !k.rightred);
        click(s->Pclose);
    }
}

TEST_F(PlayerSheet, AFreeAgentShowsNoClubAndAnEmptyPlace) {
    // Club 99 is read from the market's free pool, so a market must exist before the sheet loads.
    trade = owntrade(new Ttrade());
    Tplayerdata* s = opensheet(99, 3);
    EXPECT_EQ(s->grid2->Cells(1, 0), "無所属");
    EXPECT_EQ(s->grid2->Cells(1, 1), trade->freeget(3)->name);
    EXPECT_EQ(s->grid2->Cells(1, 5), "");
    EXPECT_EQ(s->sheetkey(), "99,003");
    const QImage img = shot(s, "sheet_freeagent.png");
    int dark = 0;  // the character "無" on the white picture
    for (int y = 150; y < 250; ++y)
        for (int x = 50; x < 150; ++x) dark += qGray(img.pixel(x, y)) < 80;
    EXPECT_GT(dark, 200);
}

TEST_F(PlayerSheet, CareerListsTheLatestSeasonFirstWithThePresentClubNames) {
    Tplayer& p = *teams[0]->getmenber(5);
    // Seasons are separated by '/' and fields by '*': year, club, then the Trade, Game, Gol and
    // Asi columns. "4*99*" and "5*x*" keep 99 and x as written, while "3*7*…" shows the present
    // name of club 7.
    p.career = "/1*3*ﾕｰｽ/2*3**20*4*1/3*7*400*18*2*5/4*99*/5*x*12*";
    teams[7]->name = "新しい名前";
    Tplayerdata* s = opensheet(0, 5);
    const TStringGrid& g3 = *s->grid3;
    EXPECT_TRUE(s->grid3->Visible());
    // A header row plus the five seasons, drawn with the latest season first, so year 1 falls in
    // row 5.
    ASSERT_EQ(g3.RowCount(), 6);
    EXPECT_EQ(g3.RowCommaText(0), "Year,Team,Trade,Game,Gol,Asi");
    EXPECT_EQ(column(g3, 0), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(column(g3, 1), (std::vector<std::string>{"x", "99", "新しい名前", teams[3]->name, teams[3]->name}));
    EXPECT_EQ(g3.Cells(2, 3), "400");
    EXPECT_EQ(g3.Cells(3, 3), "18");
    EXPECT_EQ(g3.Cells(5, 3), "5");
    EXPECT_EQ(g3.Cells(2, 5), "ﾕｰｽ");
    EXPECT_EQ(g3.Cells(2, 1), "12");
    shot(s, "sheet_career.png");
    click(s->Pclose);

    teams[0]->getmenber(6)->career.clear();
    // An empty career hides the career grid altogether.
    EXPECT_FALSE(opensheet(0, 6)->grid3->Visible());
}

TEST_F(PlayerSheet, RenamingTakesOnlyNamesOfTheSharedCheckUnderTwelveCharacters) {
    struct Case {
        std::optional<std::string> typed;
        const char* message;  // nullptr: accepted
    };
    Tplayer& p = *teams[0]->getmenber(2);
    // A full-width space is accepted but a half-width space, an empty name, a comma or a quote is
    // refused. Eleven characters pass and twelve are too long, while a cancelled box (nullopt)
    // keeps the name and shows no message.
    for (const Case& k : {Case{"佐藤　太郎", nullptr}, Case{"佐藤 太郎", "使用できない文字を含んでいます"},
                          Case{"", "使用できない文字を含んでいます"}, Case{"a,b", "使用できない文字を含んでいます"},
                          Case{"\"ab\"", "使用できない文字を含んでいます"}, Case{"あいうえおかきくけこさ", nullptr},
                          Case{"あいうえおかきくけこさし", "名前が長すぎます"}, Case{std::nullopt, nullptr}}) {
        SCOPED_TRACE(k.typed.value_or("(cancel)"));
        const std::string before = p.name;
        Tplayerdata* s = opensheet(0, 2);
        // Clears the boxes so that only this case's input box and message are counted.
        boxes.Clear();
        boxes.AnswerText(k.typed);
        ClickForm(s, 250, 100);
        PumpEvents();
        ASSERT_EQ(boxes.Texts(bkInputBox).size(), 1u);
        const TBoxRequest& box = boxes.Shown()[0];
        EXPECT_EQ(box.caption, "選手名変更");
        EXPECT_EQ(box.text, "選手名を入力してください");
        EXPECT_EQ(box.defaultText, before);
        // A refused or cancelled rename leaves the old name both in the player and on the sheet.
        const std::string expected = k.message ? before : k.typed.value_or(before);
        EXPECT_EQ(p.name, expected);
        EXPECT_EQ(s->grid2->Cells(1, 1), expected);
        if (k.message) {
            EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{k.message});
        } else {
            EXPECT_TRUE(boxes.Texts(bkMessage).empty());
        }
        click(s->Pclose);
    }
}

TEST_F(PlayerSheet, RenamingIsRefusedDuringTheWindowOrSeasonOrForAnotherPlayer) {
    const std::string name2 = teams[0]->getmenber(2)->name, name3 = teams[0]->getmenber(3)->name;
    Tplayerdata* s = opensheet(0, 2);
    ClickForm(s, 150, 100);  // beside the name
    ClickForm(s, 250, 130);
    PumpEvents();
    EXPECT_TRUE(boxes.Shown().empty());

    // The member list changed under the sheet: its index now holds someone else.
    std::swap(teams[0]->menber[2], teams[0]->menber[3]);
    boxes.AnswerText("別人");
    ClickForm(s, 250, 100);
    PumpEvents();
    EXPECT_TRUE(boxes.Texts(bkInputBox).empty());
    // The sheet still points at index 2, which now holds another player, so the rename is refused
    // before any input box opens and both names stay as they are.
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{notnow});
    EXPECT_EQ(teams[0]->getmenber(2)->name, name3);
    EXPECT_EQ(teams[0]->getmenber(3)->name, name2);
    click(s->Pclose);
    boxes.Clear();

    trade = owntrade(new Ttrade());  // the transfer window is open
    s = opensheet(0, 2);
    // Neither this click, made with a market present, nor the one after a season starts may show
    // any box.
    ClickForm(s, 250, 100);
    trade.reset();
    leaguekanri->seasonstart();  // a season runs
    ClickForm(s, 250, 100);
    PumpEvents();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(teams[0]->getmenber(2)->name, name3);
}

TEST_F(PlayerSheet, EverySheetClosesWhenTheGameStateIsFreed) {
    opensheet(0, 1);
    opensheet(3, 4);
    ASSERT_EQ(sheets().size(), 2u);
    // Freeing the game state must close every open sheet and clear the global pointer as well.
    freegamestate();
    PumpEvents();
    EXPECT_TRUE(sheets().empty());
    EXPECT_TRUE(playerdata.isNull());
}

TEST_F(PlayerSheet, APlayerThatIsNotThereOpensNoSheet) {
    playerdata = new Tplayerdata();
    // Index 40 lies beyond the club's members, so `pload` throws.
    EXPECT_THROW(playerdata->pload(0, 40), EGameError);
    auto* other = new Tplayerdata();
    EXPECT_THROW(other->pload(99, 0), EGameError);  // no market, no free agents
    // Neither sheet whose load threw may remain listed as open.
    PumpEvents();
    EXPECT_TRUE(sheets().empty());
}
