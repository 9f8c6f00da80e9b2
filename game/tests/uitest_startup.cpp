// The program itself: it starts from any folder, and a broken installation ends it with an
// error instead of leaving it without a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/Fstartup.h"
#include "platform/core/Files.h"
#include "testsupport/GameFolder.h"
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

// What a step killed half-way leaves in the working folder is gone after one start: the
// hidden temporary files of every writer and the news end's aside names, and in data/
// itself those of the speed file. A file of the player's with a name like them stays, and
// so does every file of the game; nothing goes while another run holds the folder.
class StartFolder : public GameFolderTest {};

TEST_F(StartFolder, AStartRemovesWhatAKilledStepLeftInTheWorkingFolder) {
    const std::vector<std::string> leftovers{
        ".110.tmpAb12Cd", ".goal0.tmpXyZ789", ".trade.txt.tmp0a1B2c", ".history.txt.tmpQQQQQQ", ".save.dat.tmp123456",
        "100~",           "110~",             "141~",                 "200~",                   "241~",
    };
    const std::vector<std::string> kept{
        "110.tmp", ".110.tmp", "110~x", "abc~", "150~", "1100~", ".110.tmpAb12C", "110", "save.dat", "trade.txt",
    };
    namespace fs = std::filesystem;
    fs::create_directories("data/tmp");
    for (const std::string& n : leftovers) AtomicWriteFile("data/tmp/" + n, "left by a killed step");
    for (const std::string& n : kept) AtomicWriteFile("data/tmp/" + n, "kept");
    fs::create_directories("data/tmp/120~");  // a folder of such a name is no leftover
    const std::vector<std::string> dataleftovers{".msp.dat.tmpAb12Cd", ".msp.dat.tmpQQQQQQ"};
    const std::vector<std::string> datakept{".msp.dat.tmpAb12C", "msp.dat.tmpAb12Cd", ".history.txt.tmpAb12Cd",
                                            ".notes.txt.tmpAb12Cd"};
    for (const std::string& n : dataleftovers) AtomicWriteFile("data/" + n, "left by a killed step");
    for (const std::string& n : datakept) AtomicWriteFile("data/" + n, "kept");
    const std::string speed = ReadWholeFile("data/msp.dat");
    // The message loop ends at once: the start itself is what is tried.
    Application->Terminate();
    EXPECT_EQ(startup(folder().string()), 0);
    Application->ClearTerminated();
    ASSERT_FALSE(title.isNull());
    std::set<std::string> now;
    for (const TSearchRec& f : FindEntries("data/tmp/*")) now.insert(f.Name);
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"history.txt", "120~"});  // the title's working history
    EXPECT_EQ(now, expected);
    for (const std::string& n : kept) EXPECT_EQ(ReadWholeFile("data/tmp/" + n), "kept") << n;
    for (const std::string& n : dataleftovers) EXPECT_FALSE(EntryExists("data/" + n)) << n;
    for (const std::string& n : datakept) EXPECT_EQ(ReadWholeFile("data/" + n), "kept") << n;
    EXPECT_EQ(ReadWholeFile("data/msp.dat"), speed);

    // While another run works in the folder, its temporary files may be live: they stay.
    Application->FreeForms();
    PumpEvents();
    freegamestate();
    for (const std::string& n : leftovers) AtomicWriteFile("data/tmp/" + n, "another run's");
    for (const std::string& n : dataleftovers) AtomicWriteFile("data/" + n, "another run's");
    {
        const TDataFolderLock other;
        Application->Terminate();
        EXPECT_EQ(startup(folder().string()), 0);
        Application->ClearTerminated();
    }
    for (const std::string& n : leftovers) EXPECT_TRUE(FileExists("data/tmp/" + n)) << n;
    for (const std::string& n : dataleftovers) EXPECT_TRUE(FileExists("data/" + n)) << n;
}
