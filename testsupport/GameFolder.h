#pragma once
// The fixture of every window test: a fresh game folder (a copy of the pristine data folder)
// as the current folder, a fixed random seed, the offscreen application, scripted boxes,
// a recording sound player and a manual clock. Afterwards every window is freed, the game state cleared
// and the folder removed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Fwindows.h"
#include "model/Ustate.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Sound.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/Screens.h"

class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string t = (fs::temp_directory_path() / "soccer_game_XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        folder_ = t;
        fs::copy(SOCCER_PRISTINE_DATA_DIR, folder_ / "data", fs::copy_options::recursive);
        old_ = fs::current_path();
        fs::current_path(folder_);
        // Every seeding follows from this, so a test plays the same game each run.
        // A test that wants a seed of its own sets it before this runs.
        setenv("SOCCER_SEED", "window-tests", 0);
        InitTestApplication();
        SetClock(&clock);
        forgetsuppliedreports();  // a fresh folder: every missing file is news again
    }

    void TearDown() override {
        namespace fs = std::filesystem;
        Application->FreeForms();
        PumpEvents();
        freegamestate();
        StopSound();
        SetClock(nullptr);
        unsetenv("SOCCER_SEED");
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    const std::filesystem::path& folder() const { return folder_; }

    TScriptedBoxes boxes;
    TRecordingSound sound;
    TManualClock clock{1000};

private:
    std::filesystem::path folder_, old_;
};
