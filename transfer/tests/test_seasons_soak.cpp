// Consecutive seasons with their transfer windows, played through the match engine and the
// transfer engine with a fixed seed: the game's invariants hold after every season and
// every window, the ranking lists after every matchday's news, the money of the prizes and
// the doctors after every season end, and the same seed plays the same seasons.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "testsupport/GameCheck.h"
#include "testsupport/SeasonRun.h"

namespace {

// Under the sanitizers (an unoptimised build) a match is slow: there the first two
// matchdays of each season go through the engine, the others are prepared, drawn for
// injuries and advanced without play, and there is no second run.
constexpr bool kSanitized = seasonrun::sanitized;
constexpr int kSeasons = 3;
constexpr int kPlayed = kSanitized ? 2 : leaguedays;
const char* const kSeed = "20261215";

// Plays a new game's first seasons in its own folder; returns the history file.
std::string playseasons(const std::string& leaf, bool check) {
    setenv("SOCCER_SEED", kSeed, 1);
    Randomize();
    const auto folder = seasonrun::gamefolder(leaf);
    seasonrun::newgame();
    for (int s = 1; s <= kSeasons; ++s) {
        seasonrun::transferwindow();
        if (check) gamecheck::checkgame("after transfer window " + std::to_string(s));
        // The history file, and the backup of the club a season end offered for the swap.
        std::set<std::string> files;
        for (const TSearchRec& f : FindFiles("data/tmp/*")) files.insert(f.Name);
        if (s > 1) files.erase("save.dat");
        EXPECT_EQ(files, std::set<std::string>{"history.txt"});
        const std::string when = "season " + std::to_string(s);
        gamecheck::Tseasonledger ledger;
        seasonrun::Twatch watch;
        if (check) {
            watch.afterday = [&] { gamecheck::checkrankings(when + " day " + std::to_string(leagues[0]->day)); };
            watch.ranked = [&](int d) { gamecheck::owe(ledger, d); };
        }
        seasonrun::season(kPlayed, watch);
        if (check) {
            gamecheck::checkgame("after " + when);
            gamecheck::checkseasonmoney(ledger, "after " + when);
        }
        EXPECT_FALSE(leagues[0] || leagues[1]);
        EXPECT_EQ(leaguekanri->season, s + 1);
    }
    std::string history = ReadWholeFile("data/tmp/history.txt");
    freegamestate();
    std::filesystem::remove_all(folder);
    return history;
}

}  // namespace

TEST(SeasonsSoak, ConsecutiveSeasonsKeepTheGameSoundAndRepeat) {
    const std::string previous = GetCurrentDir();
    const std::string base = "soccer-soak-" + std::to_string(getpid());

    // The same seed in a second process (the seeding count is per process) must write
    // the same history file.
    const std::string twinfile = (std::filesystem::temp_directory_path() / (base + "-twin.txt")).string();
    const pid_t twin = kSanitized ? 0 : fork();
    ASSERT_GE(twin, 0);
    if (!kSanitized && twin == 0) {
        int code = 1;
        try {
            const std::string h = playseasons(base + "-twin", false);
            AtomicWriteFile(twinfile, h);
            code = 0;
        } catch (...) {
        }
        _exit(code);
    }

    std::string history;
    try {
        history = playseasons(base, true);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    SetCurrentDir(previous);
    if (!kSanitized) {
        int status = 0;
        ASSERT_EQ(waitpid(twin, &status, 0), twin);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second run failed";
    }

    TStringList lines;
    lines.SetText(history);
    ASSERT_EQ(lines.Count(), 1 + kSeasons) << history;
    for (int s = 1; s <= kSeasons; ++s) {
        const std::vector<std::string> items = SplitCommaText(lines[s]);
        ASSERT_EQ(items.size(), 10u) << lines[s];
        EXPECT_EQ(items[0], std::to_string(s));
        const int w = StrToInt(items[3]), d = StrToInt(items[4]), l = StrToInt(items[5]);
        EXPECT_EQ(w + d + l, kPlayed) << lines[s];
        EXPECT_EQ(StrToInt(items[9]), 3 * w + d) << lines[s];
        EXPECT_EQ(StrToInt(items[8]), StrToInt(items[6]) - StrToInt(items[7])) << lines[s];
    }
    if (!kSanitized) {
        EXPECT_EQ(ReadWholeFile(twinfile), history);
        std::filesystem::remove(twinfile);
    }
}
