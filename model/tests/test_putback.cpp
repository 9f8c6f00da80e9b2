// Putting a failed step back: it needs no new disk space, it is exact whatever the game
// holds, and the error the player sees is the one that stopped the step. The steps of the
// news programme are walked through every failure point, one failed file operation at a
// time and with a disk that fills up from each of its writes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "model/Uleague.h"
#include "model/Unewsstep.h"
#include "model/Uplayer.h"
#include "model/Usnapshot.h"
#include "platform/core/Error.h"
#include "platform/core/FaultPlan.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"
#include "testsupport/FaultWalk.h"
#include "testsupport/RecordFixture.h"
#include "testsupport/TempDir.h"

namespace {

using namespace recordfixture;
namespace fs = std::filesystem;

class PutBack : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
        ASSERT_TRUE(ForceDirectories("data/tmp"));
        // The name lists the youth of a club are made from.
        fs::copy(fs::path(SOCCER_PRISTINE_DATA_DIR) / "name", "data/name", fs::copy_options::recursive);
        lastday();
    }
    void TearDown() override {
        ClearFaultPlan();
        freegamestate();
        SetCurrentDir(home_);
    }

    // The same game every time: both divisions on their last matchday, a history of two
    // seasons and a backup of an earlier swap offer in data/tmp.
    static void lastday() {
        for (const TSearchRec& f : FindFiles("data/tmp/*")) DeleteFile("data/tmp/" + f.Name);
        TStringList(history()).SaveToFile("data/tmp/history.txt");
        AtomicWriteFile(backupfilename, "an earlier backup");
        game(true);
        leagues[0]->day = leagues[1]->day = leaguedays - 1;
        SetRandSeed(4711);
    }

    TempDir folder_;
    std::string home_;
};

// The season end writes the rankfiles, the history line and the swap backup; the youth
// and the week's injuries change only the clubs under their snapshot. Wherever a file
// operation fails, or the disk fills up, the game is as before (the season's history line
// not written) and the press after does the step once.
TEST_F(PutBack, EveryFailurePointOfTheNewsStepsIsPutBackAndThePressAfterDoesItOnce) {
    const struct {
        const char* what;
        std::function<void()> step;
        int failures, fulldiskfailures;  // at least
    } steps[] = {
        {"the season end",
         [] {
             const Tnextday next = newsnextday();
             if (!next.seasonended || next.offer.lastteam <= 0) throw EGameError("the season did not end with an offer");
         },
         10, 4},
        {"the youth of the computer clubs", [] { youthtotop(); }, 3, 2},
        {"the week's injuries",
         [] {
             TStringGrid grid;
             injuryweek(grid);
         },
         3, 2},
    };
    for (const auto& s : steps)
        for (const bool fulldisk : {false, true}) {
            SCOPED_TRACE(std::string(s.what) + (fulldisk ? ", full disk" : ", one failed operation"));
            const faultwalk::Twalk walk = faultwalk::walk(lastday, s.step, fulldisk);
            EXPECT_GE(walk.failures, fulldisk ? s.fulldiskfailures : s.failures);
        }
    lastday();
    steps[0].step();
    TStringList lines;
    lines.LoadFromFile("data/tmp/history.txt");
    EXPECT_EQ(lines.Count(), static_cast<int>(history().size()) + 1) << "one line for the season";
}

// With every write failing, putting back still works: the files come back by rename.
TEST_F(PutBack, AFullDiskStillPutsBackEveryWorkingFile) {
    const std::string history = ReadWholeFile("data/tmp/history.txt");
    const Tgamesnapshot before;
    AtomicWriteFile("data/tmp/history.txt", "the step's history");
    DeleteFile(backupfilename);
    WriteTempFile("data/tmp/goal0", "made by the step");
    SetFaultPlan({0, 1});
    EXPECT_EQ(before.putback(), "");
    const Tfaultcount count = FaultCount();
    ClearFaultPlan();
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), history);
    EXPECT_EQ(ReadWholeFile(backupfilename), "an earlier backup");
    EXPECT_FALSE(FileExists("data/tmp/goal0"));
    EXPECT_GT(count.failed, 0) << "the put-back tried to keep its names again, and could not";
}

// The error of the step reaches the caller even when the put-back fails after it.
TEST_F(PutBack, TheErrorNamesWhatStoppedTheStepNotTheFailedPutBack) {
    try {
        allornothing([] {
            fs::remove(backupfilename);
            fs::create_directories(fs::path(backupfilename) / "in the way");  // cannot be put back
            throw EGameError("data/tmp/save.dat に書き込めません（ディスクの空きが足りません）");
        });
        ADD_FAILURE() << "the step went through";
    } catch (const EGameError& e) {
        EXPECT_EQ(std::string(e.what()), "data/tmp/save.dat に書き込めません（ディスクの空きが足りません）");
    }
}

// Whatever the clubs hold, a failed step leaves them exactly as they were: values the save
// reader refuses and the pending form change a save slot does not hold.
TEST_F(PutBack, AFailedStepIsPutBackExactlyWhateverTheStateHolds) {
    struct Tcase {
        const char* what;
        std::function<void()> make;
        std::function<bool()> kept;
    };
    const Tcase cases[] = {
        {"an ability the reader refuses", [] { teams[3]->menber[0]->ability[0] = 95; },
         [] { return teams[3]->menber[0]->ability[0] == 95; }},
        {"a pending form change", [] { teams[4]->menber[12 % teams[4]->menber.size()]->formchange = 3; },
         [] { return teams[4]->menber[12 % teams[4]->menber.size()]->formchange == 3; }},
        {"an unnamed club of a fresh game", [] { teams[5]->name.clear(); }, [] { return teams[5]->name.empty(); }},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        lastday();
        c.make();
        const std::int32_t money = teams[3]->money;
        bool ran = false;
        EXPECT_THROW(allornothing([&] {
                         ran = true;
                         teams[3]->money = 1;
                         teams[3]->menber[0]->ability[0] = 50;
                         teams[4]->menber[12 % teams[4]->menber.size()]->formchange = 0;
                         teams[5]->name = "別の名前";
                         throw EGameError("data/tmp/goal0 に書き込めません");
                     }),
                     EGameError);
        EXPECT_TRUE(ran) << "the step is not refused";
        EXPECT_EQ(teams[3]->money, money);
        EXPECT_TRUE(c.kept());
    }
}

}  // namespace
