// The off-season pages of the club news: the club swap at the season end, the team
// doctors, the transfer news, the youth promotion, and the weekly injury page with the
// draw and recovery of every club.
#include "uitest_news.h"

#include "model/Urecord.h"
#include "model/Usnapshot.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/PlayerText.h"

namespace {

// Off-season pages are called directly on a news window opened with mode 0 while no season runs;
// the helpers build club files, youth players and trade files, and then drive the window's list,
// grid and panel the way a player would.
class OffseasonTest : public NewsTest {
protected:
    // A news window between seasons whose pages are called one by one.
    void openoff() {
        open(0);
        // No league exists yet, so every page tested here runs between seasons; the youth and
        // missing-trade tests later check that only the last step of the programme creates the
        // leagues.
        ASSERT_EQ(leagues[0], nullptr);
        // As the programme lays out every page before opening it.
        news->Image2->Show();
        news->Image3->Hide();
        news->memomes->SetLeft(160);
        news->memomes->SetWidth(480);
        news->grid->Show();
    }
    // The club's save image is the byte string the club would be saved as, so comparing two images
    // compares the whole club: name, money, members and careers.
    static std::string image(int c) { return backupfileimage(*teams[c]); }
    // Writes club `from` as an exported club file under `name`, then puts the real name back, so
    // the club in play is left as it was and one club can be exported several times under
    // different names.
    static void exportclub(const std::string& file, int from, const std::string& name, const std::string& comment) {
        ForceDirectories("data/vs");
        Tteam& t = *teams[from];
        const std::string keep = t.name;
        t.name = name;
        savevsfile("data/vs/" + file + ".dat", t, comment);
        t.name = keep;
    }
    // Club 0 with two youth players, and the transfer news of the programme after the window.
    static Tteam& twoyouth() {
        // Later pages read the trade file from the temporary folder; the missing-trade test
        // deletes this copy to make its page fail.
        EXPECT_TRUE(CopyFile("data/trade.txt", "data/tmp/trade.txt"));
        Tteam& mine = *teams[0];
        mine.youth.clear();
        // Two calls give exactly two youth players, because the list was cleared first; the youth
        // tests then count them down to zero.
        mine.makeyouth();
        mine.makeyouth();
        return mine;
    }
    void pick(int item) {
        // Sets the index and then calls the click handler directly, which is how one list click
        // reaches the window.
        news->ListBox1->SetItemIndex(item);
        news->ListBox1Click(news->ListBox1);
    }
    void selectrow(int r) {
        // Clicks three pixels inside column 1 of row `r`, so the grid's row selection follows a
        // real mouse press.
        const TRect rc = news->grid->CellRect(1, r);
        ClickAt(news->grid, rc.Left + 3, rc.Top + 3);
    }
};

TEST_F(OffseasonTest, ClubSwapTakesAnExportedClubWithTheReplacedClubsMoneyAndCanBeUndone) {
    exportclub("alpha", 15, "アルファ", "速攻が売り");
    exportclub("beta", 16, "ベータ", "守備重視");
    teams[15]->youth.clear();
    teams[15]->makeyouth();
    teams[15]->youth[0]->career = "/1*15*ﾕｰｽ";
    exportclub("gamma", 15, "ガンマ", "若手");
    // This rank file names club 7 as the one to replace; `newteam` deletes it once it has been
    // read.
    AtomicWriteFile("data/tmp/07.rank", "07\r\n");
    // Gives every member a non-empty career, so that clearing careers after the swap can be seen.
    for (auto& p : teams[7]->menber) p->career = "/1*7**3*1*0";
    teams[7]->money = 777;
    const std::string original = image(7);
    openoff();
    // Club swap checks: the save of the replaced club, the memo prompt, the list of exported clubs
    // and the squad grid with 15 columns.
    news->grid->SetLeft(300);  // where the next-day step puts it
    news->grid->SetWidth(335);
    ASSERT_TRUE(news->newteam(7));
    EXPECT_EQ(news->lastteam, 7);
    EXPECT_FALSE(FileExists("data/tmp/07.rank"));
    // `newteam` writes the replaced club's image to save.dat before anything is chosen.
    EXPECT_EQ(ReadWholeFile("data/tmp/save.dat"), original);
    EXPECT_EQ(memo(), (std::vector<std::string>{
                          "ここで、今期div2で最下位となった" + teams[7]->name + "と他のチームの入れ替えができます",
                          "（チームを選んでここをクリック）", "（変更なしの場合はこのままクリック）"}));
    EXPECT_EQ(news->ListBox1->Items().Lines(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_TRUE(news->ListBox1->Visible());
    EXPECT_TRUE(news->Pstay->Visible());
    EXPECT_EQ(news->grid->ColCount(), 15);
    EXPECT_EQ(cell(0, 1), teams[7]->menber[0]->name);
    EXPECT_EQ(cell(13, 1), IntToStr(teams[7]->menber[0]->condition()));
    EXPECT_EQ(cell(2, 1), "GK");
    shot("news_swap.png");

    // "変更なし" before any choice changes nothing.
    news->PstayClick(news->Pstay);
    EXPECT_EQ(image(7), original);

    // "alpha" was exported from club 15, so its first member is club 15's first member; the club
    // keeps slot 7, money 777 and team number 7, and every member's career is emptied.
    pick(0);
    EXPECT_EQ(teams[7]->name, "アルファ");
    EXPECT_EQ(teams[7]->money, 777);
    EXPECT_EQ(teams[7]->teamno, 7);
    for (const auto& p : teams[7]->menber) {
        EXPECT_EQ(p->career, "");
        EXPECT_EQ(p->team, 7);
    }
    EXPECT_EQ(memo(), (std::vector<std::string>{"（チームを選んでここをクリック）", "選択チーム：アルファ",
                                                "コメント：速攻が売り"}));
    EXPECT_EQ(cell(0, 1), teams[7]->menber[0]->name);
    EXPECT_EQ(cell(0, 1), teams[15]->menber[0]->name);
    shot("news_swap_chosen.png");

    // A second choice replaces the first, still with the replaced club's money; its youth
    // keep their careers.
    pick(2);
    EXPECT_EQ(teams[7]->name, "ガンマ");
    EXPECT_EQ(teams[7]->money, 777);
    ASSERT_EQ(teams[7]->youth.size(), 1u);
    EXPECT_EQ(teams[7]->youth[0]->career, "/1*15*ﾕｰｽ");

    // Undo: the replaced club as it was, money and careers included.
    news->PstayClick(news->Pstay);
    EXPECT_EQ(image(7), original);
    EXPECT_EQ(memo()[0], "ここで、今期div2で最下位となった" + teams[7]->name + "と他のチームの入れ替えができます");
    EXPECT_EQ(cell(0, 1), teams[7]->menber[0]->name);
    // The undo works from the copy kept in memory, whatever became of the file.
    pick(1);
    // The save file is deleted between the choice and the undo; the restored image still equals
    // the original, so the undo does not depend on that file.
    DeleteFile("data/tmp/save.dat");
    news->PstayClick(news->Pstay);
    EXPECT_EQ(image(7), original);
    EXPECT_TRUE(errors().empty());
}

TEST_F(OffseasonTest, ABrokenOrPreviousLayoutClubFileIsRefusedAndChangesNothing) {
    exportclub("good", 15, "グッド", "x");
    ForceDirectories("data/vs");
    // Cut short, and the previous layout (a picture first, then text).
    const std::string good = ReadWholeFile("data/vs/good.dat");
    AtomicWriteFile("data/vs/broken.dat", good.substr(0, good.size() / 2));
    AtomicWriteFile("data/vs/old.dat",
                    "BM\x36\x03\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00" + std::string(40, '\0') + "name\r\n");
    AtomicWriteFile("data/tmp/04.rank", "");
    teams[4]->money = 321;
    const std::string original = image(4);
    openoff();
    ASSERT_TRUE(news->newteam(4));
    ASSERT_EQ(news->ListBox1->Items().Lines(), (std::vector<std::string>{"broken", "good", "old"}));
    const std::vector<std::string> lines = memo();
    const fingerprint::Tprint offered = fingerprint::take();
    // Items 0 ("broken") and 2 ("old") are the two bad files; each must give exactly one error
    // box, which begins with the file path, and must leave both the game state and the memo
    // unchanged.
    for (int item : {0, 2}) {
        boxes.Clear();
        news->ListBox1->SetItemIndex(item);
        CallGuarded([&] { news->ListBox1Click(news->ListBox1); });
        ASSERT_EQ(errors().size(), 1u) << item;
        EXPECT_EQ(errors()[0].rfind(
                      "data/vs/" + news->ListBox1->Items()[item] + ".dat は使えません：データを読み込めません（", 0),
                  0u)
            << errors()[0];
        EXPECT_TRUE(japanese(errors()[0], "data/vs/" + news->ListBox1->Items()[item] + ".dat")) << errors()[0];
        // An empty fingerprint difference means the refused file altered nothing that the
        // fingerprint records.
        EXPECT_EQ(fingerprint::difference(offered, fingerprint::take()), "") << item;
        EXPECT_EQ(memo(), lines);
    }
    // After a good choice, a refused one keeps the good club.
    pick(1);
    EXPECT_EQ(teams[4]->name, "グッド");
    const fingerprint::Tprint chosen = fingerprint::take();
    // Item 0 is the broken file again; refusing it after "good" was taken keeps the good club in
    // slot 4.
    news->ListBox1->SetItemIndex(0);
    CallGuarded([&] { news->ListBox1Click(news->ListBox1); });
    EXPECT_EQ(fingerprint::difference(chosen, fingerprint::take()), "");
    // Undo still returns to the original club after one good choice and one refused choice.
    news->PstayClick(news->Pstay);
    EXPECT_EQ(image(4), original);
}

TEST_F(OffseasonTest, TheClubToReplaceComesOnlyFromAValidRankfile) {
    struct Case {
        std::vector<std::string> files;
        int expected;
        // With -1 no swap is offered; 0 means our own club came last; any other value is the club
        // offered for swapping.
        int lastteam;  // -1: no swap offered
    };
    // Traced through the cases: 00 is our club; with 03 and 08 and an expected 8 the club is 8,
    // while an expected -1 gives 3; ab, 25, 7 and 99 are all rejected as names; with no file at
    // all there is nothing to swap.
    const std::vector<Case> cases{
        {{"00.rank"}, 0, 0},
        {{"03.rank", "08.rank"}, 8, 8},
        {{"03.rank", "08.rank"}, -1, 3},
        {{"ab.rank", "25.rank", "7.rank", "99.rank"}, 7, -1},
        {{}, 5, -1},
    };
    openoff();
    for (const Case& c : cases) {
        for (const std::string& f : c.files) AtomicWriteFile("data/tmp/" + f, "");
        news->ListBox1->Hide();
        news->grid->Show();
        // Every call, valid or not, must leave no rank file behind, so the files of one case
        // cannot leak into the next case.
        const bool shown = news->newteam(c.expected);
        EXPECT_TRUE(FindFiles("data/tmp/*.rank").empty());
        if (c.lastteam < 0) {
            EXPECT_FALSE(shown);
            // `lastteam` goes back to 0 when no swap is offered, even after earlier cases set it
            // to 8 and then 3.
            EXPECT_EQ(news->lastteam, 0);
            EXPECT_FALSE(news->ListBox1->Visible());
            continue;
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(news->lastteam, c.lastteam);
        if (c.lastteam == 0) {
            // Our own club coming last gives a two-line message and no list or grid, because there
            // is nothing to choose.
            EXPECT_EQ(memo(), (std::vector<std::string>{"我々のチームがdiv2で最下位でした", "来季は頑張りましょう"}));
            EXPECT_FALSE(news->grid->Visible());
            EXPECT_FALSE(news->ListBox1->Visible());
            shot("news_swap_ourclub.png");
        } else {
            EXPECT_TRUE(news->ListBox1->Visible());
            EXPECT_TRUE(news->ListBox1->Items().Lines().empty());  // no exported club yet
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(OffseasonTest, DoctorsForTheComputerClubsAndThePlayersChoice) {
    TStringList file({"医師,年俸,評判", "見習い,100,新人", "町医者,300,普通", "名医,600,腕利き"});
    file.SaveToFile("data/doctor.txt");
    // Money per computer club; the hires below come from the costs 100, 300 and 600 in the doctor
    // file.
    const std::vector<std::pair<int, int>> clubs{{1, 450}, {2, 700}, {3, 2500}, {4, 50}, {5, 300}};
    for (const auto& [c, m] : clubs) teams[c]->money = m;
    teams[0]->money = 450;
    openoff();
    ASSERT_TRUE(news->hiredoctor());
    EXPECT_EQ(memo(), (std::vector<std::string>{"来期はどの医者を雇いますか", "（医者を選んでここをクリック）",
                                                "所持金：450"}));
    // (club, level, money afterwards) as the table of costs 100, 300, 600 gives them.
    const std::vector<std::array<int, 3>> hired{{1, 0, 350}, {2, 1, 400}, {3, 2, 1900}, {4, 0, -50}, {5, 0, 200}};
    for (const auto& [c, level, money] : hired) {
        EXPECT_EQ(teams[c]->doctor, level) << c;
        EXPECT_EQ(teams[c]->money, money) << c;
    }
    // The player is offered what he can afford, the cheapest selected.
    EXPECT_EQ(news->grid->RowCount(), 3);
    EXPECT_EQ(cell(0, 0), "医師");
    EXPECT_EQ(cell(0, 2), "町医者");
    EXPECT_EQ(news->grid->Row(), 1);
    EXPECT_EQ(teams[0]->money, 450);  // charged only when the programme ends
    shot("news_doctor.png");
    selectrow(2);
    EXPECT_EQ(news->grid->Row(), 2);
    // `endtv` ends the programme and charges the player's choice: row 2 is 町医者, so the player gets
    // doctor level 1 and money 450 - 300 = 150.
    CallGuarded([&] { news->endtv(); });
    EXPECT_EQ(teams[0]->doctor, 1);
    EXPECT_EQ(teams[0]->money, 150);
}

TEST_F(OffseasonTest, ASingleDoctorIsEveryonesAndABadListHiresNobody) {
    // With one doctor every club hires it whatever its money, so money can go below zero, as c*10
    // - 300 shows.
    TStringList({"医師,年俸,評判", "町医者,300,普通"}).SaveToFile("data/doctor.txt");
    for (int c = 0; c < teamcount; ++c) {
        teams[c]->money = c * 10;
        teams[c]->doctor = 5;
    }
    openoff();
    ASSERT_TRUE(news->hiredoctor());
    for (int c = 1; c < teamcount; ++c) {
        EXPECT_EQ(teams[c]->doctor, 0) << c;
        EXPECT_EQ(teams[c]->money, c * 10 - 300) << c;
    }
    EXPECT_EQ(news->grid->RowCount(), 2);  // offered whatever the money
    news->Free();

    // Each list is bad: a salary that is not a number, a header with no doctors, or a negative
    // salary; each must hire nobody and leave every club's money and doctor untouched, even after
    // `endtv`.
    for (const std::vector<std::string>& lines :
         std::vector<std::vector<std::string>>{{"医師,年俸,評判", "見習い,100,新人", "町医者,三百,普通"},
                                               {"医師,年俸,評判"},
                                               {"医師,年俸,評判", "見習い,-5,x"}}) {
        TStringList(lines).SaveToFile("data/doctor.txt");
        for (int c = 0; c < teamcount; ++c) {
            teams[c]->money = 1000;
            teams[c]->doctor = 5;
        }
        openoff();
        ASSERT_TRUE(news->hiredoctor());
        ASSERT_EQ(memo().size(), 2u);
        EXPECT_EQ(memo()[0], "医者を雇えません");
        // The second memo line names the doctor file, followed by the reason in Japanese.
        EXPECT_EQ(memo()[1].rfind("data/doctor.txt ", 0), 0u) << memo()[1];
        EXPECT_TRUE(japanese(memo()[1], "data/doctor.txt")) << memo()[1];
        EXPECT_FALSE(news->grid->Visible());
        CallGuarded([&] { news->endtv(); });
        for (int c = 0; c < teamcount; ++c) {
            EXPECT_EQ(teams[c]->money, 1000) << c;
            EXPECT_EQ(teams[c]->doctor, 5) << c;
        }
        news->Free();
    }
}

TEST_F(OffseasonTest, TransferNewsAllMovesThenThePlayersOwn) {
    TStringList file;
    file.LoadFromFile("data/trade.txt");
    const std::string c0 = teams[0]->name;
    // Rows follow the file layout: source club, player, price, arrow, destination, and two
    // numbers; 選手B and 選手D leave the game (retirement and release) instead of joining another
    // club.
    for (const std::string& l : std::vector<std::string>{
             teams[3]->name + ",選手A,300,→1," + teams[5]->name + ",3,5", teams[4]->name + ",選手B,0,－>,引退,4",
             c0 + ",選手C,500,→2," + teams[8]->name + ",0,8", c0 + ",選手D,0,→,退団,0",
             "無所属,選手E,120,→1," + c0 + ",99,0", teams[6]->name + ",選手F,300,→3," + teams[2]->name + ",6,2"})
        file.Add(l);
    file.SaveToFile("data/tmp/trade.txt");
    openoff();
    ASSERT_TRUE(news->traderesult());
    EXPECT_EQ(memo(), (std::vector<std::string>{"今日は選手の移籍・引退についてお送りします"}));
    EXPECT_FALSE(FileExists("data/tmp/trade.txt"));
    std::vector<std::string> players;
    for (int r = 1; r < news->grid->RowCount(); ++r) players.push_back(cell(1, r));
    // By price from the highest down, equal prices by the arrow column descending.
    EXPECT_EQ(players, (std::vector<std::string>{"選手C", "選手F", "選手A", "選手E", "選手B", "選手D"}));
    EXPECT_EQ(cell(0, 0), "移籍元");
    shot("news_trades.png");

    ASSERT_TRUE(news->trademyresult());
    EXPECT_EQ(memo(), (std::vector<std::string>{c0 + "が関わっでいる移籍・引退です"}));
    players.clear();
    for (int r = 1; r < news->grid->RowCount(); ++r) players.push_back(cell(1, r));
    std::sort(players.begin(), players.end());
    // The club's own list holds the rows where club 0 is the source (C, D) or the destination (E).
    EXPECT_EQ(players, (std::vector<std::string>{"選手C", "選手D", "選手E"}));
    EXPECT_TRUE(news->grid->Visible());
    shot("news_trades_own.png");
    news->Free();

    // Nothing of the player's club: the list is hidden.
    TStringList({file[0], file[1], file[2]}).SaveToFile("data/tmp/trade.txt");
    openoff();
    news->grid->Show();
    news->traderesult();
    news->trademyresult();
    EXPECT_FALSE(news->grid->Visible());
    EXPECT_EQ(memo(), (std::vector<std::string>{c0 + "が関わっでいる移籍・引退です", "移籍・引退はありませんでした"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(OffseasonTest, DoubleClicksOnTheCastersTextStopAtTheYouthPromotion) {
    Tteam& mine = twoyouth();
    open(13);
    // Three double-clicks move on as far as the youth page and no further, leaving both youth
    // players unpromoted and no season started.
    for (int i = 0; i < 3; ++i) DoubleClickAt(news->memomes, 30, 30);
    EXPECT_EQ(news->newspage(), 16);
    EXPECT_TRUE(news->Pyouth->Visible());
    EXPECT_EQ(mine.youth.size(), 2u);
    EXPECT_EQ(leagues[0], nullptr);
}

TEST_F(OffseasonTest, YouthPromotionTakesOnlyAChosenRowAndTheLastOneMovesOn) {
    Tteam& mine = twoyouth();
    const std::size_t members = mine.menber.size();
    open(13);
    click();
    click();
    click();
    ASSERT_EQ(news->newspage(), 16);
    EXPECT_EQ(memo(), (std::vector<std::string>{"ユースからの昇格選手です",
                                                "20歳の選手を昇格させなかった場合はチームを離れます"}));
    EXPECT_TRUE(news->Pyouth->Visible());
    EXPECT_EQ(news->grid->RowCount(), 3);
    shot("news_youth.png");
    // Nothing is chosen when the page opens.
    ClickAt(news->Pyouth, 10, 10);
    EXPECT_EQ(mine.youth.size(), 2u);

    const std::string second = cell(0, 2);
    selectrow(2);
    ClickAt(news->Pyouth, 10, 10);
    ASSERT_EQ(mine.youth.size(), 1u);
    EXPECT_EQ(mine.menber.size(), members + 1);
    // The promoted youth player is appended at the end of the squad, and the page stays on 16
    // while one youth player is left.
    EXPECT_EQ(mine.menber.back()->name, second);
    EXPECT_EQ(news->newspage(), 16);
    EXPECT_EQ(news->grid->RowCount(), 2);
    EXPECT_EQ(leagues[0], nullptr);

    // The last one: the programme starts the season and previews the first match.
    selectrow(1);
    ClickAt(news->Pyouth, 10, 10);
    EXPECT_TRUE(mine.youth.empty());
    EXPECT_EQ(news->newspage(), 18);
    ASSERT_NE(leagues[0], nullptr);
    EXPECT_FALSE(news->Pyouth->Visible());
    EXPECT_TRUE(errors().empty());
}

TEST_F(OffseasonTest, ComputerClubsPromoteTheirYouthOnTheYouthPage) {
    ASSERT_TRUE(CopyFile("data/trade.txt", "data/tmp/trade.txt"));
    // A youth player far better than the whole squad is promoted by his club.
    Tteam& t = *teams[12];
    t.youth.clear();
    t.makeyouth();
    // With every ability at 99 this youth player is better than any squad member, so club 12
    // promotes him by page 16.
    t.youth[0]->ability = {99, 99, 99, 99, 99, 99, 99};
    t.youth[0]->name = "天才";
    open(13);
    click();
    click();
    click();
    ASSERT_EQ(news->newspage(), 16);
    EXPECT_TRUE(t.youth.empty());
    EXPECT_EQ(t.menber.back()->name, "天才");
}

TEST_F(OffseasonTest, WeeklyInjuryPageDrawsAndHealsEveryClubInOrder) {
    season(4);
    playday(usual);
    // Fast, weak players get hurt more often; one injured player is back this week.
    Tteam& mine = *teams[0];
    mine.doctor = 0;
    for (int i = 1; i <= 6; ++i) {
        mine.menber[i]->ability[0] = 89;
        mine.menber[i]->ability[1] = 10;
    }
    // Moves the last squad member to the injured list with one week left, so this week's healing
    // brings him back.
    std::unique_ptr<Tplayer> hurt = mine.delmenber(mine.lastmenber());
    hurt->injury = 1;
    hurt->team = 0;
    hurt->name = "復帰くん";
    mine.injured.push_back(std::move(hurt));
    std::vector<std::string> squad;
    for (const auto& p : mine.menber) squad.push_back(p->name);

    open(0);
    for (int i = 0; i < 3; ++i) click();
    ASSERT_EQ(news->newspage(), 9);
    // The snapshot and seed taken just before the injury page let the same week be replayed by
    // hand below.
    const Tgamesnapshot before;
    SetRandSeed(2222);
    click();
    ASSERT_EQ(news->newspage(), 10);
    const fingerprint::Tprint after = fingerprint::take();

    EXPECT_EQ(lbtext(), "怪我人情報");
    EXPECT_EQ(news->grid->FixedCols(), 1);
    EXPECT_EQ(news->grid->Width(), 430);
    EXPECT_EQ(news->grid->Left(), 120);
    const std::vector<std::string> header{"Name", "Age", "AT",  "Spe", "Str", "Ctl",
                                          "Sht",  "Dri", "Pas", "Cro", "Leg", "状態"};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(cell(c + 1, 0), header[c]);
    // The whole squad as it was, this week's injuries marked: they are the injured now.
    std::vector<std::string> marked, injured;
    for (std::size_t i = 0; i < squad.size(); ++i) {
        EXPECT_EQ(cell(1, static_cast<int>(i) + 1), squad[i]);
        if (cell(12, static_cast<int>(i) + 1) == "怪我") marked.push_back(squad[i]);
    }
    for (const auto& p : mine.injured) injured.push_back(p->name);
    std::sort(marked.begin(), marked.end());
    std::sort(injured.begin(), injured.end());
    EXPECT_FALSE(marked.empty());
    EXPECT_EQ(marked, injured);
    // Only the first eleven rows are numbered; row 12 and below have a blank first column.
    EXPECT_EQ(cell(0, 1), "01");
    EXPECT_EQ(cell(0, 11), "11");
    EXPECT_EQ(cell(0, 12), "");
    const int last = news->grid->RowCount() - 1;
    EXPECT_EQ(cell(1, last), "復帰くん");
    // The returning player is listed after the squad and marked 復帰, and his condition column
    // matches the squad member he now is, at the end of `menber`.
    EXPECT_EQ(cell(12, last), "復帰");
    EXPECT_EQ(cell(14, last), IntToStr(mine.menber.back()->condition()));
    EXPECT_TRUE(cell(3, 1) == "GK" || cell(3, 1) == "CB" || cell(3, 1) == "DM" || cell(3, 1) == "OV" ||
                cell(3, 1) == "AM" || cell(3, 1) == "SH" || cell(3, 1) == "FW");
    shot("news_injuries.png");

    // The same week done by hand on the state as it was, clubs 19 down to 0: the same game.
    news->Free();
    before.restore();
    SetRandSeed(2222);
    TStringGrid grid;
    // The page's random draws are reproduced only when clubs are processed from 19 down to 0, each
    // club checked and then healed, starting from the same state and seed.
    for (int c = teamcount - 1; c >= 0; --c) {
        teams[c]->injurycheck(grid);
        teams[c]->injuryheal(false);
    }
    EXPECT_EQ(fingerprint::difference(after, fingerprint::take()), "");
    EXPECT_TRUE(errors().empty());
}

TEST_F(OffseasonTest, ClubSiteInjuryPageOnlyListsTheInjured) {
    season(4);
    open(-1);
    // Row 8 of the club-site menu opens the injury page without drawing anything.
    const TRect rc = news->gridmenu->CellRect(0, 8);
    // An empty random script refuses any draw, so this page must not draw.
    SetRandomScript({});  // any draw would now be refused
    ClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    EXPECT_EQ(lbtext(), "怪我人はいません");
    EXPECT_FALSE(news->grid->Visible());
    EXPECT_EQ(memo(), (std::vector<std::string>{teams[0]->name + "の怪我人情報です"}));

    Tteam& mine = *teams[0];
    // Member 2 moves to the injured list with two weeks left, which shows as あと2節 in column 11.
    std::unique_ptr<Tplayer> hurt = mine.delmenber(2);
    hurt->injury = 2;
    hurt->team = 0;
    const std::string name = hurt->name;
    mine.injured.push_back(std::move(hurt));
    const std::string state = image(0);
    ClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    EXPECT_EQ(lbtext(), "怪我人情報");
    EXPECT_TRUE(news->grid->Visible());
    EXPECT_EQ(news->grid->RowCount(), 2);
    EXPECT_EQ(cell(0, 1), name);
    EXPECT_EQ(cell(11, 1), "あと2節");
    EXPECT_EQ(cell(11, 0), "状態");
    // The page only lists the injured: the club's image is unchanged and the injured count stays
    // at one.
    EXPECT_EQ(image(0), state);  // nothing drawn or healed
    EXPECT_EQ(mine.injured.size(), 1u);
    shot("news_injuries_menu.png");
    EXPECT_TRUE(errors().empty());
}

}  // namespace

namespace {

// A missing trade file ends its page with the file error and the programme goes on; a
// step that keeps failing leaves the player the close request, which asks to end the game.
TEST_F(OffseasonTest, AMissingTradeFileEndsItsPageAndTheProgrammeGoesOn) {
    // The trade file copied by `twoyouth` is deleted, so the trade page (14) fails when it is
    // reached.
    Tteam& mine = twoyouth();
    ASSERT_TRUE(DeleteFile("data/tmp/trade.txt"));
    open(13);
    click();
    EXPECT_EQ(news->newspage(), 14);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("data/tmp/trade.txt"), std::string::npos) << errors()[0];
    EXPECT_FALSE(news->grid->Visible());
    shot("news_trades_missing.png");

    // The next click shows the next page, once: the box does not come back.
    click();
    EXPECT_EQ(news->newspage(), 15);
    EXPECT_EQ(memo(), (std::vector<std::string>{mine.name + "が関わっでいる移籍・引退です", "移籍・引退はありませんでした"}));
    click();
    EXPECT_EQ(news->newspage(), 16);
    EXPECT_TRUE(news->Pyouth->Visible());
    // Each click is followed by an event pump so the window can close; up to four tries are
    // allowed before it must be gone.
    for (int k = 0; k < 4 && !news.isNull(); ++k) {
        click();
        PumpEvents();
    }
    EXPECT_TRUE(news.isNull()) << "the programme ended";
    ASSERT_NE(leagues[0], nullptr);
    // The youth page ends the programme with a new season at matchday 0, and the only error box is
    // still the first one.
    EXPECT_EQ(leagues[0]->day, 0);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(OffseasonTest, TheCloseRequestAsksWhetherToEndTheGame) {
    // A season end that fails at every press: the history file cannot be read.
    season(leaguedays - 1);
    open(0);
    for (int k = 0; k < 8; ++k) click();
    ASSERT_EQ(news->newspage(), pageassists2);
    ASSERT_TRUE(std::filesystem::remove("data/tmp/history.txt"));
    // Putting a folder where the history file should be makes every read of it fail, so each press
    // of this step gives an error.
    std::filesystem::create_directories("data/tmp/history.txt/in the way");
    boxes.Clear();
    for (int k = 0; k < 3; ++k) click();
    EXPECT_EQ(news->newspage(), pageassists2);
    EXPECT_EQ(errors().size(), 3u) << "every press of the failing step is refused";
    ASSERT_NE(leagues[0], nullptr);

    // Declined, the programme stays where it was; accepted, the game ends.
    const std::string question = "ゲームを終了しますか？（セーブしていない進行は失われます）";
    // Answering No leaves the application running; answering Yes marks it terminated, and the
    // window stays open on the same page either way.
    for (const int answer : {mrNo, mrYes}) {
        boxes.AnswerButton(answer);
        news->close();
        PumpEvents();
        EXPECT_EQ(boxes.Texts(bkDialog).back(), question);
        EXPECT_EQ(Application->Terminated(), answer == mrYes);
        ASSERT_FALSE(news.isNull()) << "the window stays until the program ends";
        EXPECT_TRUE(news->Visible());
        EXPECT_EQ(news->newspage(), pageassists2);
    }
    EXPECT_EQ(boxes.Texts(bkDialog).size(), 2u);
    // Clears the terminated flag set by the Yes answer.
    Application->ClearTerminated();
}

}  // namespace
