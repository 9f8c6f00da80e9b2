// The club news: the page sequence of each programme, the league pages with their texts
// and colours, the title prizes of the last matchday, the club-site menu, and the end of a
// programme.
#include "uitest_news.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegion>
#include <QStyleHints>
#include <QTimer>

#include <filesystem>
#include <map>

#include "model/Urecord.h"
#include "model/Usnapshot.h"
#include "testsupport/Fingerprint.h"

namespace {

// Walks an ordinary matchday programme page by page. The pages run opening, division 1 results
// (page 1), division 2 results (5), the preview (9), the injuries (10) and the closing (11). The
// standings and ranking pages 2–4 and 6–8 are passed over, because the last-matchday test shows
// them only there. The league day read after each click stays 6, so turning pages never moves the
// season on.
TEST_F(NewsTest, OrdinaryMatchdayShowsBothResultsThenThePreviewAndEndsTheProgramme) {
    season(5);
    playday(usual);
    open(0);
    EXPECT_EQ(news->Caption(), teams[0]->name + "TV");
    EXPECT_EQ(memo(), (std::vector<std::string>{teams[0]->name + "TVの時間になりました",
                                                "（ここを左クリックで次へ進みます）"}));
    EXPECT_FALSE(news->grid->Visible());
    shot("news_opening.png");

    // The first click leaves the opening for the division 1 results, the page that comes first in
    // every matchday programme.
    click();
    EXPECT_EQ(news->newspage(), 1);
    EXPECT_EQ(lbtext(), "DIV1の第6節の結果");
    click();
    EXPECT_EQ(news->newspage(), 5);
    EXPECT_EQ(lbtext(), "DIV2の第6節の結果");
    click();
    EXPECT_EQ(news->newspage(), 9);
    EXPECT_EQ(leagues[0]->day, 6);
    EXPECT_EQ(leagues[1]->day, 6);
    // mydiv is one-based, hence the -1 when indexing leagues; the preview names that league's next
    // opponent of the player's club.
    const Tleague& mine = *leagues[leaguekanri->mydiv - 1];
    EXPECT_EQ(lbtext(), teams[mine.opponent()]->name + "の予想戦術");
    EXPECT_TRUE(errors().empty());

    click();
    EXPECT_EQ(news->newspage(), 10);
    EXPECT_EQ(lbtext(), "怪我人情報");
    EXPECT_EQ(memo(), (std::vector<std::string>{teams[0]->name + "の怪我人情報です"}));
    // The injuries page shows no formation markers, unlike the preview page before it.
    EXPECT_FALSE(news->Label[0]->Visible());
    EXPECT_EQ(leagues[0]->day, 6);

    click();
    EXPECT_EQ(news->newspage(), 11);
    EXPECT_EQ(memo(), (std::vector<std::string>{"本日の番組はここまで", "また次回お会いしましょう"}));
    EXPECT_FALSE(news->grid->Visible());
    EXPECT_TRUE(news->Image3->Visible());
    EXPECT_FALSE(news->Image2->Visible());
    EXPECT_EQ(news->memomes->Left(), 0);
    EXPECT_EQ(news->memomes->Width(), 640);
    // By the closing page the scorer files written by playday are gone.
    EXPECT_FALSE(scorerfilesleft());
    EXPECT_EQ(leagues[0]->day, 6);
    EXPECT_EQ(clock.Now(), 1000u + 2000u);  // the closing stays two seconds
    // The end of the programme hands over to a new main screen.
    PumpEvents();
    // Pumping events lets the news form delete itself; the fresh main screen then stands at step 1
    // of NEXT.
    EXPECT_TRUE(news.isNull());
    ASSERT_FALSE(mainform.isNull());
    EXPECT_EQ(mainform->nextstep(), 1);
    EXPECT_EQ(leagues[0]->day, 6);
}

// Plays the same matchday three times with a win, a draw and a loss for the player's club. Each
// time it checks the division 2 results grid, the scorer memos beside it, the result line and that
// this page ranks the division.
TEST_F(NewsTest, ResultsPageShowsScoresScorerLinesAndTheClubsResult) {
    season(3);  // day 3: the first-listed side is at home
    const std::string name = teams[0]->name;
    // The three scores reach each of the three result lines the page can add for the player's
    // club.
    const std::vector<std::pair<Tscore, std::string>> cases{
        {{3, 1}, name + "が勝ちました！"}, {{2, 2}, name + "は引き分けでした"}, {{0, 1}, name + "は負けちゃいました"}};
    for (const auto& [score, line] : cases) {
        // Only division 2's fixture 0, the player's, gets the chosen score; every other fixture
        // ends 1-0, which is why row 2 reads "1 - 0".
        playday([result = score](int d, int m) { return d == 2 && m == 0 ? result : Tscore{1, 0}; });
        open(0);
        // Division 1 is not the player's division, so its memo has the heading line only.
        click();  // division 1: not the player's, no result line
        EXPECT_EQ(memo(), (std::vector<std::string>{"DIV1の第4節の結果です"}));
        click();
        EXPECT_EQ(news->newspage(), 5);
        EXPECT_EQ(memo(), (std::vector<std::string>{"DIV2の第4節の結果です", line}));
        // Row 1 is fixture 0: column 2 the score, column 1 the first-listed side, and columns 0
        // and 4 the home and away markers.
        EXPECT_EQ(cell(2, 1), IntToStr(score.first) + " - " + IntToStr(score.second));
        EXPECT_EQ(cell(1, 1), name);
        EXPECT_EQ(cell(0, 1), "H");
        EXPECT_EQ(cell(4, 1), "A");
        EXPECT_EQ(cell(2, 2), "1 - 0");
        // The scorer lines beside the result, one per goal.
        TStringList lines;
        // The memo of fixture 0's first side shows the lines of data/tmp/200 as they stand. The
        // missing-file test shows 200 feeds row 1's first score and 231 row 4's second score.
        lines.LoadFromFile("data/tmp/200");
        EXPECT_EQ(news->memo[0][0]->Lines().Lines(), lines.Lines());
        // One scorer line per goal, so the line counts of the two memos equal the two halves of
        // the score.
        EXPECT_EQ(news->memo[0][0]->Lines().Count(), score.first);
        EXPECT_EQ(news->memo[0][1]->Lines().Count(), score.second);
        if (score.first == 3) {
            EXPECT_EQ(news->memo[0][0]->Lines()[0],
                      "10分　09" + teams[0]->menber[8]->name + "→10" + teams[0]->menber[9]->name);
            EXPECT_EQ(news->memo[0][0]->Lines()[1], "17分　10" + teams[0]->menber[9]->name);
            // Five fixtures of two sides each: the ten scorer memos are all visible on a results
            // page.
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 2; ++j) EXPECT_TRUE(news->memo[i][j]->Visible());
            EXPECT_EQ(news->grid->Left(), 200);
            EXPECT_EQ(news->grid->Width(), 240);
            // Six rows: the header plus the five fixtures of a ten-club division.
            EXPECT_EQ(news->grid->RowCount(), 6);
            shot("news_results.png");
        }
        // The results page is the one that ranks the division.
        const Tleague& d2 = *leagues[1];
        std::vector<int> ranks;
        // After sorting, the ranks form the set 0 to 9, so every slot has its own zero-based rank
        // and none is left unset.
        for (int s = 0; s < leagueslots; ++s) ranks.push_back(d2.table[s][tcrank]);
        std::sort(ranks.begin(), ranks.end());
        EXPECT_EQ(ranks, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Freeing the form and setting both days back to 3 lets the next pass replay the very same
        // matchday.
        news->Free();
        leagues[0]->day = leagues[1]->day = 3;
    }
    EXPECT_TRUE(errors().empty());
}

// A missing scorer file and one whose first line is not a goal record are both named in the memo;
// neither raises an error box, and the programme still turns to the preview.
TEST_F(NewsTest, AMissingOrBrokenScorerFileIsReportedAndTheProgrammeGoesOn) {
    season(8);
    playday(usual);
    DeleteFile("data/tmp/200");
    AtomicWriteFile("data/tmp/231", "garbage\r\n");
    open(0);
    click();
    click();
    EXPECT_EQ(news->newspage(), 5);
    // The side whose file is missing shows "?", while the other side keeps its score from usual.
    EXPECT_EQ(cell(2, 1), "? - " + IntToStr(usual(2, 0).second));
    EXPECT_EQ(cell(2, 4), IntToStr(usual(2, 3).first) + " - ?");
    // No result line for the player's club without its score; both faults are named.
    EXPECT_EQ(memo(), (std::vector<std::string>{"DIV2の第9節の結果です", "（得点記録 data/tmp/200 がありません）",
                                                "（得点記録 data/tmp/231 の1行目は得点の記録ではありません）"}));
    // The faults go into the caster's text only, so no error box is counted.
    EXPECT_TRUE(errors().empty());
    click();
    EXPECT_EQ(news->newspage(), 9);
    EXPECT_EQ(leagues[0]->day, 9);
}

// Opening a matchday programme cuts a division's scorer list down to its best ten without paying
// any prize, because this is not the last matchday.
TEST_F(NewsTest, TheMatchdayProgrammeTrimsTheRankingsToTheTopTen) {
    season(4);
    playday(usual);
    // Twelve scorers of division 1 with different counts: the last two are 11th and 12th.
    TStringList& list = leagues[0]->goalranklist;
    list.Clear();
    // Counts run from 20 down to 9, zero-padded so that string order matches number order. After
    // Sort the lowest count comes first.
    for (int k = 0; k < 12; ++k) list.Add(Format("%.2d,%s,X%.2d,%.2d", 20 - k, teams[10]->name.c_str(), k, 10));
    list.Sort();
    const int money = teams[10]->money;
    open(0);
    EXPECT_EQ(list.Count(), 10);
    // Trimming drops counts 9 and 10 (k = 11 and k = 10). Count 11 (k = 9) becomes the first entry
    // of the ten kept, and the list stays in ascending order.
    EXPECT_EQ(list[0], Format("%.2d,%s,X%.2d,10", 11, teams[10]->name.c_str(), 9));
    EXPECT_EQ(teams[10]->money, money);  // no prize before the last matchday
    // The opening page leaves the title label empty and starts the caster's text.
    EXPECT_EQ(lbtext(), "");
    EXPECT_EQ(memo()[0], teams[0]->name + "TVの時間になりました");
}

// On the last matchday every division shows results, standings, scorers and assists, and the title
// winners are paid. The next click runs the season end, and the doctor page and closing follow.
TEST_F(NewsTest, LastMatchdayShowsEveryPagePaysTheTitlesAndEndsTheSeason) {
    season(26);
    playday(usual);
    // Two leaders of division 1 tied on 9 goals, one of them of the player's club... which
    // plays in division 2: it leads the assists there instead.
    auto entry = [](int count, int c, const std::string& who) {
        return Format("%.2d,", count) + teams[c]->name + "," + who + Format(",%.2d", c);
    };
    // Clubs 12 and 17 tie on 9 goals; club 13's 4 goals must get neither a prize nor a top rank.
    leagues[0]->goalranklist = TStringList({entry(9, 12, "甲"), entry(9, 17, "乙"), entry(4, 13, "丙")});
    leagues[0]->goalranklist.Sort();
    leagues[0]->asistranklist = TStringList({entry(5, 14, "丁")});
    leagues[1]->goalranklist = TStringList({entry(6, 3, "戊")});
    // Club 0's player leads division 2's assists on 7; club 5's 2 assists rank second and earn
    // nothing.
    leagues[1]->asistranklist = TStringList({entry(7, 0, teams[0]->menber[8]->name), entry(2, 5, "己")});
    leagues[1]->asistranklist.Sort();
    // Money of every club before the programme, to prove each prize is paid once and only to
    // leaders.
    std::array<int, teamcount> money{};
    for (int c = 0; c < teamcount; ++c) money[c] = teams[c]->money;
    const int seasonno = leaguekanri->season;

    open(0);
    const std::vector<std::pair<int, std::string>> pages{
        {1, "DIV1の第27節の結果"}, {2, "DIV1順位表"}, {3, "DIV1得点ランク"}, {4, "DIV1アシストランク"},
        {5, "DIV2の第27節の結果"}, {6, "DIV2順位表"}, {7, "DIV2得点ランク"}, {8, "DIV2アシストランク"}};
    for (const auto& [page, title] : pages) {
        click();
        EXPECT_EQ(news->newspage(), page);
        EXPECT_EQ(lbtext(), title);
        switch (page) {
            case 2:
                // Rows 9 and 10 are the bottom two of ten, so the memo's last line names the two
                // relegated clubs.
                EXPECT_EQ(memo().back(), cell(0, 9) + "と" + cell(0, 10) + "はDIV2に降格です");
                shot("news_standings.png");
                break;
            case 3:
                EXPECT_EQ(memo(), (std::vector<std::string>{"DIV1の得点ランキングです"}));
                // Tied leaders share rank 1 and the next entry gets 3, not 2.
                EXPECT_EQ(cell(0, 1), "1");
                EXPECT_EQ(cell(0, 2), "1");
                EXPECT_EQ(cell(0, 3), "3");
                // Only the title winners' rank cells are painted yellow; the name column of a
                // leader is not.
                EXPECT_GT(pixels(0, 1, yellow), 100);
                EXPECT_GT(pixels(0, 2, yellow), 100);
                EXPECT_EQ(pixels(0, 3, yellow), 0);
                EXPECT_EQ(pixels(1, 1, yellow), 0);
                shot("news_scorers_day26.png");
                break;
            case 6: {
                // Slot 0 holds club 0, the player's; tcrank is zero-based, hence +1 for the shown
                // rank.
                const std::string rank = IntToStr(leagues[1]->table[0][tcrank] + 1);
                EXPECT_EQ(memo(), (std::vector<std::string>{"DIV2の順位はこうなりました",
                                                            teams[0]->name + "は" + rank + "位です",
                                                            cell(0, 1) + "と" + cell(0, 2) + "はDIV1に昇格です"}));
                break;
            }
            case 8:
                EXPECT_EQ(memo(), (std::vector<std::string>{"DIV2のアシストランキングです",
                                                            teams[0]->menber[8]->name + "がアシスト王になりました"}));
                shot("news_assists_day26.png");
                break;
        }
    }
    // Each title paid once: 200 a leader in division 1 (two tied), 100 in division 2.
    EXPECT_EQ(teams[12]->money, money[12] + 200);
    EXPECT_EQ(teams[17]->money, money[17] + 200);
    // Club 14 leads division 1's assists and is paid the same 200 as a scorer leader.
    EXPECT_EQ(teams[14]->money, money[14] + 200);
    EXPECT_EQ(teams[13]->money, money[13]);
    EXPECT_EQ(teams[3]->money, money[3] + 100);
    EXPECT_EQ(teams[0]->money, money[0] + 100);
    EXPECT_EQ(teams[5]->money, money[5]);
    EXPECT_TRUE(errors().empty());

    // The next day is the season end, and the club-swap page offers the replacement of the
    // club the season end put last in division 2.
    int last = 0;
    // The slot with the highest rank value is last; >= lets a later slot win a tie. This runs
    // before the click because the season end frees the leagues.
    for (int slot = 1; slot < leagueslots; ++slot)
        if (leagues[1]->table[slot][tcrank] >= leagues[1]->table[last][tcrank]) last = slot;
    const int lastclub = leagues[1]->table[last][tcteam];
    click();
    EXPECT_EQ(news->newspage(), 9);
    // The season end frees both leagues, so the club-swap page reads only state the form kept.
    EXPECT_EQ(leagues[0], nullptr);
    EXPECT_EQ(leagues[1], nullptr);
    EXPECT_EQ(leaguekanri->season, seasonno + 1);
    EXPECT_EQ(news->lastteam, lastclub);
    // The season end removes every ranking file in data/tmp.
    EXPECT_TRUE(FindFiles("data/tmp/*.rank").empty());
    shot("news_swap_flow.png");
    if (lastclub != 0) {
        EXPECT_EQ(memo()[0],
                  "ここで、今期div2で最下位となった" + teams[lastclub]->name + "と他のチームの入れ替えができます");
    }
    TStringList history;
    history.LoadFromFile("data/tmp/history.txt");
    // A fresh history holds its header line only, so two lines mean the one finished season was
    // added.
    EXPECT_EQ(history.Count(), 2);
    // Prize money of the season end on top of the titles (division 2 pays at least 100).
    EXPECT_GT(teams[0]->money, money[0] + 100);

    click();
    EXPECT_EQ(news->newspage(), 10);
    EXPECT_EQ(memo()[0], "来期はどの医者を雇いますか");
    // The doctor list opens with row 1 selected, and the hired doctor below is index 0.
    EXPECT_EQ(news->grid->Row(), 1);
    shot("news_doctor_flow.png");
    const int before = teams[0]->money;
    EXPECT_TRUE(errors().empty());
    click();
    EXPECT_EQ(news->newspage(), 11);
    EXPECT_EQ(memo(), (std::vector<std::string>{"本日の番組はここまで", "また次回お会いしましょう"}));
    EXPECT_FALSE(scorerfilesleft());
    // The player's doctor is the cheapest, as the list opened.
    EXPECT_EQ(teams[0]->doctor, 0);
    // Leaving the doctor page on row 1 hires doctor 0 and takes 10 from the money seen on that
    // page.
    EXPECT_EQ(teams[0]->money, before - 10);
}

// The game, the generator and every working file.
fingerprint::Tprint gamenow() { return fingerprint::take(); }

// A season end that fails while writing history.txt leaves the whole game as before and shows its
// page again. Once the file is writable, one click ends the season exactly as a clean run from the
// same start does.
TEST_F(NewsTest, ASeasonEndThatFailsChangesNothingAndTheNextClickEndsTheSeasonOnce) {
    season(26);
    playday(usual);
    // Snapshot of the game before any programme, restored after the reference run so both runs
    // start alike.
    const Tgamesnapshot start;
    auto lastpage = [&] {
        open(newsmatchday);
        // Clicks from the first results page to division 2's assists, the page whose click runs
        // the season end.
        for (int page = pageresults1; page <= pageassists2; ++page) click();
        ASSERT_EQ(news->newspage(), pageassists2);
    };
    // A clean run of the season end, then the same game from the same start.
    lastpage();
    click();
    ASSERT_EQ(news->newspage(), pagenextday);
    // Fingerprint of a good season end, the reference for the repeated one.
    const auto once = gamenow();
    const std::int32_t swapped = news->lastteam;
    // The form is released and disposed of by the pumped events before the game is put back.
    news->Release();
    PumpEvents();
    start.restore();

    lastpage();
    const std::string history = ReadWholeFile("data/tmp/history.txt");
    DeleteFile("data/tmp/history.txt");
    // history.txt becomes a directory with content, so the season end can neither read nor replace
    // it.
    std::filesystem::create_directories("data/tmp/history.txt/unreadable");
    const auto before = gamenow();
    click();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("history.txt"), std::string::npos) << errors()[0];
    EXPECT_EQ(news->newspage(), pageassists2) << "the page of the failed step comes again";
    ASSERT_TRUE(leagues[0] && leagues[1]);
    EXPECT_EQ(leagues[0]->day, 26);
    EXPECT_EQ(leagues[1]->day, 26);
    // The failed step changed neither the game, the generator nor any working file.
    EXPECT_EQ(fingerprint::difference(before, gamenow()), "");
    shot("news_seasonend_failed.png");

    // The directory goes and the saved history comes back, so the next click can write it.
    std::filesystem::remove_all("data/tmp/history.txt");
    AtomicWriteFile("data/tmp/history.txt", history);
    click();
    // Still one error: the earlier one, with none added by the successful retry.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(news->newspage(), pagenextday);
    EXPECT_FALSE(leagues[0]);
    EXPECT_EQ(news->lastteam, swapped);
    // The retried run matches the clean one, so the failed attempt left nothing half done.
    EXPECT_EQ(fingerprint::difference(once, gamenow()), "") << "the season ended once";
    // And the programme goes on to the doctors, not to a matchday's injuries.
    click();
    // After a season end the injuries page asks for next season's doctor instead.
    EXPECT_EQ(news->newspage(), pageinjuries);
    EXPECT_EQ(memo()[0], "来期はどの医者を雇いますか");
}

// The preview shows the next opponent's expected eleven with pitch markers, positions, feet and
// condition values coloured by sign.
TEST_F(NewsTest, PreviewShowsTheOpponentsLineUpMarkersAndConditionColours) {
    season(10);
    playday(usual);
    // The next day's opponent, with one player in form and one out of it.
    const Tleague& mine = *leagues[leaguekanri->mydiv - 1];
    // The player's club is the first side of fixture 0 on day 11, so side 1 is the opponent's
    // slot, and tcteam turns it into a club index.
    const int opp = mine.table[mine.schedule[11][0][1]][tcteam];
    Tteam& o = *teams[opp];
    o.menber[2]->motivation = 100;  // condition 10 - 5 + form
    o.menber[2]->form = 0;
    // Motivation 0 gives -5 and 50 gives 0, so rows 5 and 7 test a negative and a neutral value.
    o.menber[4]->motivation = 0;
    o.menber[4]->form = 0;
    o.menber[6]->motivation = 50;
    o.menber[6]->form = 0;
    open(0);
    click();
    click();
    click();
    ASSERT_EQ(news->newspage(), 9);
    EXPECT_EQ(lbtext(), o.name + "の予想戦術");
    EXPECT_EQ(memo(), (std::vector<std::string>{"次節、" + teams[0]->name + "は" + o.name + "と対戦します",
                                                o.name + "の予想スタメンとフォーメーションを見てみましょう"}));
    // Twelve rows: the header plus the eleven starters, one per player in squad order.
    EXPECT_EQ(news->grid->RowCount(), 12);
    EXPECT_EQ(news->grid->FixedCols(), 1);
    EXPECT_EQ(news->grid->Left(), 300);
    EXPECT_EQ(news->grid->Width(), 335);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(cell(0, i + 1), Format("%.2d", i + 1));
        EXPECT_EQ(cell(1, i + 1), o.menber[i]->name);
        TPoint corner;
        // posconvert gives the player's pitch corner; the marker sits 10 to its right at three
        // quarters of its height.
        o.posconvert(corner, i, true);
        EXPECT_TRUE(news->Label[i]->Visible());
        EXPECT_EQ(news->Label[i]->Left(), corner.X + 10);
        EXPECT_EQ(news->Label[i]->Top(), 3 * corner.Y / 4);
        EXPECT_EQ(news->Label[i]->Caption(), Format("%.2d", i + 1));
    }
    const std::vector<std::string> pos{"GK", "CB", "DM", "OV", "AM", "SH", "FW"};
    // Column 3 holds one of the position codes and column 11 a foot, R or L.
    EXPECT_NE(std::find(pos.begin(), pos.end(), cell(3, 1)), pos.end());
    EXPECT_TRUE(cell(11, 1) == "R" || cell(11, 1) == "L");
    EXPECT_EQ(cell(14, 3), "5");
    EXPECT_EQ(cell(14, 5), "-5");
    // Row 1 is the selected row; rows 3 and 5 are not.
    EXPECT_GT(pixels(1, 3, magenta), 5);
    EXPECT_EQ(pixels(1, 3, teal), 0);
    EXPECT_GT(pixels(1, 5, teal), 5);
    EXPECT_EQ(pixels(1, 5, magenta), 0);
    EXPECT_EQ(pixels(1, 7, magenta) + pixels(1, 7, teal), 0);
    shot("news_preview.png");
}

// A friendly shows its single result, then its closing leads back to the title screen. The title's
// fresh game is made only once the name file can be read.
TEST_F(NewsTest, FriendlyShowsItsResultAndEndsOnTheRoadToTheTitle) {
    // The friendly's season: clubs 0 and 1 in division 2's first fixture, both days 18.
    leaguekanri->div2list = "0,1,1,1,1,1,1,1,1,1";
    leaguekanri->seasonstart();
    leagues[0]->day = leagues[1]->day = 18;
    leagues[1]->schedule[18][0] = {0, 1};
    // The first side's file has two goal lines and the second side's is empty, so the score reads
    // "2 - 0".
    AtomicWriteFile("data/tmp/200", ToCp932("12分　09甲\r\n70分　Own Goal\r\n"));
    AtomicWriteFile("data/tmp/201", "");
    // Mode 11 opens the friendly's programme, whose result page is 12.
    open(11);
    click();
    EXPECT_EQ(news->newspage(), 12);
    EXPECT_EQ(memo(), (std::vector<std::string>{teams[0]->name + "対" + teams[1]->name + "の結果です"}));
    EXPECT_EQ(news->grid->RowCount(), 2);
    EXPECT_EQ(cell(1, 1), teams[0]->name);
    EXPECT_EQ(cell(3, 1), teams[1]->name);
    EXPECT_EQ(cell(2, 1), "2 - 0");
    // A friendly has no home and away markers.
    EXPECT_EQ(cell(0, 1), "");
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(news->memo[0][0]->Lines().Lines(), (std::vector<std::string>{"12分　09甲", "70分　Own Goal"}));
    EXPECT_TRUE(news->memo[0][1]->Visible());
    // Only fixture 0 has a result, so the second fixture's scorer memos stay hidden.
    EXPECT_FALSE(news->memo[1][0]->Visible());
    EXPECT_TRUE(errors().empty());
    shot("news_friendly.png");

    const Tteam* friendlyclub = teams[0].get();
    // While the title's fresh game cannot be made, the closing page stays over the
    // friendly's game; the click after goes on to the title.
    const std::string names = ReadWholeFile("data/name/name1-1.txt");
    // Without this name file the title's fresh game cannot be built, which makes the click fail.
    std::filesystem::remove("data/name/name1-1.txt");
    click();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("data/name/name1-1.txt"), std::string::npos) << errors()[0];
    ASSERT_FALSE(news.isNull());
    EXPECT_EQ(memo(), (std::vector<std::string>{"本日の番組はここまで", "また次回お会いしましょう"}));
    EXPECT_TRUE(title.isNull());
    // The friendly's clubs and leagues are still in place after the failed click.
    EXPECT_EQ(teams[0].get(), friendlyclub);
    EXPECT_NE(leagues[1], nullptr);
    AtomicWriteFile("data/name/name1-1.txt", names);
    // Clearing the boxes empties the error list for the retry.
    boxes.Clear();
    click();
    // On the road back to the title the friendly's game state is freed and the title
    // makes a fresh one.
    EXPECT_EQ(leagues[0], nullptr);
    EXPECT_EQ(leagues[1], nullptr);
    ASSERT_NE(teams[0], nullptr);
    EXPECT_NE(teams[0].get(), friendlyclub);
    ASSERT_NE(leaguekanri, nullptr);
    // The title's fresh game starts at season 1.
    EXPECT_EQ(leaguekanri->season, 1);
    EXPECT_FALSE(FileExists("data/tmp/200"));
    PumpEvents();
    EXPECT_TRUE(news.isNull());
    EXPECT_FALSE(title.isNull());
}

// Pages 13 to 16 run before the season starts; the click on page 16 starts it and lands on page 18
// without a second click.
TEST_F(NewsTest, AfterTheTransferWindowTheNewsReportsPromotesAndStartsTheSeason) {
    // Puts a trade file where the transfer window leaves one, for the pages that report it.
    ASSERT_TRUE(CopyFile("data/trade.txt", "data/tmp/trade.txt"));
    open(13);
    EXPECT_EQ(news->newspage(), 13);
    for (int page : {14, 15, 16}) {
        click();
        EXPECT_EQ(news->newspage(), page);
        EXPECT_EQ(leagues[0], nullptr);
    }
    EXPECT_TRUE(news->Pyouth->Visible());
    // Page 17 starts the season and page 18 follows without a click.
    click();
    ASSERT_NE(leagues[0], nullptr);
    EXPECT_EQ(news->newspage(), 18);
    EXPECT_EQ(leagues[0]->day, 0);
    EXPECT_EQ(leagues[1]->day, 0);
    EXPECT_FALSE(news->Pyouth->Visible());
    const Tleague& mine = *leagues[leaguekanri->mydiv - 1];
    // On day 0 the preview names the opponent from schedule[0], fixture 0, side 1.
    EXPECT_EQ(lbtext(), teams[mine.table[mine.schedule[0][0][1]][tcteam]]->name + "の予想戦術");
    click();
    EXPECT_EQ(news->newspage(), 19);
    EXPECT_EQ(lbtext(), "怪我人情報");
    EXPECT_TRUE(errors().empty());
    click();
    EXPECT_EQ(news->newspage(), 20);
    EXPECT_EQ(memo(), (std::vector<std::string>{"本日の番組はここまで", "また次回お会いしましょう"}));
    EXPECT_EQ(leagues[0]->day, 0);
}

// Runs for the club site and for a matchday programme. The first close meets the scripted box
// double; the second meets a real QMessageBox answered with Return.
TEST_F(NewsTest, ACloseRequestAsksWithNoFirstAndReturnKeepsTheGame) {
    // はい would end the game unsaved: the question's default is いいえ, so a close request
    // and then Return leave the game as it was.
    season(5);
    playday(usual);
    for (const int mode : {newsclubsite, 0}) {
        SCOPED_TRACE(mode == newsclubsite ? "club site" : "matchday programme");
        open(mode);
        const int page = news->newspage();
        boxes.Clear();
        news->close();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].buttons, mbYesNo);
        EXPECT_EQ(boxes.Shown()[0].defaultButton, mbNo);
        EXPECT_FALSE(Application->Terminated()) << "unscripted, the double answers as Return does";

        // Without a box provider the real box is shown modally; the zero timer fires inside its
        // event loop, reads its text and presses Return.
        SetBoxProvider(nullptr);
        std::string asked;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            if (auto* mb = qobject_cast<QMessageBox*>(box)) asked = mb->text().toStdString();
            KeyStrokeIn(box, Qt::Key_Return);
        });
        news->close();
        SetBoxProvider(&boxes);
        PumpEvents();
        EXPECT_EQ(asked, "ゲームを終了しますか？（セーブしていない進行は失われます）");
        EXPECT_FALSE(Application->Terminated());
        ASSERT_FALSE(news.isNull());
        // The form is still on the page it showed before the close request.
        EXPECT_EQ(news->newspage(), page);
        news->Free();
    }
}

// The club-site menu opens pages in any order, the preview included, and pays no prize even on day
// 26. It also folds, ignores clicks below its rows and lists past seasons.
TEST_F(NewsTest, ClubSiteMenuOpensThePagesInAnyOrderAndPaysNoPrize) {
    season(26);  // the last matchday still to be played
    playday(usual);
    // Ranks are computed for both divisions before the menu opens.
    leagues[1]->rankcalc();
    leagues[0]->rankcalc();
    leagues[1]->goalranklist = TStringList(
        {Format("%.2d,", 8) + teams[0]->name + "," + teams[0]->menber[9]->name + ",00"});
    std::array<int, teamcount> money{};
    for (int c = 0; c < teamcount; ++c) money[c] = teams[c]->money;
    // Mode -1 opens the club site: menu shown, caster's text and pictures hidden.
    open(-1);
    EXPECT_EQ(news->Caption(), teams[0]->name + ".com");
    EXPECT_TRUE(news->gridmenu->Visible());
    EXPECT_FALSE(news->memomes->Visible());
    EXPECT_FALSE(news->Image2->Visible());
    EXPECT_FALSE(news->Image3->Visible());
    EXPECT_EQ(news->gridmenu->Cells(0, 0), "メニュー");
    EXPECT_EQ(news->gridmenu->Cells(0, 10), "終了");
    shot("news_menu.png");

    auto row = [&](int r) {
        const TRect rc = news->gridmenu->CellRect(0, r);
        ClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    };
    // A mixed order, so no page can rely on the one before it; row 7 is the preview and its title
    // ends with the opponent's name.
    const std::vector<std::pair<int, std::string>> order{
        {5, "DIV2得点ランク"}, {1, "DIV1順位表"},        {7, ""}, {3, "DIV1アシストランク"}, {4, "DIV2順位表"},
        {2, "DIV1得点ランク"}, {6, "DIV2アシストランク"}};
    for (const auto& [r, title] : order) {
        row(r);
        EXPECT_TRUE(news->grid->Visible()) << r;
        if (r == 7) {
            EXPECT_EQ(lbtext().substr(lbtext().size() - std::string("の予想戦術").size()), "の予想戦術");
            EXPECT_TRUE(news->Label[0]->Visible());
            continue;
        }
        EXPECT_EQ(lbtext(), title) << r;
        EXPECT_FALSE(news->Label[0]->Visible()) << r;
        if (r == 5) {
            // Day 26 in the menu: no title line, no yellow leader.
            EXPECT_EQ(memo(), (std::vector<std::string>{"DIV2の得点ランキングです"}));
            EXPECT_EQ(cell(0, 1), "1");
            EXPECT_EQ(pixels(0, 1, yellow), 0);
        }
    }
    // No club's money moved, so the menu never pays a title.
    for (int c = 0; c < teamcount; ++c) EXPECT_EQ(teams[c]->money, money[c]) << c;
    EXPECT_EQ(leagues[0]->day, 26);

    // A click outside the rows does nothing; row 0 folds and unfolds the menu.
    const std::string before = lbtext();
    // Making the menu taller than its rows lets y = 288 hit no row.
    news->gridmenu->TControl::SetHeight(290);
    ClickAt(news->gridmenu, 5, 288);
    EXPECT_EQ(lbtext(), before);
    row(0);
    // Row 0 folds the menu to 30 pixels and a second click restores 290.
    EXPECT_EQ(news->gridmenu->TControl::Height(), 30);
    row(0);
    EXPECT_EQ(news->gridmenu->TControl::Height(), 290);

    // The history, with one finished season.
    TStringList history;
    history.LoadFromFile("data/tmp/history.txt");
    // Appends one season line after the header, so the history grid has two rows.
    history.Add("1,2,3,10,8,8,40,35,5,38");
    history.SaveToFile("data/tmp/history.txt");
    row(9);
    EXPECT_EQ(lbtext(), "過去の成績");
    EXPECT_TRUE(news->grid->Visible());
    EXPECT_EQ(news->grid->RowCount(), 2);
    EXPECT_EQ(news->grid->RowCommaText(1), "1,2,3,10,8,8,40,35,5,38");
    EXPECT_EQ(cell(0, 0), "年");
    shot("news_history.png");
    EXPECT_TRUE(errors().empty());
}

// Each burst, whether a click with a second press just out of range, a double click or a triple
// click, turns exactly one page.
TEST_F(NewsTest, ADoubleOrTripleClickOnTheCastersTextTurnsOnePage) {
    // Also when the second press comes just beyond the double-click distance.
    season(5);
    playday(usual);
    open(0);
    const int moved = QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1;
    const std::vector<std::pair<std::string, std::function<void()>>> bursts{
        {"moved",
         [&] {
             ClickAt(news->memomes, 30, 30);
             QuickPressAt(news->memomes, 30 + moved, 30);
         }},
        {"double", [] { DoubleClickAt(news->memomes, 30, 30); }},
        {"triple", [] { TripleClickAt(news->memomes, 30, 30); }},
    };
    int b = 0;
    for (const int page : {1, 5, 9, 10, 11}) {
        // b cycles through the three bursts, so five pages use moved, double, triple, moved,
        // double.
        const auto& [what, burst] = bursts[b++ % bursts.size()];
        burst();
        EXPECT_EQ(news->newspage(), page) << what;
    }
}

TEST_F(NewsTest, TheStudioPictureShowsWholeOnEveryPage) {
    // news.jpg is a JPEG: no colour of it is cut away, its bottom-left one included.
    season(5);
    playday(usual);
    open(0);
    const TBitmap& studio = *news->Image1->Picture();
    // The key colour is the picture's bottom-left pixel.
    const TColor key = studio.Image().pixel(0, studio.Height() - 1) & 0xFFFFFFu;
    for (int page = 0; page < 3; ++page) {
        const QImage shown = news->Client()->grab().toImage();
        QRegion covered;
        for (QWidget* c : news->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible() && c != news->Image1->Widget()) covered += c->geometry();
        int keyed = 0, wrong = 0;
        for (int y = 0; y < studio.Height(); ++y)
            for (int x = 0; x < studio.Width(); ++x) {
                const TColor c = studio.Image().pixel(x, y) & 0xFFFFFFu;
                if (c != key || covered.contains(QPoint(x, y))) continue;
                ++keyed;
                // A key-coloured pixel shown in another colour means that colour was cut away.
                wrong += (shown.pixel(x, y) & 0xFFFFFFu) != c;
            }
        EXPECT_GT(keyed, 0) << page;
        EXPECT_EQ(wrong, 0) << "page " << news->newspage();
        // The check repeats on the opening and on the next two pages.
        click();
    }
}

// A double click on the end row closes the site once and leaves one main screen, not two.
TEST_F(NewsTest, ADoubleClickOnTheClubSitesEndRowOpensOneMainScreen) {
    open(-1);
    const TRect rc = news->gridmenu->CellRect(0, 10);
    DoubleClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    PumpEvents();
    EXPECT_TRUE(news.isNull());
    int mains = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) mains += dynamic_cast<Tmain*>(w) != nullptr;
    EXPECT_EQ(mains, 1);
    EXPECT_FALSE(mainform.isNull());
}

// Between seasons rows 0 to 8 only show the off-season text with the grid hidden, and row 0 does
// not fold the menu.
TEST_F(NewsTest, ClubSiteMenuBetweenSeasons) {
    open(-1);
    auto row = [&](int r) {
        const TRect rc = news->gridmenu->CellRect(0, r);
        ClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    };
    for (int r = 0; r <= 8; ++r) {
        // The label is cleared and the grid shown before each row, so each row must set both
        // itself.
        news->lb->SetCaption("");
        news->grid->Show();
        row(r);
        EXPECT_EQ(lbtext(), "シーズンオフです") << r;
        EXPECT_FALSE(news->grid->Visible()) << r;
    }
    EXPECT_EQ(news->gridmenu->TControl::Height(), 290);
    // A history of its header line only, and an empty one.
    row(9);
    EXPECT_EQ(lbtext(), "過去の成績はありません");
    EXPECT_FALSE(news->grid->Visible());
    shot("news_history_none.png");
    // An empty history file reads the same as one holding only its header.
    AtomicWriteFile("data/tmp/history.txt", "");
    row(9);
    EXPECT_EQ(lbtext(), "過去の成績はありません");
    EXPECT_TRUE(errors().empty());
    // The programme's page click does nothing in the menu.
    news->memomesClick(nullptr);
    EXPECT_EQ(news->newspage(), -1);
}

// With no season day the preview row shows nothing and raises no error.
TEST_F(NewsTest, NoPreviewOutsideTheSeasonsDays) {
    season(-1);
    open(-1);
    const TRect rc = news->gridmenu->CellRect(0, 7);
    ClickAt(news->gridmenu, rc.Left + 5, rc.Top + 5);
    EXPECT_FALSE(news->grid->Visible());
    EXPECT_FALSE(news->Label[0]->Visible());
    EXPECT_EQ(lbtext(), "");
    EXPECT_TRUE(errors().empty());
}

// A menu press during a matchday programme changes neither the title nor the page.
TEST_F(NewsTest, TheMenuIsNoInputOfAProgramme) {
    season(2);
    playday(usual);
    open(0);
    click();
    const std::string title = lbtext();
    news->gridmenuMouseDown(nullptr, mbLeft, 0, 5, 30);
    EXPECT_EQ(lbtext(), title);
    EXPECT_EQ(news->newspage(), 1);
}

}  // namespace
