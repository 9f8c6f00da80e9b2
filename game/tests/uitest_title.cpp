// The title window: the fresh game state of every title, the new game, the files it
// reads and what happens when they are broken, and the roads back to the title.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sys/stat.h>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testsupport/Fingerprint.h"
#include "testsupport/GameFolder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Screens.h"
#include "game/Fmain.h"
#include "game/Fnews.h"
#include "game/Fsave.h"
#include "game/Ftitle.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/SeasonRun.h"
#include "transfer/Ftrade.h"

namespace {

class TitleTest : public GameFolderTest {
protected:
    Ttitle* opentitle() {
        title = new Ttitle();
        title->Show();
        PumpEvents();
        return title;
    }

    // Every player name of a club, in member order.
    static std::vector<std::string> playernames(const Tteam& club) {
        std::vector<std::string> names;
        for (const auto& p : club.menber) names.push_back(p->name);
        return names;
    }

    static std::string readfile(const std::string& path) { return ReadWholeFile(path); }
};

TEST_F(TitleTest, EveryTitleMakesTheFoldersTheHistoryCopyAndTwentyFreshClubs) {
    std::filesystem::remove_all("data/tmp");
    std::filesystem::remove_all("data/savedata");
    Ttitle* t = opentitle();
    EXPECT_TRUE(DirectoryExists("data/tmp"));
    EXPECT_TRUE(DirectoryExists("data/savedata"));
    EXPECT_EQ(readfile("data/tmp/history.txt"), readfile("data/history.txt"));
    ASSERT_TRUE(leaguekanri);
    EXPECT_EQ(leaguekanri->season, 1);
    EXPECT_EQ(leaguekanri->mydiv, 2);
    EXPECT_FALSE(leagues[0]);
    EXPECT_FALSE(leagues[1]);
    EXPECT_FALSE(trade);
    // Money follows the level: 15, 20, 40 and 45 for the four groups of five clubs.
    for (int i = 0; i < teamcount; ++i) {
        ASSERT_TRUE(teams[i]) << i;
        EXPECT_EQ(teams[i]->teamno, i);
        const int level = i < 10 ? i / 5 * 5 + 15 : i / 5 * 5 + 30;
        EXPECT_EQ(teams[i]->money, level * 10 + 50) << i;
        EXPECT_EQ(teams[i]->menber.size(), 18u) << i;
    }
    EXPECT_TRUE(boxes.Shown().empty());

    // The window as a player sees it.
    EXPECT_EQ(t->Left(), 200);
    EXPECT_EQ(t->Top(), 130);
    EXPECT_EQ(t->Width(), 640);
    EXPECT_EQ(t->Height(), 480);
    struct Button {
        TPanel* panel;
        int left, top;
        const char* caption;
    };
    for (const Button& b : {Button{t->Pnew, 80, 344, "新規スタート"}, Button{t->Pload, 275, 344, "ロード"},
                            Button{t->Pvs, 464, 344, "データ対戦"}, Button{t->Pend, 275, 408, "ゲーム終了"}}) {
        EXPECT_EQ(b.panel->Caption(), b.caption);
        EXPECT_EQ(b.panel->BoundsRect(), Bounds(b.left, b.top, 90, 30)) << b.caption;
        EXPECT_EQ(b.panel->Color(), clCream);
        EXPECT_EQ(b.panel->Font().Height, 15);
        EXPECT_TRUE(b.panel->Font().Style & fsBold);
    }
    EXPECT_EQ(t->Image1->Picture()->Width(), 640);
    RenderToPng(t, ScreenPath("title.png"));
}

TEST_F(TitleTest, AFailedHistoryCopyLeavesAWorkingHistoryOfTheTitlesAlone) {
    const std::string supplied = readfile("data/history.txt");
    std::filesystem::create_directories("data/tmp");
    std::ofstream("data/tmp/history.txt") << "1,2,old game's season\r\n";
    std::filesystem::remove("data/history.txt");
    opentitle();
    EXPECT_EQ(readfile("data/tmp/history.txt"), supplied);
    // The player is told that the game goes on without the seasons of the history.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("data/history.txt"), std::string::npos) << boxes.Shown()[0].text;
}

// A history that cannot be read, spoilt before the title or only before the new game, is
// told once, naming it; the game starts without it and saves.
TEST_F(TitleTest, ADamagedHistoryIsToldOnceAndTheNewGameSaves) {
    namespace fs = std::filesystem;
    const std::string supplied = readfile(historysource);
    const struct {
        const char* what;
        std::function<void()> spoil;
    } spoils[] = {
        {"not Shift-JIS", [] { AtomicWriteFile(historysource, "\x81\x20\xFF"); }},
        {"too big", [] { fs::resize_file(historysource, FileSizeCap(historysource) + 1); }},
        {"a FIFO",
         [] {
             fs::remove(historysource);
             ASSERT_EQ(::mkfifo(historysource, 0600), 0);
         }},
        {"a folder",
         [] {
             fs::remove(historysource);
             fs::create_directories(historysource);
         }},
    };
    for (const bool beforetitle : {true, false})
        for (const auto& s : spoils) {
            SCOPED_TRACE(std::string(s.what) + (beforetitle ? ", before the title" : ", before the new game"));
            fs::remove_all(historysource);
            AtomicWriteFile(historysource, supplied);
            if (beforetitle) s.spoil();
            Ttitle* t = opentitle();
            EXPECT_EQ(boxes.Shown().size(), beforetitle ? 1u : 0u);
            if (!beforetitle) s.spoil();
            ClickAt(t->Pnew, 10, 10);
            PumpEvents();
            ASSERT_FALSE(mainform.isNull());
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].kind, bkMessage);
            EXPECT_NE(boxes.Shown()[0].text.find(historysource), std::string::npos) << boxes.Shown()[0].text;
            EXPECT_EQ(readfile("data/tmp/history.txt"), supplied);
            savegame("data/savedata/slot.dat", "data/tmp/history.txt");
            EXPECT_EQ(readsavefile(readfile("data/savedata/slot.dat")).history.size(), 1u);
            Application->FreeForms();
            PumpEvents();
            freegamestate();
            boxes.Clear();
        }
}

TEST_F(TitleTest, AMissingPictureIsReportedOnceAndTheTitleStillStartsAGame) {
    std::filesystem::remove("data/skin/title.jpg");
    Ttitle* t = opentitle();
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    ASSERT_TRUE(leaguekanri);
    ClickAt(t->Pnew, 10, 10);
    PumpEvents();
    EXPECT_TRUE(title.isNull());
    ASSERT_FALSE(mainform.isNull());
    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
}

// A picture larger than the window, as a player's photo may be: the window shows its
// top-left 640 x 480 pixel for pixel, as the title's picture control draws it.
TEST_F(TitleTest, ALargeTitlePictureShowsItsTopLeftAtOneToOne) {
    const std::string photo = EncodeJpeg(pictures::textured(1280, 960), 95);
    AtomicWriteFile("data/skin/title.jpg", photo);
    Ttitle* t = opentitle();
    EXPECT_TRUE(boxes.Texts(bkError).empty());
    ASSERT_TRUE(RenderToPng(t, ScreenPath("title_large_picture.png")));
    const QImage shown = t->Client()->grab().toImage();
    const Bitmap whole = DecodeJpeg(photo);
    // Above the buttons nothing covers the picture.
    int differ = 0;
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 640; ++x)
            if ((shown.pixel(x, y) & 0xFFFFFFu) != whole.Pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
}

TEST_F(TitleTest, ANewGameNamesEveryClubAndGivesItsEmblemTile) {
    Ttitle* t = opentitle();
    Tteam* oldclub0 = teams[0].get();
    const auto oldnames1 = playernames(*teams[1]);
    ClickAt(t->Pnew, 10, 10);
    PumpEvents();
    ASSERT_TRUE(boxes.Texts(bkError).empty()) << boxes.Texts(bkError)[0];
    EXPECT_TRUE(title.isNull());
    ASSERT_FALSE(mainform.isNull());
    EXPECT_TRUE(mainform->Visible());

    // Clubs 0 and 1 are generated again (the friendly dialog may have loaded others there).
    EXPECT_NE(teams[0].get(), oldclub0);
    EXPECT_NE(playernames(*teams[1]), oldnames1);

    TStringList names;
    names.LoadFromFile(teamnamefile);
    const Bitmap sheet = ReadBmp(ReadWholeFile(emblemsheet));
    for (int j = 0; j < teamcount; ++j) {
        const Tteam& club = *teams[j];
        EXPECT_EQ(club.name, names[j]) << j;
        ASSERT_EQ(club.emblem.Width(), 12);
        ASSERT_EQ(club.emblem.Height(), 12);
        bool same = true;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                same = same && club.emblem.Pixel(x, y) == sheet.Pixel(j % 10 * 12 + x, j / 10 * 12 + y);
        EXPECT_TRUE(same) << "emblem of club " << j;
    }
    // The tiles differ, so each club really got its own (club 0 top-left, club 10 second row).
    EXPECT_FALSE(teams[0]->emblem == teams[10]->emblem);
    EXPECT_FALSE(teams[0]->emblem == teams[1]->emblem);
    // Club 0's coaches are untouched: every teach value is 10.
    for (int k = 0; k < abilitycount; ++k) EXPECT_EQ(teams[0]->teach[k], 10);
    // Everyone has a line-up of eleven and a bench.
    for (int j = 0; j < teamcount; ++j) EXPECT_GE(teams[j]->menber.size(), 13u);
}

TEST_F(TitleTest, BrokenSuppliedFilesRefuseTheNewGameAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> breakit;
    };
    const std::vector<Case> cases = {
        {"nineteen names",
         [] {
             TStringList names;
             names.LoadFromFile(teamnamefile);
             names.Delete(19);
             names.SaveToFile(teamnamefile);
         }},
        {"a name with a blank",
         [] {
             TStringList names;
             names.LoadFromFile(teamnamefile);
             names[3] = "two words";
             names.SaveToFile(teamnamefile);
         }},
        {"no name file", [] { std::filesystem::remove(teamnamefile); }},
        {"no emblem sheet", [] { std::filesystem::remove(emblemsheet); }},
        {"a small emblem sheet", [] { AtomicWriteFile(emblemsheet, WriteBmp24(Bitmap(60, 24, 0))); }},
        {"an emblem sheet that is no bitmap", [] { AtomicWriteFile(emblemsheet, "BM broken"); }},
        {"an emblem sheet that is a FIFO",
         [] {
             std::filesystem::remove(emblemsheet);
             ::mkfifo(emblemsheet, 0600);
         }},
    };
    const std::string names = ReadWholeFile(teamnamefile);
    const std::string sheet = ReadWholeFile(emblemsheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicWriteFile(teamnamefile, names);
        AtomicWriteFile(emblemsheet, sheet);
        Ttitle* t = opentitle();
        c.breakit();
        const fingerprint::Tprint before = fingerprint::take();
        boxes.Clear();
        ClickAt(t->Pnew, 10, 10);
        PumpEvents();
        EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
        // Every box about a supplied file names it.
        const std::string file = std::string(c.what).find("emblem") != std::string::npos ? emblemsheet : teamnamefile;
        if (!boxes.Texts(bkError).empty()) {
            EXPECT_NE(boxes.Texts(bkError)[0].find(file), std::string::npos) << boxes.Texts(bkError)[0];
        }
        EXPECT_TRUE(mainform.isNull());
        ASSERT_FALSE(title.isNull());
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
        title->Free();
    }
}

TEST_F(TitleTest, EveryTitleWindowMakesOtherPlayers) {
    opentitle();
    const auto first = playernames(*teams[7]);
    const auto firstability = teams[7]->menber[0]->ability;
    title->Free();
    opentitle();
    EXPECT_TRUE(playernames(*teams[7]) != first || teams[7]->menber[0]->ability != firstability);
}

TEST_F(TitleTest, TheRoadBackFromTheMainScreenGivesAFreshGame) {
    Ttitle* t = opentitle();
    ClickAt(t->Pnew, 10, 10);
    PumpEvents();
    ASSERT_FALSE(mainform.isNull());
    // A season has run for a while: the road back must drop it.
    leaguekanri->seasonstart();
    for (auto& l : leagues) l->day += 1;
    leaguekanri->season = 4;
    teams[0]->name = "自分のクラブ";
    const auto oldplayers = playernames(*teams[0]);

    mainform->tomenu->Click();
    PumpEvents();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(mainform.isNull());
    ASSERT_FALSE(title.isNull());
    EXPECT_TRUE(title->Visible());
    EXPECT_FALSE(leagues[0]);
    EXPECT_FALSE(leagues[1]);
    EXPECT_FALSE(trade);
    ASSERT_TRUE(leaguekanri);
    EXPECT_EQ(leaguekanri->season, 1);
    EXPECT_NE(teams[0]->name, "自分のクラブ");
    EXPECT_NE(playernames(*teams[0]), oldplayers);

    // And the new game from it opens the pre-season main screen.
    ClickAt(title->Pnew, 10, 10);
    PumpEvents();
    ASSERT_FALSE(mainform.isNull());
    EXPECT_EQ(mainform->Caption(), "1年目");
    EXPECT_EQ(mainform->Pnext->Caption(), "移籍");
}

// タイトル画面へ when a name list cannot be read at that moment: the box names the file and
// the player is in his game as he left it; it saves as before, its transfer window opens,
// and with the file back the same menu goes to the title.
TEST_F(TitleTest, ARoadBackThatCannotMakeTheFreshGameLeavesThePlayerInHisGame) {
    Ttitle* t = opentitle();
    ClickAt(t->Pnew, 10, 10);
    PumpEvents();
    ASSERT_FALSE(mainform.isNull());
    boxes.AnswerText("mine");
    mainform->menusave->Click();
    ClickAt(save->Pnewfile, 10, 10);
    PumpEvents();
    const std::string saved = readfile("data/savedata/mine.dat");
    const fingerprint::Tprint before = fingerprint::take();
    const std::string names = readfile("data/name/name4.txt");
    std::filesystem::remove("data/name/name4.txt");

    mainform->tomenu->Click();
    PumpEvents();
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_NE(boxes.Texts(bkError)[0].find("data/name/name4.txt"), std::string::npos) << boxes.Texts(bkError)[0];
    EXPECT_TRUE(title.isNull());
    ASSERT_FALSE(mainform.isNull());
    EXPECT_TRUE(mainform->Visible());
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");

    // セーブ into the same slot writes what it wrote before.
    boxes.Clear();
    mainform->menusave->Click();
    ASSERT_FALSE(save.isNull());
    ASSERT_EQ(save->grid->Cells(0, save->grid->Row()), "mine");
    ClickAt(save->P0, 10, 10);
    PumpEvents();
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text;
    EXPECT_TRUE(readfile("data/savedata/mine.dat") == saved) << "the slot differs from the one saved before";

    AtomicWriteFile("data/name/name4.txt", names);
    boxes.AnswerButton(mrYes);
    ClickAt(mainform->Pnext, 5, 5);
    PumpEvents();
    EXPECT_TRUE(boxes.Texts(bkError).empty()) << boxes.Texts(bkError)[0];
    ASSERT_FALSE(tradetop.isNull()) << "the transfer window opens";
    EXPECT_TRUE(trade);
}

// A game started without a usable supplied history keeps its seasons under the column
// titles of the supplied one: the club site's 過去の成績 after the first season.
TEST_F(TitleTest, WithoutTheSuppliedHistoryAPlayedSeasonStandsUnderItsTitles) {
    TStringList supplied;
    supplied.LoadFromFile(historysource);
    std::filesystem::remove(historysource);
    Ttitle* t = opentitle();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    ClickAt(t->Pnew, 10, 10);
    PumpEvents();
    ASSERT_FALSE(mainform.isNull());
    mainform->Free();
    seasonrun::transferwindow();
    seasonrun::season(3);  // three matchdays through the engine: a line with results
    ASSERT_EQ(leaguekanri->season, 2);

    news = new Tnews();
    news->newsversion(newsclubsite);
    const TRect row = news->gridmenu->CellRect(0, 9);
    ClickAt(news->gridmenu, row.Left + 5, row.Top + 5);
    EXPECT_EQ(news->lb->Caption(), "過去の成績");
    ASSERT_TRUE(news->grid->Visible());
    ASSERT_EQ(news->grid->RowCount(), 2);
    EXPECT_EQ(news->grid->FixedRows(), 1);
    EXPECT_EQ(news->grid->RowCommaText(0), supplied[0]);
    EXPECT_EQ(news->grid->RowCommaText(1).substr(0, 4), "1,2,");
    RenderToPng(news, ScreenPath("news_history_without_supplied.png"));
}

TEST_F(TitleTest, GameEndTerminatesTheApplication) {
    Ttitle* t = opentitle();
    ClickAt(t->Pend, 10, 10);
    EXPECT_TRUE(Application->Terminated());
    Application->ClearTerminated();
}

}  // namespace
