// The start of a game: the fresh game of the title and the new game that names, marks,
// lines up and coaches its clubs, with the same seed giving the same game, and a new game
// that cannot start leaving the fresh game as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "model/Uleague.h"
#include "model/Unewgame.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Usnapshot.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"
#include "testsupport/FaultWalk.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/PlayerText.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

class NewGame : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = GetCurrentDir();
        const fs::path from = SOCCER_PRISTINE_DATA_DIR;
        const fs::path data = fs::path(folder_.path()) / "data";
        fs::create_directories(data);
        fs::copy(from / "name", data / "name", fs::copy_options::recursive);
        for (const char* f : {"formation.txt", "history.txt", "teamimage.bmp"}) fs::copy_file(from / f, data / f);
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
    }
    void TearDown() override {
        freegamestate();
        SetCurrentDir(home_);
    }

    // A fresh game from a fixed seed, as the title makes it.
    static void fresh(std::uint32_t seed) {
        freegamestate();
        freshgame();
        SetRandSeed(seed);
        SetRandSeedings(0);  // the count of seedings is part of the generator's state
        freshclubs();
    }

    static fingerprint::Tprint image() { return fingerprint::take(); }
    // The supplied history as the build makes it: the line of column titles.
    static std::string header() { return ReadWholeFile(SOCCER_PRISTINE_DATA_DIR "/history.txt"); }

    TempDir folder_;
    std::string home_;
};

TEST_F(NewGame, TheFreshGameHasTheWorkingHistoryAndTwentyClubs) {
    freshgame();
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), ReadWholeFile("data/history.txt"));
    EXPECT_TRUE(fs::is_directory("data/savedata"));
    ASSERT_TRUE(leaguekanri);
    EXPECT_EQ(leaguekanri->season, 1);
    for (int c = 0; c < teamcount; ++c) {
        ASSERT_TRUE(teams[c]);
        EXPECT_EQ(teams[c]->teamno, c);
    }
    // Without a history to copy, or with one of no line, the working one starts with the
    // column titles alone, not with an older game's seasons.
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        AtomicWriteFile("data/tmp/history.txt", "1,2,3\r\n");
        fs::remove(historysource);
        if (!missing) AtomicWriteFile(historysource, "");
        freshgame();
        EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), header());
    }
}

TEST_F(NewGame, NamesEmblemsAndLineUpsOfEveryClub) {
    fresh(31);
    newgame();
    TStringList names;
    names.LoadFromFile(teamnamefile);
    const Bitmap sheet = ReadBmp(ReadWholeFile(emblemsheet));
    for (int c = 0; c < teamcount; ++c) {
        SCOPED_TRACE(c);
        const Tteam& club = *teams[c];
        EXPECT_EQ(club.name, names[c]);
        ASSERT_EQ(club.emblem.Width(), 12);
        ASSERT_EQ(club.emblem.Height(), 12);
        // The tile of the club: ten to a row of the sheet.
        for (int y : {0, 5, 11})
            for (int x : {0, 7, 11}) EXPECT_EQ(club.emblem.Pixel(x, y), sheet.Pixel(c % 10 * 12 + x, c / 10 * 12 + y));
        EXPECT_GE(club.menber.size(), 11u);
        for (const TPoint& p : club.pos) EXPECT_GT(p.X, 0);
    }
}

TEST_F(NewGame, TheSameSeedMakesTheSameGame) {
    fresh(77);
    newgame();
    const fingerprint::Tprint first = image();
    fresh(77);
    newgame();
    EXPECT_EQ(fingerprint::difference(first, image()), "");
    fresh(78);
    newgame();
    EXPECT_NE(image(), first);
}

// The title's fresh game over a game in progress (a season running, a season in the working
// history): wherever a file operation fails, or the disk fills up, the game, the generator
// and data/tmp are as they were and the message names the file; the press after makes the
// fresh game that one press makes.
TEST_F(NewGame, EveryFailurePointOfTheFreshGameLeavesTheGameThatStands) {
    setenv("SOCCER_SEED", "fresh-game-walk", 1);  // the seeding of every run is the same
    fresh(12);
    newgame();
    leaguekanri->seasonstart();
    leagues[0]->day = leagues[1]->day = 3;
    AtomicWriteFile("data/tmp/history.txt", ReadWholeFile(historysource) + "1,2,3,10,8,9,30,28,2,38\r\n");
    // Short name lists: the walk runs the step a thousand times, the failure points stay.
    for (const char* list : {"1-1", "1-2", "2", "3", "4", "5"})
        AtomicWriteFile(std::string("data/name/name") + list + ".txt", ToCp932("一\r\n二\r\n"));
    const Tgamesnapshot start;
    for (const bool fulldisk : {false, true}) {
        SCOPED_TRACE(fulldisk ? "full disk" : "one failed operation");
        const faultwalk::Twalk walk = faultwalk::walk([&] { start.restore(); }, [] { freshgame(); }, fulldisk);
        // Every player of the twenty clubs reads a name list; the working history is written.
        EXPECT_GT(walk.failures, fulldisk ? 0 : teamcount * 18) << walk.operations << " operations";
    }
    unsetenv("SOCCER_SEED");
}

// Each cause stops the new game; the fresh game stays as it was; with the cause gone the
// next press makes the game one press makes.
TEST_F(NewGame, ANewGameThatCannotStartLeavesTheFreshGame) {
    const std::string names = ReadWholeFile(teamnamefile), sheet = ReadWholeFile(emblemsheet),
                      formations = ReadWholeFile("data/formation.txt");
    const std::string firstnames = ReadWholeFile("data/name/name1-1.txt"),
                      lastnames = ReadWholeFile("data/name/name1-2.txt");
    // The formation table without one key a line-up can give (and its line of positions).
    const auto withoutkey = [&](const std::string& key, bool keepline) {
        const std::size_t at = formations.find(key + "\r\n");
        EXPECT_NE(at, std::string::npos) << key;
        const std::size_t line = at + key.size() + 2, next = formations.find("\r\n", line) + 2;
        return keepline ? formations.substr(0, line) + "0101\r\n" + formations.substr(next)
                        : formations.substr(0, at) + formations.substr(next);
    };
    const auto start = [] { fresh(5); };
    start();
    newgame();
    const fingerprint::Tprint once = image();

    struct Cause {
        const char* what;
        std::function<void()> make;
    };
    const Cause causes[] = {
        {"no name file", [] { DeleteFile(teamnamefile); }},
        {"too few names", [] { AtomicWriteFile(teamnamefile, "A\r\nB\r\n"); }},
        {"a name with a comma",
         [&] { AtomicWriteFile(teamnamefile, "悪い,名前\r\n" + names.substr(names.find('\n') + 1)); }},
        {"no emblem sheet", [] { DeleteFile(emblemsheet); }},
        {"an emblem sheet too small", [] { AtomicWriteFile(emblemsheet, WriteBmp24(Bitmap(119, 24))); }},
        {"not a bitmap", [] { AtomicWriteFile(emblemsheet, "BMnot a bitmap"); }},
        {"no formation table", [] { DeleteFile("data/formation.txt"); }},
        {"an empty formation table", [] { AtomicWriteFile("data/formation.txt", ""); }},
        {"a formation table without a key", [&] { AtomicWriteFile("data/formation.txt", withoutkey("1121", false)); }},
        {"a key without its positions", [&] { AtomicWriteFile("data/formation.txt", withoutkey("0000", true)); }},
        {"no first names", [] { DeleteFile("data/name/name1-1.txt"); }},
        {"an empty list of family names", [] { AtomicWriteFile("data/name/name1-2.txt", "\r\n"); }},
        {"a folder in the place of the working history",
         [] {
             fs::remove("data/tmp/history.txt");
             fs::create_directories("data/tmp/history.txt/in it");
         }},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.what);
        start();
        cause.make();
        const fingerprint::Tprint before = image();
        const std::uint32_t seed = RandSeed();
        const Tteam* first = teams[0].get();
        try {
            newgame();
            ADD_FAILURE() << "the new game started";
        } catch (const EGameError& e) {
            EXPECT_NE(std::string(e.what()).find("data/"), std::string::npos) << e.what();
        }
        EXPECT_EQ(teams[0].get(), first) << "no club is made afresh";
        EXPECT_EQ(fingerprint::difference(before, image()), "");
        EXPECT_EQ(RandSeed(), seed);
        AtomicWriteFile("data/name/name1-1.txt", firstnames);
        AtomicWriteFile("data/name/name1-2.txt", lastnames);
        AtomicWriteFile(teamnamefile, names);
        AtomicWriteFile(emblemsheet, sheet);
        AtomicWriteFile("data/formation.txt", formations);
        fs::remove_all("data/tmp/history.txt");
        newgame();
        EXPECT_EQ(fingerprint::difference(once, image()), "");
    }
}

// What can stand under data/history.txt that is no history, and the reason each is told by.
struct Thistoryfault {
    const char* what;
    std::function<void()> make;
    const char* reason;
};
const std::vector<Thistoryfault>& historyfaults() {
    static const std::vector<Thistoryfault> all = {
        {"not Shift-JIS",
         [] { std::ofstream(historysource, std::ios::binary) << "\x81\x20\xA0\xFD\xFF" << std::string(1, '\0'); },
         "シフトJIS"},
        // Sparse: one byte beyond the supplied history's cap.
        {"too big",
         [] {
             std::ofstream(historysource, std::ios::binary) << "x";
             fs::resize_file(historysource, FileSizeCap(historysource) + 1);
         },
         "大きすぎます"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(historysource, 0600), 0); }, "ふつうのファイルではありません"},
        {"a folder", [] { fs::create_directories(fs::path(historysource) / "in it"); }, "フォルダです"},
        {"missing", [] {}, "がありません"},
    };
    return all;
}

// The game a damaged history starts, whether it was damaged before the title made the
// fresh game or only before the new game: one warning naming data/history.txt with the
// true reason, a working history of the column titles alone, and a save of the game that
// is written and loads.
TEST_F(NewGame, ADamagedHistoryStartsTheGameWithoutItAndItsSavesWork) {
    const std::string supplied = ReadWholeFile(historysource);
    ASSERT_TRUE(ForceDirectories("data/savedata"));
    for (const bool beforetitle : {true, false})
        for (const Thistoryfault& f : historyfaults()) {
            SCOPED_TRACE(std::string(f.what) + (beforetitle ? ", before the title" : ", before the new game"));
            freegamestate();
            const auto spoil = [&] {
                fs::remove_all(historysource);
                f.make();
            };
            if (beforetitle) spoil();
            const std::string fresh = freshgame();
            if (!beforetitle) {
                EXPECT_EQ(fresh, "");
                EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), supplied);
                spoil();
            }
            const std::string told = newgame();
            // The title tells the fresh game's warning; the new game's is the same one.
            if (beforetitle) {
                EXPECT_EQ(told, fresh);
            }
            EXPECT_NE(told.find(historysource), std::string::npos) << told;
            EXPECT_NE(told.find(f.reason), std::string::npos) << told;
            EXPECT_TRUE(japanese(told, historysource)) << told;
            if (std::string(f.what) != "missing") {
                EXPECT_EQ(told.find("がありません"), std::string::npos) << told;
            }
            EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), header());

            savegame("data/savedata/slot.dat", "data/tmp/history.txt");
            const Tsavegame slot = readsavefile(ReadWholeFile("data/savedata/slot.dat"));
            EXPECT_EQ(slot.history, std::vector<std::string>{"年,部,順位,勝,分,負,得点,失点,差,勝点"});
            EXPECT_EQ(slot.teams[0]->name, teams[0]->name);
            fs::remove_all(historysource);
            AtomicWriteFile(historysource, supplied);
        }
}

// The working history holds the supplied lines as every writer of it ends them.
TEST_F(NewGame, TheWorkingHistoryEndsEachSuppliedLineWithCrLf) {
    AtomicWriteFile(historysource, ToCp932("年,部,順位\n1,2,3\r4,5,6"));
    EXPECT_EQ(freshgame(), "");
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), ToCp932("年,部,順位\r\n1,2,3\r\n4,5,6\r\n"));
    AtomicWriteFile("data/tmp/history.txt", "");
    EXPECT_EQ(newgame(), "");
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), ToCp932("年,部,順位\r\n1,2,3\r\n4,5,6\r\n"));
}

}  // namespace
