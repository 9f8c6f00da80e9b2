// The program itself: it starts from any folder, and a broken installation ends it with an
// error instead of leaving it without a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Fstartup.h"
#include "game/Ftitle.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/TempDir.h"

namespace {

// Runs the game program with the given environment prefix; its exit status.
int RunSoccer(const std::string& env, const std::string& program, std::string* err = nullptr) {
    const TempDir dir;  // a run of its own: tests of other builds may run at the same time
    const std::string errFile = dir / "err.txt";
    const std::string cmd = env + " timeout 20 " + program + " 2>" + errFile + " </dev/null";
    const int rc = std::system(cmd.c_str());
    if (err) {
        std::FILE* f = std::fopen(errFile.c_str(), "rb");
        err->clear();
        if (f) {
            char buf[512];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) err->append(buf, n);
            std::fclose(f);
        }
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

const std::string kProgram = SOCCER_PROGRAM;

}  // namespace

TEST(Startup, WithoutADisplayItSaysSoInOneLine) {
    std::string err;
    EXPECT_EQ(RunSoccer("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", kProgram, &err), 1);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(Startup, ABrokenInstallationShowsTheErrorAndEnds) {
    // A game folder without data/: the title window cannot be made, and startup returns
    // instead of running a message loop with no window.
    namespace fs = std::filesystem;
    const TempDir t;
    const fs::path old = fs::current_path();
    InitTestApplication();
    TScriptedBoxes boxes;
    EXPECT_EQ(startup(t.path()), 1);
    ASSERT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_FALSE(boxes.Texts(bkError)[0].empty());
    EXPECT_TRUE(title.isNull());
    EXPECT_EQ(Application->Title(), "Quillomar 2");
    fs::current_path(old);
}
