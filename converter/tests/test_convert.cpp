// The converter's run over a game folder: old save slots and exported clubs become what
// the game itself writes, files in the current layout and broken files stay as they are,
// and the one message tells which.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The test's own files need no flush to the disk.
void write(const std::string& path, const std::string& bytes) { WriteTempFile(path, bytes); }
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
    EXPECT_TRUE(fs::is_empty("data/tmp"));  // the run's scratch folder is gone
    EXPECT_FALSE(teams[0]);                 // the placeholders are gone again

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
        {.depth = 1},
        {.depth = 4},
        {.depth = 8},
        {.depth = 16},
        {.depth = 24},
        {.depth = 32},
        {.depth = 16, .bitfields = true},
        {.depth = 32, .bitfields = true},
        {.depth = 8, .core = true},
        {.depth = 24, .core = true},
        {.depth = 4, .sizeslack = 2},
    };
    for (const Tbmpform& f : forms) {
        SCOPED_TRACE(::testing::Message()
                     << "depth " << f.depth << (f.core ? " core" : "") << (f.bitfields ? " masks" : ""));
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
    keep("data/vs/aten.dat", vsbytes(*teams[7], "ten members"));
    teams[7]->menber.front()->age = 150;  // read by the old readers, refused by the game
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
    // Not plain files: a link to a save elsewhere, a huge file, a folder.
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
    EXPECT_EQ(count.failed, static_cast<int>(broken.size()) + 3);
    for (const auto& [path, bytes] : broken) EXPECT_EQ(read(path), bytes) << path;
    EXPECT_EQ(read("elsewhere.dat"), save.old);
    EXPECT_TRUE(fs::is_symlink("data/savedata/link.dat"));
    EXPECT_EQ(fs::file_size("data/savedata/huge.dat"), 17u << 20);
    EXPECT_EQ(read("data/vs/good.dat"), good.want);
    EXPECT_EQ(read("data/vs/current.dat"), good.want);
    EXPECT_EQ(read("data/savedata/good.dat"), save.want);
    EXPECT_TRUE(fs::is_empty("data/tmp"));
    const std::string message = convertmessage(count);
    EXPECT_EQ(message.rfind("変換できなかったファイルがあります\n"
                            "変換されたファイル: 2\n"
                            "すでに新しい形式のファイル: 1\n"
                            "変換できなかったファイル: " +
                                IntToStr(count.failed) + "\n",
                            0),
              0u)
        << message;
    // The first ten failed files are named with their reasons, the rest counted.
    ASSERT_EQ(count.failures.size(), static_cast<std::size_t>(count.failed));
    for (std::size_t i = 0; i < count.failures.size(); ++i)
        EXPECT_EQ(message.find(count.failures[i]) != std::string::npos, i < maxnamedfailures) << count.failures[i];
    EXPECT_NE(message.find("\nほか " + IntToStr(count.failed - 10) + " ファイル"), std::string::npos);
    EXPECT_NE(message.find("data/vs/aten.dat: 古い形式のデータを読めません: メンバーが 10 人で、11人に足りません"),
              std::string::npos)
        << message;
}

TEST_F(Convert, ScratchFolderIsMadeWhenMissingAndLinksAreNotFollowed) {
    const Tfiles save = inseasonsave();
    write("data/savedata/a.dat", save.old);
    fs::remove_all("data/tmp");
    EXPECT_EQ(convertall().converted, 1);
    EXPECT_TRUE(DirectoryExists("data/tmp"));
    EXPECT_EQ(read("data/savedata/a.dat"), save.want);

    // Scratch names of data/tmp that are links to files outside, and a link where a run's
    // scratch folder would be: none is followed or written into.
    write("outside.txt", "keep");
    ForceDirectories("outside");
    ASSERT_EQ(::symlink((folder.path() + "/outside.txt").c_str(), "data/tmp/card.txt"), 0);
    ASSERT_EQ(::symlink((folder.path() + "/nothere.txt").c_str(), "data/tmp/load.dat"), 0);
    ASSERT_EQ(::symlink((folder.path() + "/outside").c_str(), "data/tmp/vintport-1-linked"), 0);
    write("data/savedata/a.dat", save.old);
    EXPECT_EQ(convertall().converted, 1);
    EXPECT_EQ(read("outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(folder.path() + "/nothere.txt"));
    EXPECT_TRUE(fs::is_empty("outside"));
    EXPECT_EQ(read("data/savedata/a.dat"), save.want);
}

// A killed run leaves its scratch folder; the next run removes it, but not the folder of
// a run that is still going (this process's own pid stands for one).
TEST_F(Convert, ScratchOfAKilledRunIsRemoved) {
    const std::string dead = "data/tmp/vintport-999999999-abcdef",
                      alive = "data/tmp/vintport-" + IntToStr(::getpid()) + "-abcdef";
    for (const std::string& d : {dead, alive}) {
        ForceDirectories(d);
        write(d + "/load.dat", "1\r\n");
    }
    convertall();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(FileExists(alive + "/load.dat"));
}

// Two runs started together on the same folder: each reads through its own scratch folder,
// so every file ends either old or converted from its own lines, never with another
// save's clubs.
TEST_F(Convert, TwoRunsAtOnceNeverMixSaves) {
    constexpr int files = 32;
    std::vector<Tfiles> saves;
    for (int k = 0; k < files; ++k) {
        recordfixture::game(k % 2 == 0);
        if (leagues[0])
            for (auto& l : leagues) ninedaycycle(*l);
        // Every save its own: club names and money tell them apart.
        for (int i = 0; i < teamcount; ++i) {
            teams[i]->name = "クラブ" + IntToStr(k) + "の" + IntToStr(i);
            teams[i]->money = 1000 * k + i;
        }
        const Lines history{"記録" + IntToStr(k)};
        Tfiles f{savebytes(history), ""};
        f.want = savefileimage(teams, *leaguekanri, leagues, history);
        freegamestate();
        saves.push_back(f);
        write("data/savedata/s" + IntToStr(k) + ".dat", f.old);
    }
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    std::vector<pid_t> runs;
    for (int r = 0; r < 2; ++r) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Both wait at the same gate, then run at once.
            char go;
            ::close(pipefd[1]);
            const bool started = ::read(pipefd[0], &go, 1) == 1;
            const Tconvertcount c = started ? convertall() : Tconvertcount{};
            ::_exit(c.failed == 0 ? 0 : 1);
        }
        runs.push_back(pid);
    }
    ::close(pipefd[0]);
    ASSERT_EQ(::write(pipefd[1], "gg", 2), 2);
    ::close(pipefd[1]);
    for (pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int k = 0; k < files; ++k) {
        const std::string now = read("data/savedata/s" + IntToStr(k) + ".dat");
        EXPECT_EQ(now, saves[k].want) << "save " << k;
    }
    EXPECT_TRUE(fs::is_empty("data/tmp"));
}

// Every count line of an old save or club, told one short, one over or 0: the file is
// either refused and left as it was, or converted to exactly what its lines hold. No
// member is lost to the next block, no injured player becomes a fit member.
TEST_F(Convert, LyingCountsNeverBecomeWrongData) {
    struct Tcount {
        std::string what;
        std::size_t at;  // index in the text lines
    };
    recordfixture::game(true);
    for (auto& l : leagues) ninedaycycle(*l);
    // Lists of every size the counts meet: no youth, no injured, three injured, members
    // beyond the eleven (a block one line short still has eleven).
    for (int i : {4, 5, 12, 19}) teams[i]->menber.push_back(recordfixture::player(1950 + i, i));
    teams[6]->youth.clear();
    teams[7]->injured.clear();
    for (int k = 0; k < 2; ++k) {
        auto p = recordfixture::player(1900 + k, 5);
        p->injury = 9 + k;
        teams[5]->injured.push_back(std::move(p));
    }
    const Lines history = recordfixture::history();
    const Lines sound = savelines(history);
    const std::string sheet = bmpbytes(emblemsheet(), {});
    const std::string want = recordfixture::saveimage();
    std::vector<Tcount> counts;
    std::size_t at = 0;
    for (int i = 0; i < teamcount; ++i) {
        const std::string club = "club " + IntToStr(i);
        counts.push_back({club + " lines", at});
        counts.push_back({club + " youth", at + 9});
        counts.push_back({club + " injured", at + 10 + teams[i]->youth.size()});
        at += teamblock(*teams[i]).size();
    }
    at += kanriblock(*leaguekanri).size();
    for (int d = 0; d < 2; ++d) {
        const std::string div = "division " + IntToStr(d + 1);
        const std::size_t g = at + 1 + 2 * leagueslots;
        ASSERT_EQ(sound[g], "g");
        counts.push_back({div + " scorers", g + 1});
        counts.push_back({div + " assists", g + 3 + leagues[d]->goalranklist.Count()});
        at += leagueblock(*leagues[d]).size();
    }
    const Tfiles club = {vsbytes(*teams[5], "負傷者三人"), vsfileimage(*teams[5], "負傷者三人")};
    const Lines clublines = teamblock(*teams[5]);
    const std::string clubemblem = bmpbytes(teams[5]->emblem, {});
    freegamestate();

    auto lies = [](const std::string& line) {
        const std::int32_t n = StrToInt(line);
        std::vector<std::int32_t> out;
        for (std::int32_t v : {n - 1, n + 1, 0})
            if (v != n) out.push_back(v);
        return out;
    };
    int refused = 0;
    // One lying file through a run: refused and untouched, or converted to exactly `want`.
    auto run = [&](const std::string& path, const std::string& old, const std::string& want) {
        write(path, old);
        const Tconvertcount count = convertall();
        const std::string now = read(path);
        if (count.failed == 1) {
            EXPECT_TRUE(now == old);
            ++refused;
        } else {
            EXPECT_EQ(count.converted, 1);
            EXPECT_TRUE(now == want);
        }
    };
    for (const Tcount& c : counts)
        for (std::int32_t lie : lies(sound[c.at])) {
            SCOPED_TRACE(c.what + " told " + IntToStr(lie));
            Lines lines = sound;
            lines[c.at] = IntToStr(lie);
            run("data/savedata/lie.dat", sheet + textbytes(lines), want);
        }
    fs::remove("data/savedata/lie.dat");
    // The exported club (three injured): its line count, youth count and injured count.
    ASSERT_EQ(club.old, clubemblem + textbytes([&] {
                            Lines l{"負傷者三人"};
                            l.insert(l.end(), clublines.begin(), clublines.end());
                            return l;
                        }()));
    for (std::size_t k : {std::size_t{0}, std::size_t{9}, std::size_t{12}})
        for (std::int32_t lie : lies(clublines[k])) {
            SCOPED_TRACE("club file line " + IntToStr(static_cast<std::int64_t>(k)) + " told " + IntToStr(lie));
            Lines lines{"負傷者三人"};
            lines.insert(lines.end(), clublines.begin(), clublines.end());
            lines[k + 1] = IntToStr(lie);
            run("data/vs/lie.dat", clubemblem + textbytes(lines), club.want);
        }
    EXPECT_GT(refused, 0);
}

TEST_F(Convert, ConvertedFileKeepsThePermissionsOfTheOldOne) {
    const Tfiles save = inseasonsave(), club = vsclub(3, "自分だけ");
    write("data/savedata/private.dat", save.old);
    write("data/vs/private.dat", club.old);
    ::chmod("data/savedata/private.dat", 0600);
    ::chmod("data/vs/private.dat", 0640);
    EXPECT_EQ(convertall().converted, 2);
    EXPECT_EQ(read("data/savedata/private.dat"), save.want);
    EXPECT_EQ(fs::status("data/savedata/private.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status("data/vs/private.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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
    EXPECT_EQ(convertmessage({3, 2, 0, {}}), "データは変換されました");
    EXPECT_EQ(convertmessage({0, 0, 1, {"data/vs/a.dat: 読めません"}}),
              "変換できなかったファイルがあります\n"
              "変換されたファイル: 0\n"
              "すでに新しい形式のファイル: 0\n"
              "変換できなかったファイル: 1\n"
              "data/vs/a.dat: 読めません");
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

// Old tools end a file with a Ctrl-Z or pad it with NULs: neither is a line, so every
// kind of file converts exactly as without them, its history whole.
TEST_F(Convert, EndOfFilePaddingIsNoLine) {
    const Tfiles kinds[] = {inseasonsave(), preseasonsave(), vsclub(4, "対戦")};
    const char* const folders[] = {"data/savedata/", "data/savedata/", "data/vs/"};
    const std::string paddings[] = {
        std::string("\x1A"),
        std::string(1, '\0'),
        std::string(128, '\0'),
        std::string("\x1A") + std::string(511, '\0'),
    };
    for (std::size_t k = 0; k < std::size(kinds); ++k)
        for (const std::string& pad : paddings) {
            SCOPED_TRACE("kind " + IntToStr(static_cast<std::int32_t>(k)) + ", " +
                         IntToStr(static_cast<std::int32_t>(pad.size())) + " bytes of padding");
            const std::string path = std::string(folders[k]) + "padded.dat";
            write(path, kinds[k].old + pad);
            const Tconvertcount count = convertall();
            EXPECT_EQ(count.converted, 1);
            EXPECT_EQ(count.failed, 0) << convertmessage(count);
            EXPECT_EQ(read(path), kinds[k].want);
            fs::remove(path);
        }
}

// A line after the history line of a season's save means the last line is not the history:
// the save is refused and left as it was, never converted with its history lost.
TEST_F(Convert, ALineAfterTheHistoryIsRefused) {
    const Tfiles inseason = inseasonsave(), preseason = preseasonsave();
    const struct {
        const char* what;
        const Tfiles* save;
        std::string tail;
    } cases[] = {
        {"a line", &inseason, "x\r\n"},
        {"a line before the padding", &inseason, "x\r\n\x1A"},
        {"an empty line", &inseason, "\r\n"},
        {"the history again", &inseason, ToCp932(joinhistory(recordfixture::history())) + "\r\n"},
        {"a line after a save made before a season", &preseason, "x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.save->old + c.tail;
        write("data/savedata/more.dat", bytes);
        const Tconvertcount count = convertall();
        EXPECT_EQ(count.converted, 0);
        ASSERT_EQ(count.failures.size(), 1u);
        EXPECT_EQ(count.failures[0].rfind("data/savedata/more.dat: ", 0), 0u) << count.failures[0];
        EXPECT_EQ(read("data/savedata/more.dat"), bytes);
    }
}

// What a run killed while it replaced a slot left beside it, the next run removes; names
// that only look alike stay. While another run is going, nothing is removed: the file may
// be that run's own.
TEST_F(Convert, TemporaryFilesOfAKilledRunAreRemoved) {
    const char* const leftovers[] = {"data/savedata/.a.dat.tmpAb3xYz", "data/vs/.club.dat.tmp0Q9zzz"};
    const char* const others[] = {"data/savedata/.a.dat.tmp", "data/savedata/a.dat.tmpAb3xYz", "data/vs/.notes",
                                  "data/tmp/.x.dat.tmpAb3xYz"};
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another run going" : "alone");
        for (const char* f : leftovers) write(f, "part");
        for (const char* f : others) write(f, "keep");
        const int lock = ::open("data", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(lock, 0);
        if (another) {
            ASSERT_EQ(::flock(lock, LOCK_SH), 0);
        }
        const Tconvertcount count = convertall();
        ::close(lock);
        EXPECT_EQ(count.failed, 0) << convertmessage(count);
        for (const char* f : leftovers) EXPECT_EQ(fs::exists(f), another) << f;
        for (const char* f : others) EXPECT_EQ(read(f), "keep") << f;
    }
}

// Whatever stands under a name of the two folders and is no file is named in the closing
// message as a file that could not be converted.
TEST_F(Convert, EntriesThatAreNoFilesAreNamed) {
    const Tfiles save = inseasonsave();
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } entries[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a dangling link", [](const std::string& p) { ASSERT_EQ(::symlink("gone.dat", p.c_str()), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        {"a folder", [](const std::string& p) { ForceDirectories(p); }},
    };
    for (const char* folder : {"data/savedata/", "data/vs/"})
        for (const auto& e : entries) {
            SCOPED_TRACE(std::string(folder) + " " + e.what);
            const std::string path = std::string(folder) + "odd.dat";
            e.make(path);
            write("data/savedata/good.dat", save.old);
            const Tconvertcount count = convertall();
            EXPECT_EQ(count.converted, 1);
            ASSERT_EQ(count.failures.size(), 1u);
            EXPECT_EQ(count.failures[0].rfind(path + ": ", 0), 0u) << count.failures[0];
            EXPECT_NE(convertmessage(count).find(count.failures[0]), std::string::npos);
            EXPECT_EQ(read("data/savedata/good.dat"), save.want);
            fs::remove(path);
        }
}
