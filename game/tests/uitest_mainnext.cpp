// The NEXT step machine of the main screen: the question before the transfer window,
// the matchday preparation in watch and skip mode with its progress bar, the commands
// locked while the skip loop lets input through, and the recovery from failures.
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "MainScreen.h"
#include "match/Fmatch.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "testsupport/Fingerprint.h"
#include "transfer/Fplayer.h"

namespace {

class MainNextTest : public MainScreenTest {
protected:
    // An in-season main screen on the first matchday.
    Tmain* seasonscreen() {
        newgame();
        startseason();
        return reopen();
    }

    // The commands that could change a club or the game state, with whether each is usable.
    static std::vector<bool> commands(Tmain* m) {
        return {m->Pnext->Enabled(),        m->Ptact->Enabled(),
                m->lbselectteam->Enabled(), m->imgselectteam->Enabled(),
                m->menberlist->Enabled(),   m->menusave->Enabled(),
                m->tomenu->Enabled(),       m->gameclose->Enabled(),
                m->vssave->Enabled(),       m->popmlist->Items().Items(0)->Enabled()};
    }

    static bool nogoalfiles() { return FindFiles("data/tmp/goal*").empty(); }

    static int played(const Tleague& l, int slot) {
        return l.table[slot][tcwon] + l.table[slot][tcdrawn] + l.table[slot][tclost];
    }
};

const std::string question = "移籍期間終了までセーブできません。準備はよろしいですか？";

TEST_F(MainNextTest, BeforeTheSeasonNoKeepsStepZeroAndTheNextPressAsksAgain) {
    Tmain* m = newgame();
    for (int press = 1; press <= 2; ++press) {
        boxes.AnswerButton(mrNo);
        ClickAt(m->Pnext, 5, 5);
        EXPECT_EQ(boxes.Texts(bkDialog), std::vector<std::string>(press, question));
        EXPECT_EQ(boxes.Shown().back().buttons, mbYesNo);
        EXPECT_EQ(m->nextstep(), 0);
        EXPECT_FALSE(trade);
    }
    PumpEvents();
    EXPECT_FALSE(mainform.isNull());
}

TEST_F(MainNextTest, AMarketThatCannotOpenLeavesNoMarketAndStepZero) {
    Tmain* m = newgame();
    std::filesystem::remove("data/trade.txt");
    const std::size_t members = teams[7]->menber.size();
    boxes.AnswerButton(mrYes);
    ClickAt(m->Pnext, 5, 5);
    PumpEvents();
    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_FALSE(trade);
    ASSERT_FALSE(mainform.isNull());
    EXPECT_EQ(m->nextstep(), 0);
    EXPECT_EQ(teams[7]->menber.size(), members);
    // And the press after asks again.
    boxes.AnswerButton(mrNo);
    ClickAt(m->Pnext, 5, 5);
    EXPECT_EQ(boxes.Texts(bkDialog).size(), 2u);
}

TEST_F(MainNextTest, WatchModePreparesWithoutPlayingAndFreezesTheChoice) {
    Tmain* m = seasonscreen();
    const std::uint32_t start = clock.Now();
    const auto growth = teams[3]->menber[0]->exp;
    ClickAt(m->Pnext, 5, 5);
    ASSERT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    EXPECT_EQ(m->nextstep(), 2);
    EXPECT_TRUE(m->Pnext->Visible());
    EXPECT_TRUE(m->mwatchy->Visible());
    EXPECT_TRUE(m->mwatchn->Visible());
    EXPECT_FALSE(m->mwatchy->Enabled());
    EXPECT_FALSE(m->mwatchn->Enabled());
    EXPECT_TRUE(m->mwatchy->Checked());
    EXPECT_FALSE(m->Pnews->Enabled());
    EXPECT_FALSE(m->bargrid->Visible());
    EXPECT_EQ(m->bargrid->Tag(), 0);
    EXPECT_EQ(commands(m), std::vector<bool>(10, true));
    EXPECT_EQ(clock.Now(), start);
    // Trained, but nothing played: the player's match is still to come.
    EXPECT_NE(teams[3]->menber[0]->exp, growth);
    for (const auto& l : leagues) {
        for (int s = 0; s < leagueslots; ++s) EXPECT_EQ(played(*l, s), 0);
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    }
    // From now on nothing may be saved.
    m->menusave->Click();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"現在この機能は使用できません"});
}

TEST_F(MainNextTest, ADoubleClickOnNextBeforeTheSeasonAsksOnce) {
    Tmain* m = newgame();
    boxes.AnswerButton(mrNo);
    DoubleClickAt(m->Pnext, 5, 5);
    PumpEvents();
    EXPECT_EQ(boxes.Texts(bkDialog), std::vector<std::string>{question});
    EXPECT_FALSE(trade);
}

TEST_F(MainNextTest, ATripleClickOnASheetsCloseOverNextPressesNothingBeneath) {
    // A player sheet's 閉じる stands over the screen's NEXT: the first press closes the sheet,
    // the rest of the triple click lands on NEXT and must not ask the transfer question.
    Tmain* m = newgame();
    const TRect row = m->menberlist->CellRect(1, 1);
    DoubleClickAt(m->menberlist, row.Left + 5, row.Top + 5);
    PumpEvents();
    ASSERT_TRUE(playerdata);
    const auto global = [](TControl* c) { return QRect(c->Widget()->mapToGlobal(QPoint(0, 0)), c->Widget()->size()); };
    const QRect both = global(playerdata->Pclose).intersected(global(m->Pnext));
    ASSERT_FALSE(both.isEmpty());
    const QPoint onclose = playerdata->Pclose->Widget()->mapFromGlobal(both.center());
    const QPoint onnext = m->Pnext->Widget()->mapFromGlobal(both.center());
    boxes.AnswerButton(mrNo);  // for the question, were it asked
    ClickAt(playerdata->Pclose, onclose.x(), onclose.y());
    PumpEvents();
    ASSERT_TRUE(playerdata.isNull());
    SecondPressAt(m->Pnext, onnext.x(), onnext.y());
    ThirdPressAt(m->Pnext, onnext.x(), onnext.y());
    PumpEvents();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(m->nextstep(), 0);
    // An aimed press there is NEXT's.
    ClickAt(m->Pnext, onnext.x(), onnext.y());
    EXPECT_EQ(boxes.Texts(bkDialog), std::vector<std::string>{question});
}

TEST_F(MainNextTest, ADoubleClickOnNextInSeasonPreparesAndPlaysNothingYet) {
    Tmain* m = seasonscreen();
    DoubleClickAt(m->Pnext, 5, 5);
    PumpEvents();
    EXPECT_EQ(m->nextstep(), 2);
    EXPECT_FALSE(MATCH);
    EXPECT_FALSE(mainform.isNull());
}

TEST_F(MainNextTest, AQuickPressMovedOffNextAfterThePreparationLeavesForNoMatch) {
    // The second press, just beyond the double-click distance, was aimed at the NEXT the
    // player saw, not at the one that now leaves for the match.
    Tmain* m = seasonscreen();
    ClickAt(m->Pnext, 5, 5);
    ASSERT_EQ(m->nextstep(), 2);
    QuickPressAt(m->Pnext, 5 + QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1, 5);
    PumpEvents();
    EXPECT_EQ(m->nextstep(), 2);
    EXPECT_FALSE(MATCH);
    EXPECT_FALSE(mainform.isNull());
}

TEST_F(MainNextTest, SkipModePlaysAndBooksTheWholeMatchdayBehindALockedScreen) {
    Tmain* m = seasonscreen();
    ClickAt(m->mwatchn, 5, 5);
    ASSERT_TRUE(m->mwatchn->Checked());
    const std::uint32_t start = clock.Now();
    const std::string name0 = teams[0]->name;

    // What the player sees and can do while the loop lets input through.
    std::vector<bool> lockedcommands;
    bool pnextshown = true, barshown = false, radiosshown = true;
    int firsttag = -1;
    bool shot = false, barblack = false, barcream = false;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (firsttag < 0) {
            firsttag = m->bargrid->Tag();
            lockedcommands = commands(m);
            pnextshown = m->Pnext->Visible();
            barshown = m->bargrid->Visible();
            radiosshown = m->mwatchy->Visible() || m->mwatchn->Visible();
            // Input that would change the game does nothing.
            m->tomenu->Click();
            m->gameclose->Click();
            ClickAt(m->lbselectteam, 3, 3);
            ClickAt(m->Ptact, 5, 5);
            ClickAt(m->Pnext, 5, 5);
        }
        if (!shot && m->bargrid->Tag() >= 60) {
            shot = true;
            RenderToPng(m, ScreenPath("main_skip.png"));
            // Black up to the last filled column, cream after it.
            const QImage bar = grab(m->bargrid);
            const TRect last = m->bargrid->CellRect(m->bargrid->Tag(), 0);
            const TRect next = m->bargrid->CellRect(m->bargrid->Tag() + 1, 0);
            barblack = (bar.pixel(last.Left, 5) & 0xFFFFFF) == clBlack && (bar.pixel(3, 5) & 0xFFFFFF) == clBlack;
            barcream = (bar.pixel(next.Left, 5) & 0xFFFFFF) == clCream;
        }
    });
    watcher.start();
    ClickAt(m->Pnext, 5, 5);
    watcher.stop();

    ASSERT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    EXPECT_EQ(firsttag, 0);  // the first input is let through before the bar moves
    EXPECT_EQ(lockedcommands, std::vector<bool>(10, false));
    EXPECT_FALSE(pnextshown);
    EXPECT_TRUE(barshown);
    EXPECT_FALSE(radiosshown);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(barblack);
    EXPECT_TRUE(barcream);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(teams[0]->name, name0);

    // The bar is full, and gone; NEXT is back for the second step.
    EXPECT_EQ(m->bargrid->Tag(), 102);
    EXPECT_FALSE(m->bargrid->Visible());
    EXPECT_EQ(m->nextstep(), 2);
    EXPECT_TRUE(m->Pnext->Visible());
    EXPECT_FALSE(m->mwatchn->Enabled());
    EXPECT_TRUE(m->mwatchn->Checked());
    EXPECT_EQ(commands(m), std::vector<bool>(10, true));
    // One millisecond every 30 steps of each division.
    EXPECT_EQ(clock.Now() - start, 2u * 451u);

    // Every club played once, the player's match included, and every table is booked.
    for (const auto& l : leagues) {
        int goalsfor = 0, goalsagainst = 0, points = 0;
        for (int s = 0; s < leagueslots; ++s) {
            EXPECT_EQ(played(*l, s), 1) << "division " << l->division << " slot " << s;
            goalsfor += l->table[s][tcfor];
            goalsagainst += l->table[s][tcagainst];
            points += l->table[s][tcpoints];
        }
        EXPECT_EQ(goalsfor, goalsagainst);
        EXPECT_GE(points, 10);  // five fixtures of 2 or 3 points
        EXPECT_LE(points, 15);
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
        EXPECT_EQ(l->day, 0);
    }
    EXPECT_TRUE(nogoalfiles());
}

TEST_F(MainNextTest, AFailedPreparationBringsNextAndTheControlsBack) {
    Tmain* m = seasonscreen();
    ClickAt(m->mwatchn, 5, 5);
    // A division 1 club that cannot field a side: its match cannot kick off.
    Tteam& club = *teams[15];
    while (club.menber.size() > 5) club.delmenber(club.lastmenber());
    club.youth.clear();
    club.injured.clear();
    ClickAt(m->Pnext, 5, 5);

    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_EQ(m->nextstep(), 1);
    EXPECT_TRUE(m->Pnext->Visible());
    EXPECT_EQ(m->Pnext->Caption(), "ＮＥＸＴ");
    for (TRadioButton* r : {m->mwatchy, m->mwatchn}) {
        EXPECT_TRUE(r->Visible());
        EXPECT_TRUE(r->Enabled());
    }
    EXPECT_TRUE(m->Pnews->Enabled());
    EXPECT_FALSE(m->bargrid->Visible());
    EXPECT_EQ(m->bargrid->Tag(), 0);
    EXPECT_EQ(commands(m), std::vector<bool>(10, true));
    for (const auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    EXPECT_TRUE(nogoalfiles());
}

// A scorer list of division 2 that cannot be written stops the skip loop after division 1
// has been played: the matchday is put back, and the next press plays it once.
TEST_F(MainNextTest, ASkipLoopThatCannotWriteAScorerListIsPutBackAndTheNextPressPlaysItOnce) {
    Tmain* m = seasonscreen();
    ClickAt(m->mwatchn, 5, 5);
    const std::string before = ReadWholeFile("data/tmp/history.txt");
    const std::int32_t money = teams[12]->money;
    std::filesystem::create_directory("data/tmp/200");
    const fingerprint::Tprint unplayed = fingerprint::take();
    ClickAt(m->Pnext, 5, 5);
    PumpEvents();
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_NE(boxes.Texts(bkError)[0].find("data/tmp/200"), std::string::npos) << boxes.Texts(bkError)[0];
    EXPECT_EQ(m->nextstep(), 1);
    EXPECT_EQ(fingerprint::difference(unplayed, fingerprint::take()), "")
        << "no match, no training and no scorer list of division 1 is kept";
    // The screen shows the clubs put back.
    EXPECT_EQ(m->lbselectteam->Caption(), "1節");
    RenderToPng(m, ScreenPath("main_skip_failed.png"));

    std::filesystem::remove("data/tmp/200");
    boxes.Clear();
    ClickAt(m->Pnext, 5, 5);
    ASSERT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    EXPECT_EQ(m->nextstep(), 2);
    for (const auto& l : leagues)
        for (int s = 0; s < leagueslots; ++s) EXPECT_EQ(played(*l, s), 1) << l->division << " " << s;
    EXPECT_EQ(teams[12]->money, money);
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), before);
}

}  // namespace
