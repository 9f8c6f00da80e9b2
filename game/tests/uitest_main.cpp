// The club main screen: its two views, the emblems of both divisions, header sorting,
// the cell colours, renaming, emblems from a bitmap file, coach appointment and the menus.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "MainScreen.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"
#include "transfer/Fplayer.h"

namespace {

using MainTest = MainScreenTest;

// Column texts of the data rows.
std::vector<std::string> column(const TStringGrid& grid, int col) {
    std::vector<std::string> v;
    for (int r = 1; r < grid.RowCount(); ++r) v.push_back(grid.Cells(col, r));
    return v;
}

std::vector<int> numbers(const std::vector<std::string>& texts) {
    std::vector<int> v;
    for (const auto& t : texts) v.push_back(StrToInt(t));
    return v;
}

TEST_F(MainTest, ANewGameOpensClubZerosViewBeforeTheSeason) {
    Tmain* m = newgame();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Left(), 200);
    EXPECT_EQ(m->Top(), 130);
    EXPECT_EQ(m->Width(), 660);
    EXPECT_EQ(m->Height(), 461);
    EXPECT_EQ(m->Caption(), "1年目");
    EXPECT_EQ(m->Pnext->Caption(), "移籍");
    EXPECT_EQ(m->nextstep(), 0);
    EXPECT_FALSE(m->mwatchy->Visible());
    EXPECT_FALSE(m->mwatchn->Visible());
    EXPECT_FALSE(m->Pleague->Visible());
    EXPECT_FALSE(m->bargrid->Visible());
    EXPECT_TRUE(m->lbselect->Visible());
    EXPECT_TRUE(m->imgselectteam->Visible());
    EXPECT_EQ(m->lbselect->Caption(), "選択チーム");
    EXPECT_EQ(m->lbselectteam->Caption(), teams[0]->name);
    EXPECT_EQ(m->lbmoney->Caption(), "所持金：200");

    const TStringGridView& g = *m->menberlist;
    EXPECT_EQ(g.Tag(), 0);
    EXPECT_EQ(g.ColCount(), 16);
    EXPECT_EQ(g.RowCount(), 19);
    EXPECT_EQ(g.RowCommaText(0), "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi,,");
    EXPECT_EQ(g.Width(), 400);
    EXPECT_EQ(g.ColWidths(0), 90);
    EXPECT_EQ(g.ColWidths(2), 30);
    EXPECT_EQ(g.ColWidths(11), 30);
    EXPECT_EQ(g.ColWidths(5), 20);
    for (int r = 1; r < g.RowCount(); ++r) {
        const Tplayer& p = *teams[0]->menber[r - 1];
        EXPECT_EQ(g.Cells(0, r), p.name);
        EXPECT_EQ(g.Cells(15, r), Format("%.3d", r - 1));
        const std::vector<std::string> at = {"GK", "CB", "DM", "OV", "AM", "SH", "FW"};
        EXPECT_EQ(g.Cells(2, r), at[p.atktype]);
        EXPECT_EQ(g.Cells(10, r), p.leg == 1 ? "L" : "R");
    }
    EXPECT_EQ(m->coachlist->Cells(0, 1), "コーチ1");
    EXPECT_EQ(m->coachlist->Cells(0, 4), "指導力");

    // Both divisions' emblems, club 0 first in division 2, its emblem beside its name.
    EXPECT_EQ(m->divimage(2, 0)->Tag(), 0);
    EXPECT_EQ(m->divimage(1, 0)->Tag(), 10);
    EXPECT_EQ(m->divimage(1, 7)->BoundsRect(), Bounds(32 + 40 * 2, 180 + 32, 16, 16));
    EXPECT_EQ(m->divimage(2, 9)->BoundsRect(), Bounds(32 + 40 * 4, 316 + 32, 16, 16));
    EXPECT_TRUE(m->imgselectteam->Picture()->ToBitmap() == teams[0]->emblem);
    RenderToPng(m, ScreenPath("main_club.png"));
}

TEST_F(MainTest, EmblemsFollowReshuffledDivisionListsInClubNumberOrder) {
    newgame();
    // After promotions the lists are in no particular order.
    leaguekanri->div1list = "19,04,13,00,08,11,02,17,06,15";
    leaguekanri->div2list = "01,03,05,07,09,10,12,14,16,18";
    leaguekanri->mydiv = 1;
    Tmain* m = reopen();
    const std::vector<int> div1 = {0, 2, 4, 6, 8, 11, 13, 15, 17, 19};
    const std::vector<int> div2 = {1, 3, 5, 7, 9, 10, 12, 14, 16, 18};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(m->divimage(1, n)->Tag(), div1[n]) << n;
        EXPECT_EQ(m->divimage(2, n)->Tag(), div2[n]) << n;
        EXPECT_TRUE(m->divimage(1, n)->Picture()->ToBitmap() == teams[div1[n]]->emblem) << n;
        EXPECT_TRUE(m->divimage(2, n)->Picture()->ToBitmap() == teams[div2[n]]->emblem) << n;
    }
    // The club view opens on the first club of the player's division.
    EXPECT_EQ(m->menberlist->Tag(), 0);

    // A list naming too many clubs for one division is refused, not drawn past its images.
    leaguekanri->div2list = "01,03";
    boxes.Clear();
    m = reopen();
    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
}

TEST_F(MainTest, InSeasonTheLeagueViewOpensAndAnEmblemShowsThatClub) {
    newgame();
    startseason();
    Tmain* m = reopen();
    EXPECT_EQ(m->Caption(), "1年目");
    EXPECT_EQ(m->Pnext->Caption(), "ＮＥＸＴ");
    EXPECT_EQ(m->nextstep(), 1);
    EXPECT_TRUE(m->mwatchy->Visible());
    EXPECT_TRUE(m->mwatchy->Checked());
    EXPECT_TRUE(m->mwatchn->Visible());
    EXPECT_FALSE(m->mwatchn->Checked());
    EXPECT_TRUE(m->Pleague->Visible());
    EXPECT_EQ(m->lbselectteam->Caption(), "1節");
    EXPECT_FALSE(m->lbselect->Visible());
    EXPECT_FALSE(m->imgselectteam->Visible());
    EXPECT_EQ(m->lbmoney->Caption(), "");
    EXPECT_FALSE(m->popmlist->AutoPopup);
    // The day's fixtures (club 0 first-listed in fixture 0) and the standings.
    EXPECT_EQ(m->coachlist->RowCount(), 6);
    EXPECT_EQ(m->coachlist->Cells(1, 1), teams[0]->name);
    EXPECT_EQ(m->coachlist->TControl::Height(), 130);
    EXPECT_EQ(m->coachlist->Width(), 220);
    EXPECT_EQ(m->menberlist->Cells(0, 0), "Teamname");
    EXPECT_EQ(m->menberlist->RowCount(), 11);
    EXPECT_EQ(m->menberlist->Width(), 300);
    EXPECT_EQ(m->menberlist->ColWidths(0), 80);
    EXPECT_EQ(m->menberlist->ColWidths(3), 30);
    RenderToPng(m, ScreenPath("main_league.png"));

    // Another club's view; its name cannot be changed during the season.
    ClickAt(m->divimage(2, 4), 5, 5);
    EXPECT_EQ(m->menberlist->Tag(), 4);
    EXPECT_EQ(m->lbselectteam->Caption(), teams[4]->name);
    EXPECT_EQ(m->lbmoney->Caption(), "");
    EXPECT_TRUE(m->lbselect->Visible());
    EXPECT_FALSE(m->popmlist->AutoPopup);
    ClickAt(m->lbselectteam, 3, 3);
    EXPECT_TRUE(boxes.Shown().empty());
    // Club 0's view in season: its money, and still no coach popup.
    ClickAt(m->divimage(2, 0), 5, 5);
    EXPECT_EQ(m->lbmoney->Caption(), "所持金：200");
    EXPECT_FALSE(m->popmlist->AutoPopup);
    RenderToPng(m, ScreenPath("main_club_inseason.png"));

    // Back to the standings.
    ClickAt(m->Pleague, 5, 5);
    EXPECT_EQ(m->menberlist->Cells(0, 0), "Teamname");
    EXPECT_EQ(m->lbselectteam->Caption(), "1節");
    // The ninth matchday's caption.
    for (auto& l : leagues) l->day = 8;
    m = reopen();
    EXPECT_EQ(m->lbselectteam->Caption(), "9節");
}

TEST_F(MainTest, HeaderClicksSortDescendingFirstThenAscending) {
    Tmain* m = newgame();
    TStringGridView* g = m->menberlist;
    auto header = [&](int col) {
        const TRect r = g->CellRect(col, 0);
        MouseDownAt(g, r.Left + 3, r.Top + 3);
        MouseUpAt(g, r.Left + 3, r.Top + 3);
    };
    // The very first click, on Name, sorts ascending (the fields start at column 0, false).
    header(0);
    auto names = column(*g, 0);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(m->sortup);
    EXPECT_EQ(m->downrow, 0);

    header(1);
    auto ages = numbers(column(*g, 1));
    EXPECT_TRUE(std::is_sorted(ages.rbegin(), ages.rend()));
    EXPECT_FALSE(m->sortup);
    header(1);
    ages = numbers(column(*g, 1));
    EXPECT_TRUE(std::is_sorted(ages.begin(), ages.end()));
    EXPECT_TRUE(m->sortup);
    EXPECT_EQ(m->sortcol, 1);

    // AT orders by position, GK first when ascending.
    const std::string order = "GK,CB,DM,OV,AM,SH,FW";
    auto rank = [&](const std::string& at) { return order.find(at); };
    header(2);
    header(2);
    auto at = column(*g, 2);
    std::vector<std::size_t> ranks;
    for (const auto& a : at) ranks.push_back(rank(a));
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    EXPECT_EQ(at.front(), "GK");
    header(2);
    at = column(*g, 2);
    EXPECT_EQ(at.back(), "GK");

    // The rows keep their players: the member index in column 15 still names the row.
    for (int r = 1; r < g->RowCount(); ++r)
        EXPECT_EQ(g->Cells(0, r), teams[0]->menber[StrToInt(g->Cells(15, r))]->name);
    // A press on a data row only remembers the row.
    const TRect cell = g->CellRect(3, 4);
    MouseDownAt(g, cell.Left + 3, cell.Top + 3);
    EXPECT_EQ(m->downrow, 4);
    EXPECT_EQ(g->Cells(2, 1), at.front());

    // The same handler sorts the standings.
    startseason();
    m = reopen();
    g = m->menberlist;
    leagues[1]->table[3][tcpoints] = 3;
    m->PleagueClick(nullptr);
    header(7);
    EXPECT_EQ(m->menberlist->Cells(0, 1), leagues[1]->teamname[3]);
}

TEST_F(MainTest, ConditionColoursAndTheStarters_StrikeThrough) {
    newgame();
    Tteam& club = *teams[0];
    // condition = motivation div 10 + form - 5
    auto setcondition = [&](int index, int motivation, int form) {
        club.menber[index]->motivation = motivation;
        club.menber[index]->form = form;
    };
    setcondition(0, 50, 3);   // +3, row 1 (selected)
    setcondition(1, 20, 0);   // -3, row 2
    setcondition(2, 50, 0);   //  0, row 3
    setcondition(12, 50, 3);  // +3, row 13, not a starter
    setcondition(13, 20, 0);  // -3, row 14, not a starter
    for (int i = 0; i < 3; ++i) club.coach[0][i] = 30;
    club.teachcalc();
    Tmain* m = reopen();
    TStringGridView* g = m->menberlist;
    ASSERT_EQ(g->Row(), 1);
    ASSERT_EQ(g->Cells(14, 1), "3");
    ASSERT_EQ(g->Cells(14, 2), "-3");

    const TColor lightmagenta = RGBColor(254, 179, 254), lightgreen = RGBColor(215, 253, 215);
    QImage shot = grab(g);
    auto row = [&](int r) {
        TRect a = g->CellRect(0, r), b = g->CellRect(13, r);
        return TRect{a.Left, a.Top, b.Right, b.Bottom};
    };
    auto struck = [&](int r) {
        const TRect c = g->CellRect(4, r);
        return (shot.pixel(c.Left + 1, c.Top + 1) & 0xFFFFFF) == clRed;
    };
    EXPECT_TRUE(haspixel(shot, row(1), lightmagenta));
    EXPECT_FALSE(haspixel(shot, row(1), clFuchsia));
    EXPECT_TRUE(haspixel(shot, row(2), clTeal));
    EXPECT_FALSE(haspixel(shot, row(3), clTeal) || haspixel(shot, row(3), clFuchsia));
    EXPECT_TRUE(struck(1));
    EXPECT_TRUE(struck(2));
    EXPECT_TRUE(struck(11));
    EXPECT_FALSE(struck(12));

    g->SetTopRow(8);
    shot = grab(g);
    EXPECT_TRUE(haspixel(shot, row(13), clFuchsia));
    EXPECT_TRUE(haspixel(shot, row(14), clTeal));
    EXPECT_FALSE(struck(13));
    g->SetRow(14);
    shot = grab(g);
    EXPECT_TRUE(haspixel(shot, row(14), lightgreen));

    // The coach grid: each ability's best value and the whole teach row in red.
    const QImage coaches = grab(m->coachlist);
    auto red = [&](int c, int r) { return haspixel(coaches, m->coachlist->CellRect(c, r), clRed); };
    EXPECT_TRUE(red(1, 1));   // coach 1's 30 is the best
    EXPECT_FALSE(red(1, 2));  // coach 2's 10 is not
    EXPECT_TRUE(red(5, 2));   // an ability where every coach has 10
    EXPECT_TRUE(red(1, 4));
    EXPECT_TRUE(red(0, 4));  // the row's own caption equals itself
    EXPECT_FALSE(red(0, 1));

    // Neither strike-through nor condition colours in the standings after a club view.
    startseason();
    m = reopen();
    ClickAt(m->divimage(2, 0), 5, 5);
    ClickAt(m->Pleague, 5, 5);
    g = m->menberlist;
    shot = grab(g);
    EXPECT_FALSE(struck(1));
    EXPECT_FALSE(haspixel(shot, row(1), lightmagenta) || haspixel(shot, row(2), clTeal));
}

TEST_F(MainTest, RenamingTakesOnlyNamesThatPassTheNameCheck) {
    Tmain* m = newgame();
    ClickAt(m->divimage(2, 3), 5, 5);
    const std::string old = teams[3]->name;
    struct Case {
        std::optional<std::string> typed;
        bool refused;
    };
    for (const Case& c : {Case{"新 名前", true}, Case{"a,b", true}, Case{"", true}, Case{"\"引用\"", true},
                          Case{std::nullopt, false}}) {
        boxes.Clear();
        boxes.AnswerText(c.typed);
        ClickAt(m->lbselectteam, 3, 3);
        ASSERT_EQ(boxes.Texts(bkInputBox).size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "チーム名変更");
        EXPECT_EQ(boxes.Shown()[0].text, "チーム名を入力してください");
        EXPECT_EQ(boxes.Shown()[0].defaultText, old);
        EXPECT_EQ(boxes.Texts(bkMessage),
                  c.refused ? std::vector<std::string>{"使用できない文字を含んでいます"} : std::vector<std::string>{});
        EXPECT_EQ(teams[3]->name, old);
        EXPECT_EQ(m->lbselectteam->Caption(), old);
    }
    boxes.Clear();
    boxes.AnswerText("新名前");
    ClickAt(m->lbselectteam, 3, 3);
    EXPECT_TRUE(boxes.Texts(bkMessage).empty());
    EXPECT_EQ(teams[3]->name, "新名前");
    EXPECT_EQ(m->lbselectteam->Caption(), "新名前");
}

TEST_F(MainTest, AnEmblemComesFromABitmapFileOrStaysAsItWas) {
    Tmain* m = newgame();
    const std::string folder = GetCurrentDir();
    ClickAt(m->divimage(2, 3), 5, 5);
    const TColor blue = RGBColor(10, 20, 200), green = RGBColor(0, 160, 0);
    Bitmap big(20, 16, green);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) big.SetPixel(x, y, blue);
    AtomicWriteFile("big.bmp", WriteBmp24(big));
    AtomicWriteFile("small.bmp", WriteBmp24(Bitmap(5, 7, blue)));
    AtomicWriteFile("broken.bmp", "BM not a bitmap at all");
    const std::string dir = folder + "/";

    boxes.AnswerFile(dir + "big.bmp");
    ClickAt(m->imgselectteam, 5, 5);
    ASSERT_TRUE(boxes.Texts(bkError).empty());
    EXPECT_EQ(boxes.Shown().back().filter, "ビットマップ (*.bmp)|*.bmp");
    EXPECT_TRUE(teams[3]->emblem == Bitmap(12, 12, blue));
    EXPECT_EQ(GetCurrentDir(), folder);
    // The screen was shown again: club 3's division image has the new emblem.
    EXPECT_TRUE(m->divimage(2, 3)->Picture()->ToBitmap() == teams[3]->emblem);

    ClickAt(m->divimage(2, 3), 5, 5);
    boxes.AnswerFile(dir + "small.bmp");
    ClickAt(m->imgselectteam, 5, 5);
    ASSERT_EQ(teams[3]->emblem.Width(), 12);
    EXPECT_EQ(teams[3]->emblem.Pixel(4, 6), blue);
    EXPECT_EQ(teams[3]->emblem.Pixel(5, 6), RGBColor(255, 255, 255));
    EXPECT_EQ(teams[3]->emblem.Pixel(4, 7), RGBColor(255, 255, 255));

    ClickAt(m->divimage(2, 3), 5, 5);
    const fingerprint::Tprint kept = fingerprint::take();
    boxes.AnswerFile(dir + "broken.bmp");
    ClickAt(m->imgselectteam, 5, 5);
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_NE(boxes.Texts(bkError)[0].find(dir + "broken.bmp"), std::string::npos) << boxes.Texts(bkError)[0];
    EXPECT_EQ(fingerprint::difference(kept, fingerprint::take()), "");
    EXPECT_EQ(GetCurrentDir(), folder);

    // What is no file is refused at once, never waited on or read without end.
    ASSERT_EQ(::mkfifo("fifo.bmp", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.bmp");
    for (const char* name : {"fifo.bmp", "zero.bmp"}) {
        boxes.Clear();
        boxes.AnswerFile(dir + name);
        ClickAt(m->imgselectteam, 5, 5);
        ASSERT_EQ(boxes.Texts(bkError).size(), 1u) << name;
        EXPECT_NE(boxes.Texts(bkError)[0].find(dir + name), std::string::npos) << boxes.Texts(bkError)[0];
        EXPECT_EQ(fingerprint::difference(kept, fingerprint::take()), "") << name;
    }

    boxes.AnswerFile(std::nullopt);
    ClickAt(m->imgselectteam, 5, 5);
    EXPECT_EQ(fingerprint::difference(kept, fingerprint::take()), "");
}

// A large picture is only shown shrunk: the emblem is still its top-left 12 x 12 as drawn.
TEST_F(MainTest, AnEmblemFromALargeBitmapIsItsCornerAsItIs) {
    Tmain* m = newgame();
    ClickAt(m->divimage(2, 3), 5, 5);
    Bitmap big(2000, 1500, RGBColor(0, 160, 0));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) big.SetPixel(x, y, RGBColor(x * 20, y * 20, 200));
    AtomicWriteFile("big.bmp", WriteBmp24(big));
    boxes.AnswerFile(GetCurrentDir() + "/big.bmp");
    ClickAt(m->imgselectteam, 5, 5);
    ASSERT_TRUE(boxes.Texts(bkError).empty());
    Bitmap corner(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) corner.SetPixel(x, y, big.Pixel(x, y));
    EXPECT_TRUE(teams[3]->emblem == corner);
}

TEST_F(MainTest, CoachAppointmentNeedsTwelveMembersAndAWillingPlayer) {
    Tmain* m = newgame();
    Tteam& club = *teams[0];
    EXPECT_TRUE(m->popmlist->AutoPopup);
    ClickAt(m->divimage(2, 1), 5, 5);
    EXPECT_FALSE(m->popmlist->AutoPopup);
    ClickAt(m->divimage(2, 0), 5, 5);
    // The popup comes with a right click on club 0's list.
    const int shown = m->popmlist->PopupCount();
    MouseDownAt(m->menberlist, 30, 60, mbRight);
    MouseUpAt(m->menberlist, 30, 60, mbRight);
    EXPECT_EQ(m->popmlist->PopupCount(), shown + 1);
    m->popmlist->Close();

    while (club.menber.size() > 13) club.delmenber(club.lastmenber());
    // A member worth nothing refuses (and stays).
    club.menber[12]->value = 0;
    m = reopen();
    m->menberlist->SetRow(13);
    boxes.AnswerButton(mrOk);
    m->popmlist->Items().Items(1)->Click();
    const std::string name12 = club.menber[12]->name;
    EXPECT_EQ(boxes.Texts(bkDialog), std::vector<std::string>{name12 + "を引退させ、コーチ2にします。よろしいですか"});
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{name12 + "はコーチ就任を拒否しました"});
    EXPECT_EQ(club.menber.size(), 13u);

    // Twelve members: one can become coach 3; Cancel first changes nothing.
    club.delmenber(12);
    m = reopen();
    m->menberlist->SetRow(12);
    club.menber[11]->value = 5;
    boxes.Clear();
    boxes.AnswerButton(mrCancel);
    m->popmlist->Items().Items(2)->Click();
    EXPECT_EQ(boxes.Texts(bkDialog).size(), 1u);
    EXPECT_EQ(club.menber.size(), 12u);

    const Tabilities ability = club.menber[11]->ability;
    boxes.AnswerButton(mrOk);
    m->popmlist->Items().Items(2)->Click();
    EXPECT_EQ(club.menber.size(), 11u);
    EXPECT_EQ(club.coach[2], ability);
    for (int k = 0; k < abilitycount; ++k) EXPECT_EQ(club.teach[k], std::max(10, ability[k]));
    // The screen was shown again with eleven members.
    ASSERT_FALSE(mainform.isNull());
    EXPECT_EQ(mainform->menberlist->RowCount(), 12);
    EXPECT_EQ(mainform->coachlist->Cells(1, 3), IntToStr(ability[0]));

    // Eleven members: refused before any question.
    boxes.Clear();
    mainform->menberlist->SetRow(5);
    mainform->popmlist->Items().Items(0)->Click();
    EXPECT_TRUE(boxes.Texts(bkDialog).empty());
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"人数が足りなくなるためコーチ就任できません"});
    EXPECT_EQ(club.menber.size(), 11u);
}

TEST_F(MainTest, MenusRefuseWhatTheStepForbids) {
    Tmain* m = newgame();
    m->version->Click();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"Quillomar2  ver 30"});

    // A prepared matchday: save and export are refused.
    m->Pnext->SetTag(2);
    boxes.Clear();
    m->menusave->Click();
    m->vssave->Click();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>(2, "現在この機能は使用できません"));
    EXPECT_TRUE(boxes.Texts(bkError).empty());

    // NEXT hidden (a matchday being simulated): no road to the title and no quit.
    m->Pnext->Hide();
    boxes.Clear();
    m->tomenu->Click();
    m->gameclose->Click();
    PumpEvents();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>(2, "現在この機能は使用できません"));
    EXPECT_FALSE(mainform.isNull());
    EXPECT_TRUE(teams[0]);
    EXPECT_FALSE(Application->Terminated());

    m->Pnext->Show();
    m->gameclose->Click();
    EXPECT_TRUE(Application->Terminated());
    Application->ClearTerminated();

    // The player sheet opens only from a member row of the club view.
    startseason();
    m = reopen();
    boxes.Clear();
    DoubleClickAt(m->menberlist, 30, 40);
    PumpEvents();
    EXPECT_TRUE(playerdata.isNull());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
