// The converter's run over a game folder: old save slots and exported clubs become what
// the game itself writes, files in the current layout and broken files stay as they are,
// and the one message tells which.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "converter/Uconvert.h"
#include "converter/Uold.h"
#include "converter/tests/gamefolder.h"
#include "converter/tests/oldwriter.h"
#include "testsupport/RecordFixture.h"
#include "platform/core/Random.h"

namespace {

namespace fs = std::filesystem;
using namespace oldwriter;
using Lines = std::vector<std::string>;

void write(const std::string& path, const std::string& bytes) { AtomicWriteFile(path, bytes); }
std::string read(const std::string& path) { return ReadWholeFile(path); }

struct Tfiles {
    std::string old, want;
};

// An old save of the fixture's game in season 4 with both divisions running.
Tfiles inseasonsave() {
    recordfixture::game(true);
    for (auto& l : leagues) ninedaycycle(*l);
    Tfiles f{savebytes(recordfixture::history()), recordfixture::saveimage()};
    freegamestate();
    return f;
}

// An old save made before a season, without the season line and with an 8-bit sheet; its
// history line starts with "/".
Tfiles preseasonsave() {
    recordfixture::game(false);
    const Tbmpform eightbit{.depth = 8};
    patternemblems(eightbit);
    const Lines history{"", "季,部,位", "1,2,3"};
    Tfiles f{savebytes(history, eightbit, false), ""};
    leaguekanri->season = 1;
    f.want = savefileimage(teams, *leaguekanri, leagues, history);
    freegamestate();
    return f;
}

Tfiles vsclub(int k, const std::string& comment, const Tbmpform& form = {}) {
    recordfixture::game(false);
    teams[k]->emblem = patternbitmap(form, 12, 12, k);
    Tfiles f{vsbytes(*teams[k], comment, form), vsfileimage(*teams[k], comment)};
    freegamestate();
    return f;
}

class Convert : public ::testing::Test {
protected:
    void TearDown() override { freegamestate(); }
    Tgamefolder folder;
};

TEST_F(Convert, SavesAndClubsBecomeWhatTheGameWritesAndLoad) {
    const Tfiles a = inseasonsave(), b = preseasonsave(), c = vsclub(3, "対戦 コメント");
    write("data/savedata/a.dat", a.old);
    write("data/savedata/b.dat", b.old);
    write("data/vs/c.dat", c.old);

    const Tconvertcount count = convertall();
    EXPECT_EQ(count.converted, 3);
    EXPECT_EQ(count.current + count.failed, 0);
    EXPECT_EQ(convertmessage(count), "データは変換されました");
    EXPECT_EQ(read("data/savedata/a.dat"), a.want);
    // Made before a season after one made in season 4: no divisions, season 1.
    EXPECT_EQ(read("data/savedata/b.dat"), b.want);
    EXPECT_EQ(read("data/vs/c.dat"), c.want);
    EXPECT_FALSE(FileExists(oldloadpath));
    EXPECT_FALSE(FileExists(oldcardpath));
    EXPECT_FALSE(teams[0]);   // the placeholders are gone again

    // The game's own readers take them (over a running game, as from the title window).
    recordfixture::game(false);
    loadgame("data/savedata/a.dat", "data/tmp/history.txt");
    ASSERT_TRUE(leagues[0] && leagues[1]);
    EXPECT_EQ(leaguekanri->season, 4);
    EXPECT_EQ(teams[0]->menber.size(), 11u);
    TStringList history;
    history.LoadFromFile("data/tmp/history.txt");
    EXPECT_EQ(history.Lines(), recordfixture::history());
    loadgame("data/savedata/b.dat", "data/tmp/history.txt");
    EXPECT_FALSE(leagues[0]);
    EXPECT_EQ(leaguekanri->season, 1);
    history.LoadFromFile("data/tmp/history.txt");
    EXPECT_EQ(history.Lines(), (Lines{"", "季,部,位", "1,2,3"}));
    const Tvsclub club = loadvsfile("data/vs/c.dat", 0);
    EXPECT_EQ(club.comment, "対戦 コメント");
    EXPECT_TRUE(club.team->emblem == patternbitmap({}, 12, 12, 3));
    freegamestate();

    // A second run finds everything current and touches nothing.
    const auto stamp = fs::last_write_time("data/savedata/a.dat");
    const Tconvertcount again = convertall();
    EXPECT_EQ(again.converted, 0);
    EXPECT_EQ(again.current, 3);
    EXPECT_EQ(again.failed, 0);
    EXPECT_EQ(convertmessage(again), "データは変換されました");
    EXPECT_EQ(read("data/savedata/a.dat"), a.want);
    EXPECT_EQ(read("data/savedata/b.dat"), b.want);
    EXPECT_EQ(read("data/vs/c.dat"), c.want);
    EXPECT_EQ(fs::last_write_time("data/savedata/a.dat"), stamp);
}

TEST_F(Convert, OutputDoesNotDependOnTheSeed) {
    const Tfiles a = inseasonsave(), c = vsclub(5, "x");
    std::vector<std::string> runs;
    for (std::uint32_t seed : {1u, 977u, 123456789u}) {
        write("data/savedata/a.dat", a.old);
        write("data/vs/c.dat", c.old);
        SetRandSeed(seed);
        EXPECT_EQ(convertall().converted, 2);
        runs.push_back(read("data/savedata/a.dat") + read("data/vs/c.dat"));
    }
    EXPECT_EQ(runs[0], a.want + c.want);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

TEST_F(Convert, EmblemsOfEveryUncompressedDepth) {
    const std::vector<Tbmpform> forms = {
        {.depth = 1}, {.depth = 4}, {.depth = 8}, {.depth = 16}, {.depth = 24}, {.depth = 32},
        {.depth = 16, .bitfields = true}, {.depth = 32, .bitfields = true}, {.depth = 8, .core = true},
        {.depth = 24, .core = true}, {.depth = 4, .sizeslack = 2},
    };
    for (const Tbmpform& f : forms) {
        SCOPED_TRACE(::testing::Message() << "depth " << f.depth << (f.core ? " core" : "") << (f.bitfields ? " masks" : ""));
        recordfixture::game(false);
        patternemblems(f);
        std::vector<Bitmap> want;
        for (const auto& t : teams) want.push_back(t->emblem);
        write("data/savedata/s.dat", savebytes(recordfixture::history(), f));
        write("data/vs/v.dat", vsbytes(*teams[8], "v", f));
        freegamestate();

        EXPECT_EQ(convertall().converted, 2);
        const Tvsclub club = loadvsfile("data/vs/v.dat", 0);
        EXPECT_TRUE(club.team->emblem == want[8]);
        recordfixture::game(false);
        loadgame("data/savedata/s.dat", "data/tmp/history.txt");
        for (int i = 0; i < teamcount; ++i) EXPECT_TRUE(teams[i]->emblem == want[i]) << "club " << i;
        freegamestate();
    }
}

TEST_F(Convert, BrokenFilesStayAsTheyWereAndAreCounted) {
    const Tfiles good = vsclub(2, "good"), save = inseasonsave();
    std::vector<std::pair<std::string, std::string>> broken;
    auto keep = [&](const std::string& path, const std::string& bytes) {
        write(path, bytes);
        broken.emplace_back(path, bytes);
    };
    recordfixture::game(false);
    teams[7]->menber.pop_back();
    keep("data/vs/ten.dat", vsbytes(*teams[7], "ten members"));
    teams[7]->menber.front()->age = 150;   // read by the old readers, refused by the game
    teams[7]->menber.push_back(recordfixture::player(1, 7));
    keep("data/vs/age.dat", vsbytes(*teams[7], "age"));
    teams[1]->emblem = patternbitmap({}, 13, 12, 0);
    keep("data/vs/big.dat", vsbytes(*teams[1], "13 x 12"));
    keep("data/savedata/small.dat", bmpbytes(patternbitmap({}, 100, 24, 0), {}) + textbytes({"1", "/"}));
    keep("data/savedata/sjis.dat", save.old.substr(0, save.old.size() - 3) + "\x81\xff\r\n");
    freegamestate();
    keep("data/vs/current-but-broken.dat", good.want.substr(0, good.want.size() - 1));
    keep("data/vs/empty.dat", "");
    keep("data/vs/text.dat", "hello\r\n");
    keep("data/savedata/truncated.dat", save.old.substr(0, save.old.size() / 2));

    write("data/vs/good.dat", good.old);
    write("data/vs/current.dat", good.want);
    write("data/savedata/good.dat", save.old);
    // Not plain files: a link to a save elsewhere, a huge file, a folder (not a file at all).
    write("elsewhere.dat", save.old);
    ASSERT_EQ(::symlink((folder.path() + "/elsewhere.dat").c_str(), "data/savedata/link.dat"), 0);
    {
        std::string head = save.old.substr(0, 4096);
        write("data/savedata/huge.dat", head);
        fs::resize_file("data/savedata/huge.dat", 17u << 20);
    }
    ForceDirectories("data/savedata/folder.dat");

    const Tconvertcount count = convertall();
    EXPECT_EQ(count.converted, 2);
    EXPECT_EQ(count.current, 1);
    EXPECT_EQ(count.failed, static_cast<int>(broken.size()) + 2);
    for (const auto& [path, bytes] : broken) EXPECT_EQ(read(path), bytes) << path;
    EXPECT_EQ(read("elsewhere.dat"), save.old);
    EXPECT_TRUE(fs::is_symlink("data/savedata/link.dat"));
    EXPECT_EQ(fs::file_size("data/savedata/huge.dat"), 17u << 20);
    EXPECT_EQ(read("data/vs/good.dat"), good.want);
    EXPECT_EQ(read("data/vs/current.dat"), good.want);
    EXPECT_EQ(read("data/savedata/good.dat"), save.want);
    EXPECT_FALSE(FileExists(oldloadpath));
    EXPECT_FALSE(FileExists(oldcardpath));
    EXPECT_EQ(convertmessage(count), "変換できなかったファイルがあります\n"
                                     "変換されたファイル: 2\n"
                                     "すでに新しい形式のファイル: 1\n"
                                     "変換できなかったファイル: " + IntToStr(count.failed));
}

TEST_F(Convert, ScratchFolderIsMadeWhenMissingAndLinksAreNotFollowed) {
    const Tfiles save = inseasonsave();
    write("data/savedata/a.dat", save.old);
    fs::remove_all("data/tmp");
    EXPECT_EQ(convertall().converted, 1);
    EXPECT_TRUE(DirectoryExists("data/tmp"));
    EXPECT_EQ(read("data/savedata/a.dat"), save.want);

    // Scratch names that are links to files outside: they are replaced, never written into.
    write("outside.txt", "keep");
    ASSERT_EQ(::symlink((folder.path() + "/outside.txt").c_str(), oldcardpath.c_str()), 0);
    ASSERT_EQ(::symlink((folder.path() + "/nothere.txt").c_str(), oldloadpath.c_str()), 0);
    write("data/savedata/a.dat", save.old);
    EXPECT_EQ(convertall().converted, 1);
    EXPECT_EQ(read("outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(folder.path() + "/nothere.txt"));
    EXPECT_EQ(read("data/savedata/a.dat"), save.want);
}

TEST_F(Convert, NothingToConvert) {
    Tconvertcount count = convertall();
    EXPECT_EQ(count.converted + count.current + count.failed, 0);
    EXPECT_EQ(convertmessage(count), "データは変換されました");
    // Started from the wrong place: no data folder is made there.
    fs::remove_all("data");
    count = convertall();
    EXPECT_EQ(count.converted + count.current + count.failed, 0);
    EXPECT_FALSE(fs::exists("data"));
}

TEST(ConvertMessage, SaysTheCountsOnlyWhenAFileFailed) {
    EXPECT_EQ(convertmessage({3, 2, 0}), "データは変換されました");
    EXPECT_EQ(convertmessage({0, 0, 1}), "変換できなかったファイルがあります\n"
                                         "変換されたファイル: 0\n"
                                         "すでに新しい形式のファイル: 0\n"
                                         "変換できなかったファイル: 1");
}

TEST(GameFolder, IsTheParentOfTheProgramsOwnFolder) {
    const std::string before = GetCurrentDir();
    SetCurrentDir("/");
    ASSERT_TRUE(entergamefolder());
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(exe.parent_path() / ".."));
    SetCurrentDir(before);
}

}  // namespace
