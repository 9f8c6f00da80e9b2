// The live match window and its data panel: frame timing on the manual clock, the speed
// bar, the background fixtures, stoppage time, the goal celebration and its sounds, the
// substitutions shown in the panel, the friendly, the replay and result files, and the
// failures that must not stop the match or the hand-over to the news.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/GameFolder.h"
#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "match/Ftactics.h"
#include "match/Umatch.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"
#include "testsupport/SeasonRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kMend = "data/sound/mend.wav", kGoal = "data/sound/goal.wav", kHome = "data/sound/home.wav";
constexpr std::uint32_t kWhistleMs = 550, kPostMs = 750;

// Games played by every slot of a division's table.
std::vector<int> played(const Tleague& l) {
    std::vector<int> out;
    for (const auto& row : l.table) out.push_back(row[tcwon] + row[tcdrawn] + row[tclost]);
    return out;
}

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MatchWindowTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        savedopener_ = TMATCH::newsopener;
        TMATCH::newsopener = [this](int mode) { newsmodes.push_back(mode); };
        seasonrun::newgame();
        // The clubs' emblems from the supplied sheet, as the title window gives them.
        const Bitmap sheet = LoadPicture("data/teamimage.bmp");
        for (int c = 0; c < teamcount; ++c)
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    teams[c]->emblem.SetPixel(x, y, sheet.Pixel(c % 10 * 12 + x, c / 10 * 12 + y));
    }

    void TearDown() override {
        GameFolderTest::TearDown();
        TMATCH::newsopener = savedopener_;
    }

    // The season started as a new game does, on matchday `day`, the matchday prepared.
    void leaguematch(int day = 0) {
        leaguekanri->seasonstart();
        for (auto& l : leagues) l->day = day;
        for (auto& l : leagues) l->prematch();
        open(Tmatchkind::league);
    }

    // The friendly as the save window starts one: club 0 against club 1, day 18.
    void friendly() {
        leaguekanri->div2list = "0,1,1,1,1,1,1,1,1,1";
        leaguekanri->seasonstart();
        for (auto& l : leagues) l->day = 18;
        open(Tmatchkind::friendly);
    }

    void open(Tmatchkind kind) {
        MATCH = new TMATCH(kind);
        MATCH->Show();
        ASSERT_TRUE(matchdata);
    }

    // One idle pass once `ms` have gone by since the last.
    void idle(std::uint32_t ms) {
        clock.Advance(ms);
        Application->DoIdle();
    }
    void frame() { idle(17); }
    void frames(int n) {
        for (int i = 0; i < n && MATCH && !MATCH->ended(); ++i) frame();
    }
    // Frames until the final whistle (at most `limit`); the tick the match ended at.
    int playtoend(int limit = 20000) {
        int lasttick = MATCH->tick;
        for (int i = 0; i < limit && !MATCH->ended(); ++i) {
            lasttick = MATCH->tick;
            frame();
        }
        EXPECT_TRUE(MATCH->ended());
        EXPECT_GT(lasttick, fulltime - 24) << "no end before full time";
        return MATCH->tick;
    }
    void setspeed(int s) { matchdata->Scspeed->SetPosition(s); }
    // Moves the match to tick t with no celebration pending, so the next frame steps.
    void settick(int t) {
        MATCH->tick = t;
        if (MATCH->game) MATCH->game->goalcount = 0;
    }

    Tgame& game() { return *MATCH->game; }
    Tleague& mine() { return *leagues[leaguekanri->mydiv - 1]; }
    Tleague& other() { return *leagues[2 - leaguekanri->mydiv]; }

    // Late in a level match with a forward and a centre back on the bench: the coach's rule
    // substitutes now whatever the score of the next frame.
    void latelevel() {
        teams[0]->menber[11]->atktype = 6;
        teams[0]->menber[12]->atktype = 1;
        game().goallist[0].Clear();
        game().goallist[1].Clear();
        game().goalcount = 0;
        settick(49000);
    }

    // A goal of `side` in the match now, credited to its slot 10.
    void goalnow(int side) {
        game().kick.last = {side, 10};
        game().kick.prev = {};
        game().goalin(side);
    }

    std::vector<int> newsmodes;

private:
    std::function<void(int)> savedopener_;
};

// ---- frame timing and speed ------------------------------------------------------------

TEST_F(MatchWindowTest, AFrameNeeds17MillisecondsAndTheSpeedBarSetsItsSteps) {
    leaguematch();
    EXPECT_EQ(MATCH->tick, 0);
    // The kick-off whistle sounded from memory before the first frame.
    ASSERT_EQ(sound.Started(), std::vector<std::string>{""});
    EXPECT_EQ(sound.Events()[0].durationMs, kWhistleMs);

    setspeed(3);
    frame();  // the first frame
    ASSERT_EQ(MATCH->tick, 12);
    const struct {
        int speed;
        std::uint32_t elapsed;
        int ticks;  // ticks the pass advanced
        int slept;  // clock moved by the loop itself
    } cases[] = {{3, 16, 0, 1}, {3, 1, 12, 0}, {2, 17, 8, 0}, {6, 17, 24, 0}, {6, 16, 0, 1}, {4, 40, 16, 0}};
    for (const auto& k : cases) {
        setspeed(k.speed);
        const int before = MATCH->tick;
        const std::uint32_t at = clock.Now() + k.elapsed;
        idle(k.elapsed);
        EXPECT_EQ(MATCH->tick - before, k.ticks) << "speed " << k.speed << ", " << k.elapsed << " ms";
        EXPECT_EQ(clock.Now() - at, std::uint32_t(k.slept));
    }
    // The bar is kept within 2..6.
    setspeed(9);
    EXPECT_EQ(matchdata->Scspeed->Position(), 6);
    setspeed(1);
    EXPECT_EQ(matchdata->Scspeed->Position(), 2);
}

TEST_F(MatchWindowTest, AWrapOfTheMillisecondClockStillGivesTheRightElapsedTime) {
    clock.Advance(0xFFFFFFFFu - clock.Now() - 5);  // 6 ms before the clock wraps
    leaguematch();
    frame();
    const int before = MATCH->tick;
    idle(16);  // across the wrap
    EXPECT_EQ(MATCH->tick, before);
    idle(0);
    EXPECT_EQ(MATCH->tick, before + 12);
}

// ---- a whole matchday ------------------------------------------------------------------

TEST_F(MatchWindowTest, TheOtherFixturesEndAt54000AndTheWatchedOneInStoppageTime) {
    leaguematch();
    setspeed(2);
    frame();
    // Every other fixture of both divisions exists; fixture 0 of the player's is this one.
    EXPECT_FALSE(mine().bggame[0]);
    for (int m = 1; m < dayfixtures; ++m) EXPECT_TRUE(mine().bggame[m]) << m;
    for (int m = 0; m < dayfixtures; ++m) EXPECT_TRUE(other().bggame[m]) << m;

    // Close to full time; speed 2 gives the steps 53988 and 53992, then 53996 and 54000,
    // neither of which can end the match.
    settick(53988);
    frame();
    ASSERT_EQ(MATCH->tick, 53996);
    EXPECT_EQ(played(other()), std::vector<int>(10, 0));
    for (int m = 0; m < dayfixtures; ++m) EXPECT_TRUE(other().bggame[m]) << m;
    frame();
    // The background fixtures ended with the step at 54000; the whole matchday waits for
    // the final whistle to be booked.
    EXPECT_EQ(MATCH->tick, 54004);
    EXPECT_FALSE(MATCH->ended());
    for (int m = 0; m < dayfixtures; ++m) EXPECT_FALSE(other().bggame[m]);
    for (int m = 1; m < dayfixtures; ++m) EXPECT_FALSE(mine().bggame[m]);
    EXPECT_EQ(played(other()), std::vector<int>(10, 0));
    EXPECT_EQ(played(mine()), std::vector<int>(10, 0));
    EXPECT_FALSE(FileExists(goalfile(0)));
    EXPECT_FALSE(FileExists(goalfile(1)));

    const int end = playtoend();
    EXPECT_GE(end, 54008);
    EXPECT_EQ(end % 4, 0);
    // Every fixture is booked, the goal files read, the news asked for the matchday.
    EXPECT_FALSE(MATCH->game);
    EXPECT_EQ(played(other()), std::vector<int>(10, 1));
    EXPECT_EQ(played(mine()), std::vector<int>(10, 1));
    EXPECT_FALSE(FileExists(goalfile(0)));
    EXPECT_TRUE(FileExists("data/tmp/" + IntToStr(leaguekanri->mydiv) + "00"));
    EXPECT_EQ(sound.Started().back(), kMend);
    EXPECT_TRUE(newsmodes.empty());
    EXPECT_TRUE(MATCH->Released());
    PumpEvents();
    EXPECT_FALSE(MATCH);
    EXPECT_FALSE(matchdata);
    EXPECT_EQ(newsmodes, std::vector<int>{0});
    EXPECT_EQ(readfile(speedfile), "2\r\n");
}

TEST_F(MatchWindowTest, NoEndBeforeTheStepThatRaisesTheTickTo54008) {
    leaguematch();
    setspeed(2);
    frame();
    // The steps at 53996 and 54000, over and over: each would end the match once in 50
    // tries if it could.
    for (int i = 0; i < 500; ++i) {
        settick(53996);
        frame();
        ASSERT_FALSE(MATCH->ended()) << "try " << i;
        ASSERT_EQ(MATCH->tick, 54004);
    }
    // From 54004 on every step may end it, the first right at 54008.
    bool at54008 = false;
    for (int run = 0; run < 30 && !at54008; ++run) {
        if (run > 0) {
            PumpEvents();
            freegamestate();
            seasonrun::newgame();
            leaguematch();
            setspeed(2);
            frame();
        }
        for (int i = 0; i < 2000 && !MATCH->ended(); ++i) {
            settick(54004);
            frame();
        }
        ASSERT_TRUE(MATCH->ended());
        EXPECT_TRUE(MATCH->tick == 54008 || MATCH->tick == 54012) << MATCH->tick;
        at54008 = MATCH->tick == 54008;
    }
    EXPECT_TRUE(at54008);
}

// ---- the goal celebration --------------------------------------------------------------

// The ball rolling into side 1's goal: it crosses the line in the second step.
void rollintogoal(Tgame& g) {
    for (auto& side : g.man)
        for (Tman& m : side) {
            m.fx = m.x = 300;
            m.fy = m.y = 100;
        }
    g.phase = {2, 1};
    g.ball.fx = g.ball.x = 625;
    g.ball.fy = g.ball.y = 220;
    g.ball.z = 0;
    g.ball.vz = 0;
    g.ball.spin = 0;
    g.ball.angle = 0;
    g.ball.speed = 3.5;
    g.kick.last = {0, 9};
    g.kick.prev = {};
}

TEST_F(MatchWindowTest, AGoalStopsTheEngineFor70FramesWithTheLabelsBlinkingAndTheSounds) {
    std::ofstream("data/vtr").put('\n');
    leaguematch(1);  // odd day: the player's club at home
    setspeed(5);
    frame();
    ASSERT_TRUE(MATCH->game->vtr);
    const QImage before = MATCH->imgomote->Picture()->Image().copy();
    const std::size_t sounds = sound.Events().size();

    rollintogoal(game());
    const int t0 = MATCH->tick;
    frame();
    ASSERT_EQ(game().goallist[0].Count(), 1) << "the rolling ball did not score";
    EXPECT_EQ(MATCH->tick, t0 + 20) << "the steps after the goal are still played";
    EXPECT_EQ(game().goalcount, 70);
    EXPECT_EQ(MATCH->imgomote->Picture()->Image(), before) << "the goal frame is not drawn";
    EXPECT_EQ(matchdata->lbg0->Caption(), "0");

    // What each celebration frame shows: "GOAL！！" five frames on and five off, three
    // times, then with the scorer until the restart.
    std::vector<bool> goalshown, scorershown, expectgoal, expectscorer;
    for (int v = 69; v >= 0; --v) {
        expectgoal.push_back((v <= 65 && v > 60) || (v <= 55 && v > 50) || (v <= 45 && v > 40) || (v <= 35 && v > 0));
        expectscorer.push_back(v <= 35 && v > 0);
    }
    const int t1 = MATCH->tick;
    for (int i = 0; i < 70; ++i) {
        frame();
        goalshown.push_back(MATCH->lbgoal->Visible());
        scorershown.push_back(MATCH->lbgoalman->Visible());
        if (i == 40) RenderToPng(MATCH, ScreenPath("match_goal.png"));
        if (i == 0) {
            EXPECT_EQ(MATCH->lbgoalman->Caption(), game().scorer);
        }
        EXPECT_EQ(MATCH->tick, t1) << "frame " << i;
    }
    EXPECT_EQ(goalshown, expectgoal);
    EXPECT_EQ(scorershown, expectscorer);
    EXPECT_EQ(game().goalcount, 0);
    EXPECT_EQ(MATCH->goalside, 0);
    // The restart frame drew the kick-off positions and the score.
    EXPECT_EQ(matchdata->lbg0->Caption(), "1");
    EXPECT_NE(MATCH->imgomote->Picture()->Image(), before);
    frame();
    EXPECT_EQ(MATCH->tick, t1 + 20);

    // goal, then the home sound (the home side scored), then the restart whistle.
    std::vector<std::string> started;
    std::vector<std::uint32_t> lengths;
    for (std::size_t i = sounds; i < sound.Events().size(); ++i)
        if (sound.Events()[i].start && sound.Events()[i].durationMs != kPostMs) {
            started.push_back(sound.Events()[i].source);
            lengths.push_back(sound.Events()[i].durationMs);
        }
    ASSERT_EQ(started, (std::vector<std::string>{kGoal, kHome, ""}));
    EXPECT_EQ(lengths.back(), kWhistleMs);

    // One "g" for the goal frame and each celebration frame that left the count above 0.
    const TStringList& lines = *game().vtr;
    int g = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i] == "g")
            ++g;
        else
            EXPECT_EQ(lines[i].size(), 144u) << i;
    }
    EXPECT_EQ(g, 70);
    EXPECT_EQ(lines[1], "g");
    EXPECT_NE(lines[71], "g");
}

TEST_F(MatchWindowTest, TheHomeSoundFollowsTheHomeSide) {
    const struct {
        int day;    // -1: the friendly
        int side;   // who scores
        bool home;  // the home sound plays
    } cases[] = {{1, 0, true},  {1, 1, false}, {2, 0, false}, {2, 1, true},
                 {18, 0, true}, {18, 1, true}, {-1, 0, true}, {-1, 1, true}};
    for (const auto& k : cases) {
        if (k.day < 0)
            friendly();
        else
            leaguematch(k.day);
        frame();
        goalnow(k.side);
        const std::size_t from = sound.Events().size();
        frames(20);
        bool home = false;
        for (std::size_t i = from; i < sound.Events().size(); ++i) home |= sound.Events()[i].source == kHome;
        EXPECT_EQ(home, k.home) << "day " << k.day << ", side " << k.side;
        EXPECT_EQ(MATCH->goalside, k.side);
        MATCH->Free();
        freegamestate();
        seasonrun::newgame();
    }
}

// ---- substitutions ---------------------------------------------------------------------

TEST_F(MatchWindowTest, ASubstitutionShowsInThePanelAndOnTheSpriteFromTheNextFrame) {
    leaguematch();
    frame();
    const struct { int side, slot, menber; } cases[] = {{0, 5, 11}, {1, 9, 12}};
    for (const auto& k : cases) {
        TStringGridView* grid = k.side == 0 ? matchdata->grid1 : matchdata->grid2;
        TImageList* list = k.side == 0 ? MATCH->imgList0 : MATCH->imgList1;
        const std::string subrow = grid->RowCommaText(k.menber + 1);
        TBitmap oldsprite, newsprite;
        list->GetBitmap(k.slot, oldsprite);
        if (k.side == 0)
            MATCH->menberchange(k.slot, k.menber);  // from the tactics panel
        else
            game().manchange(1, k.slot, k.menber);  // the computer's change
        ASSERT_EQ(game().change[k.side].slot, k.slot);
        EXPECT_EQ(grid->RowCount(), 14);
        frame();
        EXPECT_EQ(grid->RowCount(), 12);
        EXPECT_EQ(grid->RowCommaText(k.slot + 1), subrow);
        list->GetBitmap(k.slot, newsprite);
        // The emblem stays; the number below it is the substitute's.
        EXPECT_EQ(newsprite.Image().copy(0, 0, 12, 12), oldsprite.Image().copy(0, 0, 12, 12));
        EXPECT_NE(newsprite.Image().copy(0, 12, 12, 12), oldsprite.Image().copy(0, 12, 12, 12));
        // Later frames leave the grid alone.
        grid->Cells(1, 1) = "kept";
        frame();
        EXPECT_EQ(grid->Cells(1, 1), "kept");
    }
    // A second change of the side is refused by the match.
    MATCH->menberchange(2, 12);
    EXPECT_EQ(game().change[0].slot, 5);
}

TEST_F(MatchWindowTest, TheLeagueMatchTakesSideZerosHomePointsFromTheTacticsMarkers) {
    leaguematch();
    frame();
    // A stand-in of the in-match tactics panel with its markers.
    TForm panel;
    for (int i = 1; i <= 10; ++i) {
        auto* l = new TLabel(&panel);
        l->SetName(Format("Label%.2d", i + 1));
        l->SetBounds(100 + i, 50 + 2 * i, 12, 12);
    }
    tacticsload(game(), &panel);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(game().man[0][i].homex, 106 + i);
        EXPECT_EQ(game().man[0][i].homey, 56 + 2 * i);
    }
    // Without a panel nothing changes (and side 0 is not the coach's in a league match).
    const Tmteam men = game().man[0];
    tacticsload(game(), nullptr);
    EXPECT_EQ(game().man[0][3].homex, men[3].homex);
    latelevel();  // the coach's rule would change now
    frames(3);
    EXPECT_EQ(game().change[0].slot, -1);
}

// ---- the friendly ----------------------------------------------------------------------

TEST_F(MatchWindowTest, AFriendlyStepsNoOtherMatchAndHandsOverToTheNewsInMode11) {
    friendly();
    EXPECT_FALSE(matchdata->lbhome->Visible());
    frames(20);
    latelevel();  // the coach substitutes for side 0
    frame();
    EXPECT_NE(game().change[0].slot, -1);
    for (auto& l : leagues)
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    settick(fulltime);
    playtoend();
    for (auto& l : leagues) {
        for (const auto& g : l->bggame) EXPECT_FALSE(g);
    }
    EXPECT_EQ(played(*leagues[0]), std::vector<int>(10, 0));
    EXPECT_EQ(played(*leagues[1])[0], 1);
    PumpEvents();
    EXPECT_EQ(newsmodes, std::vector<int>{11});
}

// ---- replay and result files -----------------------------------------------------------

TEST_F(MatchWindowTest, WithDataVtrTheReplayAndResultFilesAreWritten) {
    std::ofstream("data/vtr").put('\n');
    leaguematch();
    setspeed(4);
    frames(30);
    goalnow(1);
    frames(80);
    ASSERT_TRUE(game().vtr);
    EXPECT_EQ(game().vtr->Count(), 110);
    settick(fulltime);
    setspeed(5);
    playtoend();
    const std::string div = IntToStr(leaguekanri->mydiv);
    TStringList s0, s1;
    s0.LoadFromFile("data/tmp/" + div + "00");
    s1.LoadFromFile("data/tmp/" + div + "01");
    ASSERT_GE(s1.Count(), 1);
    const std::string result = "data/tmp/result" + Format("%.2d%.2d", s0.Count(), s1.Count()) + ".dat";
    ASSERT_TRUE(FileExists(result));
    TStringList r;
    r.LoadFromFile(result);
    EXPECT_EQ(r.Count(), s0.Count() + s1.Count());
    EXPECT_EQ(r[r.Count() - 1], s1[s1.Count() - 1]);
    // The replay: both pictures, then the ticks per frame of the speed used, then the lines.
    const std::string replay = readfile("data/tmp/match.dat");
    const std::size_t pics = BmpImageLength(replay);
    const std::size_t pics2 = pics + BmpImageLength(std::string_view(replay).substr(pics));
    TStringList lines;
    lines.SetText(replay.substr(pics2));
    EXPECT_EQ(lines[0], "20");
    EXPECT_GE(lines.Count(), 111);
    for (int i = 1; i < lines.Count(); ++i) EXPECT_TRUE(lines[i] == "g" || lines[i].size() == 144u) << i;
}

TEST_F(MatchWindowTest, WithoutDataVtrNoReplayIsKeptOrWritten) {
    leaguematch();
    frames(10);
    goalnow(0);
    frames(5);
    EXPECT_FALSE(game().vtr);
    settick(fulltime);
    playtoend();
    EXPECT_FALSE(FileExists("data/tmp/match.dat"));
    EXPECT_TRUE(FindFiles("data/tmp/result*").empty());
}

// ---- failures --------------------------------------------------------------------------

// Boxes that run the idle event and the frame handler while they are shown.
class ReenteringBoxes : public TBoxProvider {
public:
    ReenteringBoxes() { SetBoxProvider(this); }
    ~ReenteringBoxes() override { SetBoxProvider(nullptr); }
    int Message(const TBoxRequest& box) override {
        texts.push_back(box.text);
        if (MATCH) {
            const int t = MATCH->tick;
            Application->DoIdle();
            bool done = true;
            MATCH->appeventIdle(MATCH, done);
            if (MATCH->tick != t) reentered = true;
        }
        return mrOk;
    }
    std::optional<std::string> Input(const TBoxRequest&) override { return std::nullopt; }
    std::optional<std::string> File(const TBoxRequest&) override { return std::nullopt; }
    std::vector<std::string> texts;
    bool reentered = false;
};

TEST_F(MatchWindowTest, MissingPictureAndSoundsAreReportedOnceAndTheMatchGoesOn) {
    for (const char* f : {"data/skin/pitch.jpg", "data/sound/post.wav", "data/sound/goal.wav", "data/sound/mstart.wav"})
        fs::remove(f);
    ReenteringBoxes boxes2;
    leaguematch();
    frames(20);
    goalnow(0);
    frames(75);
    goalnow(1);
    frames(75);
    EXPECT_FALSE(boxes2.reentered) << "a box inside a frame stepped the match";
    // The whistle, the post sound, the pitch and the goal sound: each once.
    EXPECT_EQ(boxes2.texts.size(), 4u);
    EXPECT_GT(MATCH->tick, 20 * 12);
    // Plain green where the pitch would be.
    const QImage shown = MATCH->imgomote->Picture()->Image();
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFFu, RGBColor(0, 153, 0));
}

// Whatever the size of the pitch picture, the match is drawn on a 640 x 480 ground of it:
// every man stands on the picture and is drawn where he stands.
class PitchPictureTest : public MatchWindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PitchPictureTest, IsTheWholeGroundAndEveryManIsDrawnOnIt) {
    const auto [w, h] = GetParam();
    const TColor grass = RGBColor(200, 60, 160);  // no emblem's colour
    AtomicWriteFile("data/skin/pitch.jpg", EncodeJpeg(Bitmap(w, h, grass), 95));
    leaguematch();
    frames(30);
    ASSERT_TRUE(MATCH && MATCH->game);
    EXPECT_TRUE(boxes.Shown().empty());
    const QImage shown = MATCH->imgomote->Picture()->Image();
    ASSERT_EQ(shown.width(), 640);
    ASSERT_EQ(shown.height(), 480);
    const auto isgrass = [&](int x, int y) {
        const TColor c = shown.pixel(x, y) & 0xFFFFFFu;
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((grass >> shift) & 255)) > 8)
                return false;
        return true;
    };
    for (const auto& [x, y] : {std::pair{2, 2}, {637, 2}, {2, 477}, {637, 477}}) {
        EXPECT_TRUE(isgrass(x, y)) << x << "," << y;
    }
    // Each man's sprite covers the grass where he stands.
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot <= 10; ++slot) {
            const Tman& m = game().man[side][slot];
            int drawn = 0;
            for (int y = m.y - 6; y < m.y + 18; ++y)
                for (int x = m.x - 6; x < m.x + 6; ++x)
                    if (shown.valid(x, y) && !isgrass(x, y)) ++drawn;
            EXPECT_GT(drawn, 100) << "side " << side << " slot " << slot << " at " << m.x << "," << m.y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PitchPictureTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{320, 240}, std::pair{30000, 10}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A file of the matchday cannot be written at the final whistle (a background fixture's
// scorer list, the player's own, the goal files): nothing is booked, the error names the
// file, the window waits with 記録し直す and ゲーム終了; once the cause is gone the press
// books the matchday once and the news opens.
TEST_F(MatchWindowTest, AFailedBookingAtTheWhistleBooksNothingAndThePressAfterBooksOnce) {
    struct Tcase {
        std::string blocked;  // made a folder
        bool firstend;        // ゲーム終了 pressed and answered No first
    };
    for (const Tcase& c : {Tcase{"data/tmp/110", false}, Tcase{"data/tmp/201", true}, Tcase{"data/tmp/goal0", false}}) {
        SCOPED_TRACE(c.blocked);
        freegamestate();
        // The news programme's end takes the last matchday's scorer lists away.
        for (const TSearchRec& f : FindFiles("data/tmp/???")) DeleteFile("data/tmp/" + f.Name);
        seasonrun::newgame();
        newsmodes.clear();
        leaguematch();
        setspeed(6);
        frame();
        settick(53996);
        fs::create_directory(c.blocked);
        boxes.Clear();
        for (int i = 0; i < 20000 && !MATCH->unbooked() && !MATCH->ended(); ++i) frame();
        ASSERT_TRUE(MATCH->unbooked());
        ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
        EXPECT_NE(boxes.Texts(bkError)[0].find(c.blocked), std::string::npos) << boxes.Texts(bkError)[0];
        EXPECT_EQ(played(other()), std::vector<int>(10, 0));
        EXPECT_EQ(played(mine()), std::vector<int>(10, 0));
        EXPECT_TRUE(FindFiles("data/tmp/goal?").empty());
        EXPECT_TRUE(MATCH->Prebook->Visible());
        EXPECT_TRUE(MATCH->Pquit->Visible());
        EXPECT_FALSE(tactics) << "the panel points into clubs the put-back made afresh";
        const int t = MATCH->tick;
        frames(5);
        EXPECT_EQ(MATCH->tick, t) << "the match does not go on";
        EXPECT_FALSE(MATCH->Released());
        EXPECT_FALSE(MATCH->close()) << "nor does a close request leave it, answered いいえ";
        EXPECT_EQ(boxes.Texts(bkDialog).size(), 1u);

        if (c.firstend) {
            boxes.AnswerButton(mrNo);
            ClickAt(MATCH->Pquit, 10, 10);
            PumpEvents();
            EXPECT_FALSE(Application->Terminated());
            ASSERT_TRUE(MATCH);
        }
        ClickAt(MATCH->Prebook, 10, 10);  // the cause is still there
        PumpEvents();
        EXPECT_EQ(boxes.Texts(bkError).size(), 2u);
        EXPECT_TRUE(MATCH->unbooked());
        EXPECT_EQ(played(mine()), std::vector<int>(10, 0));

        fs::remove(c.blocked);
        ClickAt(MATCH->Prebook, 10, 10);
        PumpEvents();
        EXPECT_EQ(boxes.Texts(bkError).size(), 2u);
        EXPECT_FALSE(MATCH);
        EXPECT_EQ(played(other()), std::vector<int>(10, 1));
        EXPECT_EQ(played(mine()), std::vector<int>(10, 1));
        EXPECT_TRUE(FindFiles("data/tmp/goal?").empty());
        EXPECT_EQ(newsmodes, std::vector<int>{0});
    }
}

// The way out of a booking that keeps failing: ゲーム終了, or a close request, asks; いいえ,
// which Return answers, keeps the window waiting; はい ends the program.
TEST_F(MatchWindowTest, GameEndOrACloseRequestLeavesAMatchdayThatCannotBeBooked) {
    leaguematch();
    setspeed(6);
    frame();
    settick(53996);
    fs::remove_all("data/tmp");  // no file of the matchday can be written
    for (int i = 0; i < 20000 && !MATCH->unbooked(); ++i) frame();
    ASSERT_TRUE(MATCH->unbooked());
    const std::string question =
        "この節の結果は記録されず、前にセーブしてからの進み具合は失われます。ゲームを終了しますか？";
    const struct {
        const char* way;
        std::function<void()> ask;
    } ways[] = {
        {"ゲーム終了", [] { ClickAt(MATCH->Pquit, 10, 10); }},
        {"a close request", [] { EXPECT_FALSE(MATCH->close()); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        boxes.Clear();
        w.ask();  // unscripted, the double answers as Return does
        PumpEvents();
        ASSERT_EQ(boxes.Texts(bkDialog), std::vector<std::string>{question});
        EXPECT_EQ(boxes.Shown().back().defaultButton, mbNo);
        EXPECT_FALSE(Application->Terminated());

        SetBoxProvider(nullptr);
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            asked = true;
            KeyStrokeIn(box, Qt::Key_Return);
        });
        w.ask();
        SetBoxProvider(&boxes);
        PumpEvents();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(Application->Terminated());
        ASSERT_TRUE(MATCH);
        EXPECT_TRUE(MATCH->unbooked()) << "the window waits on";

        boxes.AnswerButton(mrYes);
        w.ask();
        PumpEvents();
        EXPECT_TRUE(Application->Terminated());
        Application->ClearTerminated();
    }
    EXPECT_TRUE(newsmodes.empty());
}

TEST_F(MatchWindowTest, AfterTheFinalWhistleNoFurtherFrameRuns) {
    leaguematch();
    frame();
    settick(54008);
    playtoend();
    const int t = MATCH->tick;
    frames(3);
    Application->DoIdle();
    bool done = true;
    MATCH->appeventIdle(MATCH, done);
    EXPECT_EQ(MATCH->tick, t);
    EXPECT_EQ(sound.Started().back(), kMend);
}

TEST_F(MatchWindowTest, FreeingEveryWindowCopesWithWindowsThatFreeOthers) {
    // As the match window frees its panels: whatever order the windows are freed in, a
    // window freed by another is not freed again.
    std::vector<TFormRef<TForm>> freed;
    for (int i = 0; i < 10; ++i) {
        TFormRef<TForm> panel = new TForm();
        auto* owner = new TForm();
        owner->OnDestroy = [panel](TObject*) {
            if (panel) panel->Free();
        };
        freed.push_back(panel);
        freed.push_back(owner);
    }
    leaguematch();
    Application->FreeForms();
    for (const auto& f : freed) EXPECT_FALSE(f);
    EXPECT_FALSE(MATCH);
    EXPECT_FALSE(matchdata);
    EXPECT_TRUE(newsmodes.empty()) << "a match that was not played to its end opens no news";
}

TEST_F(MatchWindowTest, CloseRequestsDuringTheMatchAreIgnored) {
    leaguematch();
    EXPECT_FALSE(MATCH->close());
    EXPECT_FALSE(matchdata->close());
    EXPECT_TRUE(MATCH->isVisible());
    EXPECT_TRUE(matchdata->isVisible());
    EXPECT_TRUE(boxes.Shown().empty()) << "nothing is asked";
}

// ---- the data panel --------------------------------------------------------------------

TEST_F(MatchWindowTest, ThePanelShowsTheSquadsAndTheHomeMark) {
    const struct {
        int day;
        bool shown;
        int left;
    } cases[] = {{17, true, 336}, {16, true, 488}, {18, false, 336}};
    for (const auto& k : cases) {
        leaguematch(k.day);
        EXPECT_EQ(matchdata->lbhome->Visible(), k.shown) << k.day;
        EXPECT_EQ(matchdata->lbhome->Left(), k.left) << k.day;
        MATCH->Free();
        freegamestate();
        seasonrun::newgame();
    }
    // A club of 20: the first 13 members in line-up order, without the Value column.
    leaguekanri->seasonstart();
    for (auto& l : leagues) l->day = 3;
    while (teams[0]->lastmenber() < 19) teams[0]->addmenber(std::make_unique<Tplayer>(15, 1, 0));
    open(Tmatchkind::league);
    const TStringGridView* g = matchdata->grid1;
    EXPECT_EQ(g->RowCount(), 14);
    EXPECT_EQ(g->ColCount(), 16);
    EXPECT_EQ(g->RowCommaText(0), "\" \",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Gol,Asi,,");
    for (int r = 1; r <= 13; ++r) {
        EXPECT_EQ(g->Cells(0, r), Format("%.2d", r));
        EXPECT_EQ(g->Cells(1, r), teams[0]->menber[r - 1]->name);
        EXPECT_EQ(g->Cells(15, r), Format("%.3d", r - 1));
    }
    const char* letters[] = {"GK", "CB", "DM", "OV", "AM", "SH", "FW"};
    for (int r = 1; r <= 13; ++r) EXPECT_EQ(g->Cells(3, r), letters[teams[0]->menber[r - 1]->atktype]);
    EXPECT_TRUE(g->Cells(11, 1) == "R" || g->Cells(11, 1) == "L");
    EXPECT_EQ(g->ColWidths(1), 70);
    EXPECT_EQ(g->ColWidths(3), 25);
    EXPECT_EQ(matchdata->lbtn0->Caption(), teams[0]->name);
    EXPECT_EQ(matchdata->lbtn1->Caption(), teams[mine().opponent()]->name);
    EXPECT_EQ(matchdata->Left(), 66);
    EXPECT_EQ(matchdata->Top(), 510);
}

TEST_F(MatchWindowTest, TheConditionColoursTheRowText) {
    leaguematch();
    TStringGridView* g = matchdata->grid1;
    g->Cells(14, 2) = "1";
    g->Cells(14, 3) = "-1";
    g->Cells(14, 4) = "0";
    g->Cells(14, 5) = "x";
    g->ClearSelection();
    const QImage img = g->grab().toImage();
    // Count the pixels of a colour inside one data row's cells.
    const auto count = [&](int row, TColor colour) {
        const TRect r = g->CellRect(1, row);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFFu) == colour;
        return n;
    };
    const TColor magenta = RGBColor(255, 0, 255), teal = RGBColor(0, 128, 128);
    EXPECT_GT(count(2, magenta), 0);
    EXPECT_EQ(count(2, teal), 0);
    EXPECT_GT(count(3, teal), 0);
    EXPECT_EQ(count(3, magenta), 0);
    for (int row : {4, 5}) {
        EXPECT_EQ(count(row, magenta), 0) << row;
        EXPECT_EQ(count(row, teal), 0) << row;
    }
}

TEST_F(MatchWindowTest, TheSpeedFileIsReadAndWrittenBack) {
    const struct {
        const char* content;  // nullptr: no file
        int speed;
        bool reported;
    } cases[] = {{"5\r\n", 5, false}, {"9\r\n", 6, false},   {"1\r\n", 2, false},
                 {"", 3, true},       {"fast\r\n", 3, true}, {nullptr, 3, true}};
    for (const auto& k : cases) {
        fs::remove(speedfile);
        if (k.content) std::ofstream(speedfile, std::ios::binary) << k.content;
        boxes.Clear();
        leaguematch();
        EXPECT_EQ(matchdata->Scspeed->Position(), k.speed) << (k.content ? k.content : "none");
        EXPECT_EQ(boxes.Texts(bkError).size(), k.reported ? 1u : 0u);
        MATCH->Free();
        EXPECT_EQ(readfile(speedfile), IntToStr(k.speed) + "\r\n");
        freegamestate();
        seasonrun::newgame();
    }
}

// ---- what the player sees --------------------------------------------------------------

TEST_F(MatchWindowTest, ScreenshotsOfALiveMatchAndTheDataPanel) {
    leaguematch(1);
    setspeed(6);
    frames(400);                            // well into the first half
    while (game().goalcount != 0) frame();  // not in a celebration
    // The ball in the air beside the last man drawn, who nobody covers.
    const Tman& m = game().man[1][10];
    game().ball.x = m.x > 320 ? m.x - 40 : m.x + 40;
    game().ball.y = m.y;
    game().ball.z = 6;
    MATCH->draw();
    ASSERT_TRUE(RenderToPng(MATCH, ScreenPath("match_live.png")));
    ASSERT_TRUE(RenderToPng(matchdata, ScreenPath("match_data.png")));
    // The sprites carry the emblem of their club on the pitch; the ball is lifted off its
    // shadow.
    const QImage shown = MATCH->imgomote->Picture()->Image();
    TBitmap spr;
    MATCH->imgList1->GetBitmap(10, spr);
    const int bx = game().ball.x - 3, by = game().ball.y - 3;
    EXPECT_EQ(shown.pixel(bx + 2, by - 6 + 4) & 0xFFFFFFu, clWhite);
    EXPECT_NE(shown.pixel(bx + 4, by + 4) & 0xFFFFFFu, clWhite);
    EXPECT_EQ(shown.pixel(m.x - 6 + 5, m.y - 6 + 5), spr.Image().pixel(5, 5));
    EXPECT_EQ(shown.pixel(m.x - 6 + 5, m.y - 6 + 5) & 0xFFFFFFu, teams[MATCH->game->team[1]]->emblem.Pixel(5, 5));
}

}  // namespace
