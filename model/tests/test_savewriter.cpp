// What the save writers and the slot reader agree on: a file is written only when it loads
// again, and the reader refuses fixture lists and ranking entries the game cannot make.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "testsupport/RecordFixture.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

using namespace recordfixture;

class SaveWriter : public ::testing::Test {
protected:
    void SetUp() override {
        game(true);
        dir_ = std::filesystem::temp_directory_path() / ("soccer_savewriter_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TStringList(history()).SaveToFile(path("history.txt"));
    }
    void TearDown() override {
        freegamestate();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

struct Breakage {
    const char* what;
    std::function<void()> apply;
};

// States only a fault could reach: each is refused by the writer and the old slot stays.
TEST_F(SaveWriter, AStateThatWouldNotLoadIsNeverWrittenAndTheOldSlotStays) {
    const Breakage cases[] = {
        {"empty club name", [] { teams[3]->name = ""; }},
        {"blank in a club name", [] { teams[3]->name = "A B"; }},
        {"double quote in a player name", [] { teams[5]->menber[2]->name = "山\"田"; }},
        {"empty player name", [] { teams[5]->menber[2]->name = ""; }},
        {"ten members", [] { teams[7]->menber.pop_back(); }},
    };
    const std::string slot = path("slot.dat"), vs = path("vs.dat"), backup = path("save.dat");
    for (const auto& c : cases) {
        game(true);
        savegame(slot, path("history.txt"));
        savevsfile(vs, *teams[0], "なし");
        savebackupfile(backup, *teams[9]);
        const std::string before = ReadWholeFile(slot);
        c.apply();
        const std::uint32_t seed = RandSeed();
        EXPECT_THROW(savegame(slot, path("history.txt")), EGameError) << c.what;
        EXPECT_EQ(RandSeed(), seed) << c.what << ": checking moved the generator";
        EXPECT_EQ(ReadWholeFile(slot), before) << c.what;
        EXPECT_NO_THROW(readsavefile(ReadWholeFile(slot))) << c.what;
    }
    // The exported club and the backup are checked the same way.
    game(true);
    teams[0]->menber[0]->name = "a b";
    EXPECT_THROW(savevsfile(vs, *teams[0], "なし"), EGameError);
    EXPECT_NO_THROW(loadvsfile(vs, 0));
    teams[9]->menber.resize(10);
    EXPECT_THROW(savebackupfile(backup, *teams[9]), EGameError);
    EXPECT_NO_THROW(loadbackupfile(backup, 9));
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(e.path().filename().string()[0], '.') << "temporary file left: " << e.path();
}

// What the game itself reaches loads again: a club of exactly eleven, names at the limits
// of the shared check, a comment with blanks.
TEST_F(SaveWriter, WhatTheGameReachesIsWrittenAndLoadsAgain) {
    teams[4]->name = "ＦＣ・東京２";
    teams[4]->menber[0]->name = "Ａ．ＳＭＩＴＨ";
    savegame(path("slot.dat"), path("history.txt"));
    const Tsavegame g = readsavefile(ReadWholeFile(path("slot.dat")));
    EXPECT_EQ(g.teams[4]->name, "ＦＣ・東京２");
    EXPECT_EQ(g.teams[4]->menber.size(), 11u);
    savevsfile(path("vs.dat"), *teams[0], "a comment, with blanks");
    EXPECT_EQ(loadvsfile(path("vs.dat"), 0).comment, "a comment, with blanks");
}

// A division record whose fixture list or ranking was changed by hand is refused.
TEST_F(SaveWriter, FixtureListsAndRankingEntriesTheGameCannotMakeAreRefused) {
    const Breakage cases[] = {
        {"a club twice on one day", [] { leagues[1]->schedule[4][2][1] = leagues[1]->schedule[4][3][0]; }},
        {"slot 0 not first in fixture 0",
         [] { std::swap(leagues[0]->schedule[0][0][0], leagues[0]->schedule[0][0][1]); }},
        {"player's fixture moved", [] { std::swap(leagues[0]->schedule[3][0], leagues[0]->schedule[3][1]); }},
        {"second round differs", [] { std::swap(leagues[0]->schedule[12][1], leagues[0]->schedule[12][2]); }},
        {"a pair twice in a round",
         [] {
             for (int r : {0, 9, 18}) leagues[1]->schedule[r + 1] = leagues[1]->schedule[r];
         }},
        {"control character in a ranking entry",
         [] {
             leagues[0]->goalranklist.Strings(0) = ("01," + leagues[0]->teamname[1] + "\x01山田1," +
                                                    Format("%.2d", leagues[0]->table[1][tcteam]));
         }},
        {"NUL in a ranking entry",
         [] { leagues[1]->asistranklist.Strings(0) = (std::string("02,X,Y,1") + '\0' + "9"); }},
        {"blank in a ranking entry", [] { leagues[1]->asistranklist.Strings(0) = ("02,X Y,Z,19"); }},
    };
    ASSERT_NO_THROW(readsavefile(saveimage()));
    for (const auto& c : cases) {
        game(true);
        c.apply();
        EXPECT_THROW(readsavefile(saveimage()), EGameError) << c.what;
    }
}

}  // namespace
