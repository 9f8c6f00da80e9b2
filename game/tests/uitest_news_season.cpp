// The season run without a display plays the player's game: a transfer window and a whole
// season through the news window, page by page with the player's clicks, and the same
// through testsupport/SeasonRun.h, from one seed, give the same game (the one fingerprint:
// every field, the generator and data/tmp) after every matchday, one of them watched, and
// after the season end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Fmain.h"
#include "game/Fnews.h"
#include "match/Umatch.h"
#include "match/Umatchday.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/GameFolder.h"
#include "testsupport/SeasonRun.h"

namespace {

const char* const kSeed = "news-season";
// The matchday both roads watch instead of skipping (0-based, as `Tleague::day`).
constexpr int watchedday = 4;
int watched = 0;  // matchdays watched so far

// The first NEXT of the current matchday: in skip mode, or on the watched matchday the
// player's match watched to its final whistle, the other fixtures in step with it, and the
// whole matchday booked as the match screen books it.
void prepareday() {
    if (leagues[0]->day != watchedday) {
        ASSERT_TRUE(::preparematchday(true));
        return;
    }
    ASSERT_TRUE(::preparematchday(false));
    std::unique_ptr<Tgame> game = watchedmatch();
    Tendedfixtures ended;
    std::int32_t tick = 0;
    const auto report = [](const std::string& m) { ADD_FAILURE() << m; };
    while (!watchedstep(*game, tick, true, ended, report)) {
    }
    bookwatchedmatch(game, ended, 6 * tickstep, false);
    ASSERT_FALSE(game) << "the watched matchday is booked";
    ++watched;
}

class NewsSeasonTest : public GameFolderTest {
protected:
    static void seed() {
        setenv("SOCCER_SEED", kSeed, 1);
        SetRandSeedings(0);
        Randomize();
    }

    // One programme of the news window, clicked through to its end; on the youth page the
    // player promotes his youth player 0, as the season run does.
    void programme(int mode) {
        if (!mainform.isNull()) mainform->Free();
        news = new Tnews();
        news->newsversion(mode);
        for (int turn = 0; turn < 30 && !news.isNull(); ++turn) {
            Tnews& n = *news;
            if (n.newspage() == pageyouth && n.Pyouth->Visible() && n.grid->Visible() && !teams[0]->youth.empty() &&
                teams[0]->youth.size() == youthbefore) {
                for (int r = 1; r < n.grid->RowCount(); ++r)
                    if (TryStrToInt(n.grid->Cells(ycindex, r)) == 0) {
                        const TRect rc = n.grid->CellRect(1, r);
                        ClickAt(n.grid, rc.Left + 3, rc.Top + 3);
                    }
                ClickAt(n.Pyouth, 10, 10);
                ASSERT_EQ(teams[0]->youth.size(), youthbefore - 1) << "the youth was promoted";
                PumpEvents();
                continue;
            }
            ClickAt(n.memomes, 30, 30);
            PumpEvents();
        }
        ASSERT_TRUE(news.isNull()) << "the news did not end";
        ASSERT_EQ(boxes.Texts(bkError), std::vector<std::string>{});
    }

    std::size_t youthbefore = 0;
};

TEST_F(NewsSeasonTest, TheSeasonRunAndTheNewsWindowPlayTheSameSeason) {
    const std::string windows = GetCurrentDir();

    // Through the season run, in a folder of its own.
    seed();
    const auto runfolder = seasonrun::gamefolder("soccer-news-season-" + std::to_string(getpid()));
    seasonrun::newgame();
    seasonrun::transferwindow();
    std::vector<fingerprint::Tprint> run;
    seasonrun::Twatch watch;
    watch.afterday = [&] { run.push_back(fingerprint::take()); };
    seasonrun::seasonopening();
    while (leagues[0]) {
        prepareday();
        if (HasFatalFailure()) return;
        seasonrun::matchdaynews(watch);
    }
    const fingerprint::Tprint runend = fingerprint::take();
    freegamestate();
    ASSERT_TRUE(SetCurrentDir(windows));
    std::filesystem::remove_all(runfolder);

    // Through the news window, every matchday prepared as on the other road.
    seed();
    seasonrun::newgame();
    seasonrun::transfermarket();
    youthbefore = teams[0]->youth.size();
    ASSERT_GT(youthbefore, 0u) << "the player has a youth player to promote";
    programme(newsaftertrade);
    std::vector<fingerprint::Tprint> shown;
    int ranked = 0;
    while (leagues[0]) {
        prepareday();
        if (HasFatalFailure()) return;
        programme(newsmatchday);
        if (HasFatalFailure()) return;
        if (!leagues[0]) break;
        shown.push_back(fingerprint::take());
        ranked = leagues[0]->goalranklist.Count() + leagues[1]->asistranklist.Count();
    }

    ASSERT_EQ(shown.size(), run.size());
    ASSERT_EQ(run.size(), static_cast<std::size_t>(leaguedays - 1));
    for (std::size_t i = 0; i < run.size(); ++i)
        EXPECT_EQ(fingerprint::difference(run[i], shown[i]), "") << "after matchday " << i + 1;
    EXPECT_EQ(fingerprint::difference(runend, fingerprint::take()), "") << "after the season end";
    EXPECT_GT(ranked, 0) << "goals were scored and ranked";
    EXPECT_EQ(watched, 2) << "each road watched its matchday";
    EXPECT_EQ(leaguekanri->season, 2);
}

}  // namespace
