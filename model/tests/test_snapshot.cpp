// The snapshot a step of the game is taken back to: the clubs, divisions and season
// manager, the random generator and the working files all come back as they were.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/Usnapshot.h"
#include "testsupport/Fields.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "testsupport/TempDir.h"

namespace {

using namespace recordfixture;

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
        ASSERT_TRUE(ForceDirectories("data/tmp"));
        AtomicWriteFile("data/tmp/history.txt", "季,部\r\n1,2\r\n");
        AtomicWriteFile("data/tmp/save.dat", "backup");
    }
    void TearDown() override {
        freegamestate();
        SetCurrentDir(home_);
    }

    // Changes a bit of everything a step touches.
    static void playhalfastep() {
        teams[3]->money = SubInt(teams[3]->money, 77);
        teams[5]->menber.pop_back();
        leagues[0]->day += 1;
        leaguekanri->season += 1;
        leaguekanri->div1list.swap(leaguekanri->div2list);  // the lists the clubs are read with
        Random(1000);
        AtomicWriteFile("data/tmp/history.txt", "季,部\r\n1,2\r\n4,1\r\n");
        DeleteFile("data/tmp/save.dat");
        WriteTempFile("data/tmp/goal0", "made by the step");
    }

    TempDir folder_;
    std::string home_;
};

TEST_F(Snapshot, PutsBackTheGameTheGeneratorAndTheWorkingFiles) {
    for (bool inseason : {true, false}) {
        game(inseason);
        SetRandSeed(12345);
        const Tgamesnapshot before;
        const fingerprint::Tprint print = fingerprint::take();
        if (inseason)
            playhalfastep();
        else
            teams[0]->name = "別の名前";
        before.restore();
        EXPECT_EQ(fingerprint::difference(print, fingerprint::take()), "") << inseason;
        EXPECT_EQ(leagues[0] != nullptr, inseason);
        EXPECT_EQ(RandSeed(), 12345u);
        EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), "季,部\r\n1,2\r\n");
        EXPECT_EQ(ReadWholeFile("data/tmp/save.dat"), "backup");
        EXPECT_FALSE(FileExists("data/tmp/goal0"));
    }
}

// A step that changes any one field of the game and fails leaves it as it was: the
// fields are walked, so a field added to a club, a player, a division or the manager and
// missed by the snapshot's copies fails here by name.
TEST_F(Snapshot, AFailedStepThatChangedAnyFieldIsPutBack) {
    game(true);
    const fingerprint::Tprint before = fingerprint::take();
    int walked = 0;
    // Each put-back makes new objects, so field k is looked up afresh for every step.
    const auto each = [&](auto get) {
        using Fields = std::remove_reference_t<decltype(get())>;
        for (std::size_t k = 0; k < fields::count<Fields>(); ++k) {
            std::size_t i = 0;
            fields::each(get(), [&](std::string_view name, auto& v) {
                if (i++ != k) return;
                ++walked;
                EXPECT_THROW(allornothing([&] {
                                 fields::alter(v);
                                 throw EGameError("data/tmp/goal0 に書き込めません");
                             }),
                             EGameError);
                EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << name;
            });
        }
    };
    each([]() -> Tleaguekanrifields& { return *leaguekanri; });
    each([]() -> Tteamfields& { return *teams[3]; });
    each([]() -> Tplayerfields& { return *teams[3]->menber[2]; });
    each([]() -> Tplayerfields& { return *teams[3]->youth[0]; });
    each([]() -> Tplayerfields& { return *teams[3]->injured[0]; });
    each([]() -> Tleaguefields& { return *leagues[1]; });
    EXPECT_GT(walked, 40);
}

TEST_F(Snapshot, BeforeAnyGameTheStepsClubsAreFreedAgain) {
    freegamestate();
    const Tgamesnapshot before;
    game(true);
    before.restore();
    EXPECT_FALSE(leaguekanri);
    EXPECT_FALSE(leagues[0]);
    for (const auto& t : teams) EXPECT_FALSE(t);
}

TEST_F(Snapshot, AHalfMadeGameCannotBeTaken) {
    game(true);
    teams[7].reset();
    EXPECT_THROW(Tgamesnapshot{}, EGameError);
}

TEST_F(Snapshot, AllOrNothingKeepsASuccessfulStepAndUndoesAFailedOne) {
    game(true);
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(allornothing([] {
                     playhalfastep();
                     throw EGameError("書き込めません");
                 }),
                 EGameError);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");

    EXPECT_EQ(allornothing([] {
                  teams[3]->money = 5;
                  return 7;
              }),
              7);
    EXPECT_EQ(teams[3]->money, 5);
}

TEST_F(Snapshot, KeptNamesLeftByAKilledProgramAreRemovedAndNothingElse) {
    // What a snapshot leaves when the program dies before it ends: a folder of second names.
    ASSERT_TRUE(ForceDirectories("data/.tmpkeepAb12Cd"));
    ASSERT_TRUE(LinkFile("data/tmp/history.txt", "data/.tmpkeepAb12Cd/history.txt"));
    ASSERT_TRUE(ForceDirectories("data/.tmpkeepshort"));  // not a name a snapshot gives
    ASSERT_TRUE(ForceDirectories("data/savedata"));
    EXPECT_EQ(RemoveSnapshotLeftovers(), 1);
    EXPECT_FALSE(DirectoryExists("data/.tmpkeepAb12Cd"));
    EXPECT_TRUE(DirectoryExists("data/.tmpkeepshort"));
    EXPECT_TRUE(DirectoryExists("data/savedata"));
    EXPECT_EQ(ReadWholeFile("data/tmp/history.txt"), "季,部\r\n1,2\r\n") << "the working file itself stays";
    EXPECT_EQ(RemoveSnapshotLeftovers(), 0);
}

}  // namespace
