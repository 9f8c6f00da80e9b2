// Two whole seasons played through the windows as a player plays them, with a fixed seed
// and the manual clock: a new game, the transfer window with the player's own offers and
// the answer sheets, the youth promotion, matchdays watched (a substitution and a position
// swap in the panel beside the match) and skipped, the club-site menu, saving and loading
// in a season and between seasons, the season end with promotion, relegation and the club
// swap, the doctors, and a friendly between two exported clubs back to the title. The
// second season is played in division 1 (the test moves the club up if the first did not).
// The game's invariants are checked at every step.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "testsupport/GameFolder.h"
#include "game/Fmain.h"
#include "game/Fnews.h"
#include "game/Fsave.h"
#include "game/Ftitle.h"
#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "match/Ftactics.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"
#include "transfer/Fplayer.h"
#include "transfer/Ftrade.h"
#include "transfer/Utrade.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/GameCheck.h"

namespace {

using Tmoney = std::array<std::int32_t, teamcount>;

class WholeGame : public GameFolderTest {
protected:
    void SetUp() override {
        // Before anything seeds the random generator; WG_SEED plays another game.
        setenv("SOCCER_SEED", getenv("WG_SEED") ? getenv("WG_SEED") : "20261216", 1);
        GameFolderTest::SetUp();
    }
    void TearDown() override {
        GameFolderTest::TearDown();
        unsetenv("SOCCER_SEED");
    }

    // ---- the invariants ------------------------------------------------------------------

    void checkstate(const std::string& when) {
        ++checks;
        gamecheck::checkgame(when);
    }

    // No goal file of a match and no scorer list of a news programme is left behind.
    static std::vector<std::string> strayfiles() {
        std::vector<std::string> out;
        for (const TSearchRec& f : FindFiles("data/tmp/*"))
            if (f.Name != "history.txt" && f.Name != "save.dat") out.push_back(f.Name);
        return out;
    }

    static Tmoney money() {
        Tmoney m{};
        for (int c = 0; c < teamcount; ++c) m[c] = teams[c]->money;
        return m;
    }

    // The game as a save slot would hold it now.
    static std::string image() {
        TStringList history;
        history.LoadFromFile("data/tmp/history.txt");
        return savefileimage(teams, *leaguekanri, leagues, history.Lines());
    }

    static int played() {
        const auto& r = leagues[0]->table[0];
        return r[tcwon] + r[tcdrawn] + r[tclost];
    }

    void problemsfree(const std::string& when) {
        std::string all;
        for (const auto& b : boxes.Shown())
            if (b.kind == bkError || b.kind == bkMessage) all += "[" + b.caption + "] " + b.text + "\n";
        EXPECT_TRUE(all.empty()) << when << ":\n" << all;
        boxes.Clear();
    }

    // ---- the roads ---------------------------------------------------------------------------

    static void click(TControl* c) {
        ClickAt(c, 5, 5);
        PumpEvents();
    }
    static void clickcell(TStringGridView* g, int col, int row, TMouseButton b = mbLeft) {
        const TRect r = g->CellRect(col, row);
        ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, b);
        PumpEvents();
    }
    static void dblclickcell(TStringGridView* g, int col, int row) {
        const TRect r = g->CellRect(col, row);
        DoubleClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        PumpEvents();
    }
    template <class T>
    static bool open(const TFormRef<T>& f) {
        return f && !f->Released();
    }
    // The open player sheets in the order of their offers (the toolkit lists its windows
    // in no fixed order, and the seed must play the same game every time).
    static std::vector<Tplayerdata*> sheets() {
        std::vector<Tplayerdata*> out;
        for (QWidget* q : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<Tplayerdata*>(q); s && !s->Released()) out.push_back(s);
        std::sort(out.begin(), out.end(), [](const Tplayerdata* a, const Tplayerdata* b) {
            return std::make_pair(a->offerno, a->sheetkey()) < std::make_pair(b->offerno, b->sheetkey());
        });
        return out;
    }

    // Saves the game into a new slot through the save window of the main screen; returns
    // the slot's bytes, which must be the game's image.
    std::string saveslot(const std::string& name) {
        mainform->menusave->Click();
        PumpEvents();
        EXPECT_TRUE(open(save));
        if (!open(save)) return "";
        boxes.AnswerText(name);
        click(save->Pnewfile);
        EXPECT_FALSE(open(save));
        const std::string bytes = ReadWholeFile("data/savedata/" + name + ".dat");
        EXPECT_EQ(bytes, image());
        problemsfree("saving " + name);
        return bytes;
    }

    // Back to the title through the main screen's menu, then the slot loaded through the
    // save window: the loaded game must be the saved one.
    void loadslot(const std::string& name, const std::string& saved) {
        mainform->tomenu->Click();
        PumpEvents();
        ASSERT_TRUE(open(title));
        EXPECT_NE(image(), saved);  // the title made a fresh game
        click(title->Pload);
        ASSERT_TRUE(open(save));
        int row = -1;
        for (int r = 1; r < save->grid->RowCount(); ++r)
            if (save->grid->Cells(0, r) == name) row = r;
        ASSERT_GT(row, 0) << name;
        clickcell(save->grid, 0, row);
        click(save->P0);
        problemsfree("loading " + name);
        ASSERT_TRUE(open(mainform));
        EXPECT_FALSE(open(title));
        EXPECT_EQ(image(), saved) << "loaded " << name;
        checkstate("loaded " + name);
    }

    // Exports club 0 through the main screen's vsdata menu.
    void exportclub(const std::string& name) {
        mainform->vssave->Click();
        PumpEvents();
        ASSERT_TRUE(open(save));
        boxes.AnswerText(name);
        boxes.AnswerText("whole game " + name);
        click(save->Pnewfile);
        EXPECT_FALSE(open(save));
        const Tvsclub club = loadvsfile("data/vs/" + name + ".dat", 0);
        EXPECT_EQ(club.team->name, teams[0]->name);
        EXPECT_EQ(club.comment, "whole game " + name);
        problemsfree("exporting " + name);
    }

    // The transfer window from the main screen's NEXT to the news after it. In week 1 and
    // 2 the player makes offers for the two best recommended players; on the answer sheets
    // he refuses the first offer that may be refused and accepts the others.
    void transferwindow(int season) {
        ASSERT_TRUE(open(mainform));
        ASSERT_EQ(mainform->nextstep(), 0);
        const Tmoney before = money();
        boxes.AnswerButton(mrYes);
        click(mainform->Pnext);
        ASSERT_TRUE(open(tradetop)) << "no transfer window";
        EXPECT_FALSE(open(mainform));
        checkstate("transfer window open");
        for (int week = 1; week <= 3; ++week) {
            SCOPED_TRACE("season " + IntToStr(season) + " week " + IntToStr(week));
            Ttradetop& w = *tradetop;
            ASSERT_EQ(w.tradestep(), 1);
            if (week < 3)
                for (int r = 1; r <= 2 && r < w.grid2->RowCount(); ++r) {
                    dblclickcell(w.grid2, 1, r);
                    ASSERT_TRUE(open(playerdata));
                    click(playerdata->Poffer);
                    ++ownoffers;
                }
            if (week == 1) RenderToPng(&w, ScreenPath("wholegame_trade_offers.png"));
            click(w.Pnext);
            click(w.Pnext);
            ASSERT_EQ(w.tradestep(), 3);
            std::vector<Tplayerdata*> answers = sheets();
            if (answers.empty())
                std::printf("season %d week %d: no computer club made an offer for a player of the club\n", season,
                            week);
            bool refused = false;
            for (Tplayerdata* s : answers) {
                EXPECT_TRUE(s->ptradey->Visible());
                if (!refused && s->ptraden->Visible()) {
                    if (!answershot) answershot = RenderToPng(s, ScreenPath("wholegame_answer.png"));
                    click(s->ptraden);
                    refused = true;
                    ++refusals;
                } else {
                    click(s->ptradey);
                    ++acceptances;
                }
            }
            EXPECT_TRUE(sheets().empty());
            click(w.Pnext);
            checkstate("after the moves of week " + IntToStr(week));
            if (week < 3) click(w.Pnext);
        }
        EXPECT_EQ(tradetop->Pnext->Caption(), "移籍終了");
        // Money moved only with the players: each seller got and each buyer paid the price
        // of the moves of the trade file (retirements have no buyer).
        Tmoney expected = before;
        TStringList file;
        file.LoadFromFile(tradefilename);
        int moves = 0;
        for (int i = 1; i < file.Count(); ++i) {
            const std::vector<std::string> items = SplitCommaText(file[i]);
            if (items.size() != 7) continue;
            const int price = StrToInt(items[2]), seller = StrToInt(items[5]), buyer = StrToInt(items[6]);
            ASSERT_TRUE(buyer >= 0 && buyer < teamcount) << file[i];
            if (seller != freeagentclub) expected[seller] += price;
            expected[buyer] -= price;
            ++moves;
        }
        EXPECT_GT(moves, 0);
        EXPECT_EQ(money(), expected) << "money moved only with the players";
        click(tradetop->Pnext);
        EXPECT_FALSE(trade);
        EXPECT_FALSE(open(tradetop));
        ASSERT_TRUE(open(news));
        EXPECT_EQ(news->newspage(), 13);
        problemsfree("transfer window");
        checkstate("after the transfer window");
    }

    // Turns the pages of the news until it hands over. On the youth page the player promotes
    // his first youth player; on the season-end page he takes the first exported club in
    // place of the last of division 2 (when `swap`); on the doctor page he hires the doctor
    // of the last row offered. What the season end must do is checked on the way.
    void runnews(bool swap = false) {
        for (int turn = 0; turn < 60 && open(news); ++turn) {
            Tnews& n = *news;
            const int page = n.newspage();
            if (page == 16 && n.Pyouth->Visible() && n.grid->Visible() && !youthdone) {
                const std::size_t members = teams[0]->menber.size(), youth = teams[0]->youth.size();
                const Tmoney before = money();
                clickcell(n.grid, 1, 1);
                RenderToPng(&n, ScreenPath("wholegame_youth.png"));
                click(n.Pyouth);
                EXPECT_EQ(teams[0]->menber.size(), members + 1);
                EXPECT_EQ(teams[0]->youth.size(), youth - 1);
                EXPECT_EQ(money(), before);
                youthdone = true;
                ++promoted;
                checkstate("youth promoted");
                if (!open(news)) break;
                continue;
            }
            if (n.ListBox1->Visible() && n.lastteam > 0 && swap && !swapdone) {
                ASSERT_GT(n.ListBox1->Items().Count(), 0);
                const std::int32_t last = n.lastteam;
                const std::int32_t kept = teams[last]->money;
                std::string picked;
                // A click on the first item.
                ClickAt(n.ListBox1, 20, 6);
                PumpEvents();
                ASSERT_EQ(n.ListBox1->ItemIndex(), 0);
                picked = n.ListBox1->Items()[0];
                const Tvsclub file = loadvsfile("data/vs/" + picked + ".dat", last);
                EXPECT_EQ(teams[last]->name, file.team->name);
                EXPECT_EQ(teams[last]->money, kept);
                EXPECT_EQ(teams[last]->menber.size(), file.team->menber.size());
                RenderToPng(&n, ScreenPath("wholegame_swap.png"));
                swapdone = true;
                swapped = last;
                checkstate("club swapped");
            }
            if (page == 10 && !seasonruns() && n.grid->Visible() && !doctordone) {
                ASSERT_GT(n.grid->RowCount(), 1);
                const int row = n.grid->RowCount() - 1;
                clickcell(n.grid, 0, row);
                ASSERT_EQ(n.grid->Row(), row);
                doctorprice = StrToInt(n.grid->Cells(1, row));
                doctorrow = row;
                beforedoctor = teams[0]->money;
                RenderToPng(&n, ScreenPath("wholegame_doctor.png"));
                doctordone = true;
            }
            // The last day's ranking pages are over: the next turn ends the season.
            if (seasonruns() && leagues[0]->day == leaguedays - 1 && page == 8) {
                for (int k = 0; k < 2; ++k) {
                    std::array<int, leagueslots> place{};
                    for (int s = 0; s < leagueslots; ++s) place[s] = s;
                    const Tleague& l = *leagues[k];
                    std::stable_sort(place.begin(), place.end(),
                                     [&](int a, int b) { return l.table[a][tcrank] < l.table[b][tcrank]; });
                    finalorder[k].clear();

                    for (int s : place) finalorder[k].push_back(l.table[s][tcteam]);
                }
                beforeend = money();
                const auto& mine = leagues[leaguekanri->mydiv - 1]->table[0];
                historyline = Format("%d,%d,%d", leaguekanri->season, leaguekanri->mydiv, mine[tcrank] + 1);
                for (int col : {tcwon, tcdrawn, tclost, tcfor, tcagainst, tcdiff, tcpoints})
                    historyline += "," + IntToStr(mine[col]);
            }
            const bool running = seasonruns();
            ClickAt(n.memomes, 30, 30);
            PumpEvents();
            if (running && !seasonruns()) seasonended();
        }
        EXPECT_FALSE(open(news)) << "the news did not end";
    }

    static bool seasonruns() { return leagues[0] != nullptr; }

    // Just after the season end: prizes by final place, two up and two down.
    void seasonended() {
        ++seasonends;
        const Tmoney after = money();
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < leagueslots; ++i) {
                const int c = finalorder[k][i];
                EXPECT_EQ(after[c] - beforeend[c], Tleaguekanri::prize(k + 1, i)) << "club " << c;
            }
        std::set<std::string> d1, want1;
        for (const std::string& s : SplitCommaText(leaguekanri->div1list)) d1.insert(s);
        for (int i = 0; i < 8; ++i) want1.insert(Format("%.2d", finalorder[0][i]));
        want1.insert(Format("%.2d", finalorder[1][0]));
        want1.insert(Format("%.2d", finalorder[1][1]));
        EXPECT_EQ(d1, want1) << "promotion and relegation";
        TStringList history;
        history.LoadFromFile("data/tmp/history.txt");
        ASSERT_GT(history.Count(), 1);
        EXPECT_EQ(history[history.Count() - 1], historyline) << "the season's line of the history";
        std::printf(
            "season end: up %02d %02d, down %02d %02d, last of division 2 %02d, the player's club in division %d\n",
            finalorder[1][0], finalorder[1][1], finalorder[0][8], finalorder[0][9], finalorder[1][9],
            leaguekanri->mydiv);
    }

    // One matchday from the main screen, skipped: the mwatchn radio, NEXT, NEXT, the news.
    void skipday() {
        ASSERT_TRUE(open(mainform));
        const Tmoney before = money();
        const int day = leagues[0]->day, was = played();
        click(mainform->mwatchn);
        ASSERT_TRUE(mainform->mwatchn->Checked());
        click(mainform->Pnext);
        ASSERT_TRUE(open(mainform));
        ASSERT_EQ(mainform->nextstep(), 2);
        EXPECT_EQ(played(), was + 1) << "the skip loop books the matchday";
        click(mainform->Pnext);
        ASSERT_TRUE(open(news));
        afterday(day, before);
        ++skipped;
    }

    // The news of a matchday from its first page to the main screen, then the checks.
    void afterday(int day, const Tmoney& before) {
        const bool last = day == leaguedays - 1;
        runnews(swapwanted);
        ASSERT_TRUE(open(mainform));
        problemsfree("matchday " + IntToStr(day));
        EXPECT_EQ(strayfiles(), std::vector<std::string>{}) << "after matchday " << day;
        if (!last) {
            ASSERT_TRUE(seasonruns());
            EXPECT_EQ(leagues[0]->day, day + 1);
            EXPECT_EQ(money(), before) << "a matchday moves no money";
        } else {
            EXPECT_FALSE(seasonruns());
            ASSERT_TRUE(doctordone);
            EXPECT_EQ(teams[0]->money, beforedoctor - doctorprice) << "the player's doctor is paid";
            EXPECT_EQ(teams[0]->doctor, doctorrow - 1);
        }
        checkstate("after matchday " + IntToStr(day));
    }

    // One matchday watched: NEXT, NEXT, the match frames on the idle handler with 17 ms a
    // frame at top speed; in the second half a substitution and a position swap in the panel.
    void watchday() {
        ASSERT_TRUE(open(mainform));
        const Tmoney before = money();
        const int day = leagues[0]->day;
        ASSERT_TRUE(mainform->mwatchy->Checked());
        click(mainform->Pnext);
        click(mainform->Pnext);
        ASSERT_TRUE(open(MATCH));
        ASSERT_TRUE(open(tactics));
        ASSERT_TRUE(matchdata);
        ASSERT_TRUE(tactics->inmatch());
        matchdata->Scspeed->SetPosition(6);
        bool changed = false;
        int framescount = 0;
        for (; framescount < 20000 && open(MATCH) && !MATCH->ended(); ++framescount) {
            clock.Advance(17);
            Application->DoIdle();
            if (!changed && open(MATCH) && MATCH->game && MATCH->tick > 30000 && MATCH->game->goalcount == 0) {
                changed = true;
                const TPoint p4 = {tactics->marker[4]->Left(), tactics->marker[4]->Top()};
                const TPoint p7 = {tactics->marker[7]->Left(), tactics->marker[7]->Top()};
                // The substitution: bench row 12 selected in the data panel, right click on
                // slot 3. A club down to eleven has no bench.
                if (teams[0]->menber.size() >= 12) {
                    const std::string sub = teams[0]->getmenber(11)->name;
                    clickcell(matchdata->grid1, 1, 12);
                    ASSERT_EQ(matchdata->grid1->Row(), 12);
                    MouseDownAt(tactics->marker[3], 6, 6, mbRight);
                    MouseUpAt(tactics->marker[3], 6, 6, mbRight);
                    EXPECT_EQ(MATCH->game->change[0], (Tchange{3, 11}));
                    EXPECT_EQ(MATCH->game->man[0][3].name.str(), sub);
                    ++substitutions;
                } else {
                    std::printf("matchday %d: club 0 has no bench, no substitution\n", day);
                }
                // The swap: row 5 selected, right click on marker 7.
                clickcell(matchdata->grid1, 1, 5);
                ASSERT_EQ(matchdata->grid1->Row(), 5);
                MouseDownAt(tactics->marker[7], 6, 6, mbRight);
                MouseUpAt(tactics->marker[7], 6, 6, mbRight);
                EXPECT_EQ((TPoint{tactics->marker[4]->Left(), tactics->marker[4]->Top()}), p7);
                EXPECT_EQ((TPoint{tactics->marker[7]->Left(), tactics->marker[7]->Top()}), p4);
                RenderToPng(MATCH, ScreenPath("wholegame_match.png"));
                RenderToPng(tactics, ScreenPath("wholegame_panel.png"));
                // The match takes the swapped places on its next frame.
                clock.Advance(17);
                Application->DoIdle();
                ASSERT_TRUE(open(MATCH));
                if (MATCH->game) {
                    EXPECT_EQ(MATCH->game->man[0][4].homex, p7.X + 6);
                    EXPECT_EQ(MATCH->game->man[0][7].homex, p4.X + 6);
                }
            }
        }
        EXPECT_TRUE(changed) << "no frame for the substitution";
        PumpEvents();
        ASSERT_TRUE(open(news)) << "the match did not hand over to the news after " << framescount << " frames";
        EXPECT_FALSE(open(MATCH));
        EXPECT_EQ(played(), day + 1);
        std::printf("watched matchday %d in %d frames\n", day, framescount);
        afterday(day, before);
        ++watched;
    }

    // The club-site menu from the main screen: a few pages, then back.
    // Between seasons the league pages say it is the off-season.
    void clubsite() {
        ASSERT_TRUE(open(mainform));
        const fingerprint::Tprint before = fingerprint::take();
        click(mainform->Pnews);
        ASSERT_TRUE(open(news));
        EXPECT_FALSE(open(mainform));
        Tnews& n = *news;
        for (int r : {1, 4, 2, 6, 7, 8, 9}) {
            clickcell(n.gridmenu, 0, r);
            ASSERT_TRUE(open(news)) << r;
            if (!seasonruns() && r <= 8) {
                EXPECT_EQ(n.lb->Caption(), "シーズンオフです") << r;
            }
        }
        RenderToPng(&n, ScreenPath(seasonruns() ? "wholegame_clubsite.png" : "wholegame_clubsite_off.png"));
        clickcell(n.gridmenu, 0, 10);
        EXPECT_FALSE(open(news));
        ASSERT_TRUE(open(mainform));
        problemsfree("club site");
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << "looking at the pages changes nothing";
        checkstate("club site");
    }

    // The player's squad from the main screen: his emblem, a player's sheet, then the
    // tactics window with the coach's choice, back to the main screen.
    void squadvisit() {
        ASSERT_TRUE(open(mainform));
        const Tmoney before = money();
        click(mainform->divimage(leaguekanri->mydiv, 0));
        ASSERT_EQ(mainform->menberlist->Tag(), 0);
        ASSERT_TRUE(mainform->lbselect->Visible());
        const std::string name = mainform->menberlist->Cells(0, 1);
        clickcell(mainform->menberlist, 0, 1);
        dblclickcell(mainform->menberlist, 0, 1);
        ASSERT_TRUE(open(playerdata));
        EXPECT_EQ(playerdata->grid2->Cells(1, 1), name);
        RenderToPng(playerdata, ScreenPath("wholegame_sheet.png"));
        click(playerdata->Pclose);
        EXPECT_FALSE(open(playerdata));
        click(mainform->Ptact);
        ASSERT_TRUE(open(tactics));
        EXPECT_FALSE(open(mainform));
        click(tactics->Pauto);
        RenderToPng(tactics, ScreenPath("wholegame_tactics.png"));
        click(tactics->Pok);
        EXPECT_FALSE(open(tactics));
        ASSERT_TRUE(open(mainform));
        problemsfree("squad visit");
        EXPECT_EQ(money(), before);
        checkstate("tactics");
    }

    // Between seasons the player's last member retires to become coach 1 (through the
    // member list's popup menu); no money moves.
    void newcoach() {
        ASSERT_TRUE(open(mainform));
        ASSERT_FALSE(seasonruns());
        const Tmoney before = money();
        click(mainform->divimage(leaguekanri->mydiv, 0));
        ASSERT_TRUE(mainform->popmlist->AutoPopup);
        Tteam& club = *teams[0];
        ASSERT_GT(club.menber.size(), 12u);
        const std::size_t members = club.menber.size();
        // The lowest row the list shows without scrolling.
        TStringGridView* list = mainform->menberlist;
        const int row = std::min(list->RowCount() - 1, list->TopRow() + list->VisibleRowCount() - 1);
        clickcell(mainform->menberlist, 0, row);
        ASSERT_EQ(mainform->menberlist->Row(), row);
        const Tplayer* p = club.getmenber(StrToInt(mainform->menberlist->Cells(15, row)));
        const std::string name = p->name;
        const Tabilities ability = p->ability;
        const bool willing = mainform->menberlist->Cells(11, row) != "0";
        boxes.AnswerButton(mrOk);
        mainform->popmlist->Items().Items(0)->Click();
        PumpEvents();
        EXPECT_EQ(boxes.Texts(bkDialog),
                  std::vector<std::string>{name + "を引退させ、コーチ1にします。よろしいですか"});
        boxes.Clear();
        if (willing) {
            EXPECT_EQ(club.menber.size(), members - 1);
            EXPECT_EQ(club.coach[0], ability);
        }
        std::printf("between seasons: %s %s coach 1\n", name.c_str(), willing ? "became" : "refused to become");
        EXPECT_EQ(money(), before) << "a new coach costs nothing";
        ASSERT_TRUE(open(mainform));
        checkstate("new coach");
    }

    // Plays the season's matchdays from the main screen: `watch` watched, the others skipped;
    // at `midday` the mid-season steps.
    void season(int s, int watch, int midday, const std::function<void()>& mid) {
        while (seasonruns()) {
            SCOPED_TRACE("season " + IntToStr(s) + " day " + IntToStr(leagues[0]->day));
            if (leagues[0]->day == midday && mid) mid();
            if (leagues[0]->day == watch)
                watchday();
            else
                skipday();
            if (HasFatalFailure()) return;
        }
    }

    // Puts club 0 into division 1 for the next season in place of the last club of that
    // list, when the season end did not promote it.
    static void intodivision1() {
        if (leaguekanri->mydiv == 1) return;
        auto items = [](const std::string& list) {
            std::vector<std::string> v = SplitCommaText(list);
            v.erase(std::remove(v.begin(), v.end(), std::string()), v.end());
            return v;
        };
        std::vector<std::string> d1 = items(leaguekanri->div1list), d2 = items(leaguekanri->div2list);
        const auto mine = std::find(d2.begin(), d2.end(), "00");
        ASSERT_NE(mine, d2.end());
        std::swap(*mine, d1.back());
        std::sort(d1.begin(), d1.end());
        std::sort(d2.begin(), d2.end());
        leaguekanri->div1list = JoinCommaText(d1);
        leaguekanri->div2list = JoinCommaText(d2);
        leaguekanri->mydiv = 1;
        std::printf("between seasons: the test moves the player's club into division 1\n");
    }

    int checks = 0, ownoffers = 0, refusals = 0, acceptances = 0, promoted = 0, skipped = 0, watched = 0,
        seasonends = 0, substitutions = 0;
    bool youthdone = false, swapwanted = false, swapdone = false, doctordone = false, answershot = false;
    int swapped = -1, doctorprice = 0, doctorrow = 0, beforedoctor = 0;
    std::array<std::vector<int>, 2> finalorder;
    Tmoney beforeend{};
    std::string historyline;
};

TEST_F(WholeGame, TwoSeasonsThroughTheWindows) {
    // New game from the title.
    title = new Ttitle();
    title->Show();
    PumpEvents();
    click(title->Pnew);
    ASSERT_TRUE(open(mainform));
    problemsfree("new game");
    checkstate("new game");
    EXPECT_EQ(leaguekanri->season, 1);

    // An exported club exists before any season ends.
    exportclub("first");
    // Saved and loaded between seasons.
    loadslot("before", saveslot("before"));

    // Season 1.
    transferwindow(1);
    runnews();
    ASSERT_TRUE(open(mainform));
    ASSERT_TRUE(seasonruns());
    EXPECT_TRUE(youthdone) << "no youth player to promote";
    EXPECT_EQ(strayfiles(), std::vector<std::string>{});
    checkstate("season 1 starts");
    swapwanted = true;
    season(1, 3, 12, [&] {
        squadvisit();
        clubsite();
        loadslot("middle", saveslot("middle"));
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(leaguekanri->season, 2);
    EXPECT_EQ(seasonends, 1);
    if (finalorder[1][9] == 0) {
        std::printf("season 1: the player's club was last of division 2, no club swap was offered\n");
        EXPECT_FALSE(swapdone);
    } else {
        EXPECT_TRUE(swapdone);
        EXPECT_EQ(swapped, finalorder[1][9]) << "the last of division 2 is offered for the swap";
    }

    // Between seasons: saved and loaded again, and club 0 exported a second time.
    loadslot("between", saveslot("between"));
    clubsite();
    newcoach();
    exportclub("second");

    // Season 2, in division 1: the last matchday watched, the others skipped.
    intodivision1();
    if (HasFatalFailure()) return;
    checkstate("club 0 in division 1");
    youthdone = swapwanted = doctordone = false;
    transferwindow(2);
    runnews();
    ASSERT_TRUE(open(mainform));
    checkstate("season 2 starts");
    EXPECT_EQ(leaguekanri->mydiv, 1);
    season(2, leaguedays - 1, 20, [&] { clubsite(); });
    if (HasFatalFailure()) return;
    EXPECT_EQ(leaguekanri->season, 3);
    EXPECT_EQ(seasonends, 2);
    EXPECT_EQ(SplitCommaText(historyline)[1], "1") << "season 2 was played in division 1";

    // The road to the title and a friendly between the two exported clubs.
    mainform->tomenu->Click();
    PumpEvents();
    ASSERT_TRUE(open(title));
    click(title->Pvs);
    ASSERT_TRUE(open(save));
    ASSERT_EQ(save->grid->RowCount(), 3);
    clickcell(save->grid, 0, 1);
    clickcell(save->grid, 2, 2);
    problemsfree("friendly clubs");
    ASSERT_TRUE(save->grid0->Visible());
    ASSERT_TRUE(save->grid1->Visible());
    const std::string home = teams[0]->name, away = teams[1]->name;
    const std::string first = ReadWholeFile("data/vs/first.dat"), second = ReadWholeFile("data/vs/second.dat");
    click(save->P0);
    ASSERT_TRUE(open(MATCH));
    EXPECT_EQ(MATCH->kind(), Tmatchkind::friendly);
    EXPECT_FALSE(open(title));
    matchdata->Scspeed->SetPosition(6);
    int frames = 0;
    for (; frames < 20000 && open(MATCH) && !MATCH->ended(); ++frames) {
        clock.Advance(17);
        Application->DoIdle();
    }
    PumpEvents();
    ASSERT_TRUE(open(news)) << "the friendly did not hand over after " << frames << " frames";
    EXPECT_EQ(news->newspage(), 11);
    for (int turn = 0; turn < 10 && open(news); ++turn) {
        ClickAt(news->memomes, 30, 30);
        PumpEvents();
    }
    EXPECT_FALSE(open(news));
    ASSERT_TRUE(open(title)) << "no road back to the title";
    EXPECT_EQ(leaguekanri->season, 1) << "the title makes a fresh game";
    EXPECT_EQ(strayfiles(), std::vector<std::string>{});
    problemsfree("friendly");
    EXPECT_EQ(ReadWholeFile("data/vs/first.dat"), first) << "a friendly leaves the exported clubs as they were";
    EXPECT_EQ(ReadWholeFile("data/vs/second.dat"), second);
    std::printf("friendly %s - %s in %d frames\n", home.c_str(), away.c_str(), frames);
    // And a new game starts from that title.
    click(title->Pnew);
    ASSERT_TRUE(open(mainform));
    problemsfree("new game after the friendly");
    checkstate("new game after the friendly");
    EXPECT_FALSE(seasonruns());

    std::printf(
        "checks %d, own offers %d, answer sheets refused %d accepted %d, youth promoted %d, "
        "matchdays skipped %d watched %d, club swapped in: %d\n",
        checks, ownoffers, refusals, acceptances, promoted, skipped, watched, swapped);
    EXPECT_GT(ownoffers, 0);
    EXPECT_EQ(watched, 2);
    EXPECT_GE(substitutions, 1);
    EXPECT_EQ(skipped, 2 * leaguedays - 2);
}

}  // namespace
