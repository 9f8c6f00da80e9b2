/*
 * Exercises the game's file helpers in fresh temporary folders: existence checks, copy, delete and
 * rename, pattern listing, whole-file reads, atomic writes and cleanup of the temporaries that
 * writes leave behind. The three writers (AtomicWriteFile, WriteTempFile, AtomicReplaceFile) must
 * leave exactly one file, keep the old content when they fail, and give either ordinary or
 * preserved permissions. Every reader, from ReadWholeFile to the picture, string-list and
 * memory-stream loaders, must refuse FIFOs, device links, folders and oversized files at once,
 * with an EGameError naming the path. Tests that change the current folder or the umask put them
 * back before they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "testsupport/PlayerText.h"
#include "testsupport/TempDir.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TMemoryStream.h"
#include "platform/core/TStringList.h"

TEST(Files, ExistsCopyDelete) {
    TempDir dir;
    EXPECT_FALSE(FileExists(dir / "a.txt"));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path()));  // a folder is not a file
    AtomicWriteFile(dir / "a.txt", "first");
    EXPECT_TRUE(FileExists(dir / "a.txt"));
    AtomicWriteFile(dir / "b.txt", "old content, longer");
    EXPECT_TRUE(CopyFile(dir / "a.txt", dir / "b.txt"));  // overwrites
    // The old content was longer, so this also shows that nothing of its tail survives past the
    // new end.
    EXPECT_EQ(ReadWholeFile(dir / "b.txt"), "first");
    // A missing source fails and must not leave a partial destination behind.
    EXPECT_FALSE(CopyFile(dir / "missing.txt", dir / "c.txt"));
    EXPECT_FALSE(FileExists(dir / "c.txt"));
    EXPECT_TRUE(DeleteFile(dir / "b.txt"));
    EXPECT_FALSE(FileExists(dir / "b.txt"));
    // Deleting what is no longer there reports false rather than success.
    EXPECT_FALSE(DeleteFile(dir / "b.txt"));
    EXPECT_TRUE(RenameFile(dir / "a.txt", dir / "r.txt"));
    EXPECT_TRUE(FileExists(dir / "r.txt"));
    EXPECT_FALSE(FileExists(dir / "a.txt"));
}

TEST(Files, ForceDirectories) {
    TempDir dir;
    EXPECT_TRUE(ForceDirectories(dir / "data/tmp/deep"));
    EXPECT_TRUE(DirectoryExists(dir / "data/tmp/deep"));
    EXPECT_TRUE(ForceDirectories(dir / "data/tmp"));  // already there
    AtomicWriteFile(dir / "file", "x");
    // A regular file standing where a folder is needed makes the whole call fail.
    EXPECT_FALSE(ForceDirectories(dir / "file/sub"));
}

TEST(Files, FindByPattern) {
    TempDir dir;
    AtomicWriteFile(dir / "b.dat", "1");
    AtomicWriteFile(dir / "a.dat", "2");
    AtomicWriteFile(dir / "東京.dat", "3");
    AtomicWriteFile(dir / "c.txt", "4");
    AtomicWriteFile(dir / "ab.dat.bak", "5");
    ForceDirectories(dir / "folder.dat");
    // Pins a.dat's modification time to 1000000000 seconds so the Time field can be checked
    // exactly; b.dat keeps the current time, hence the greater-than check below.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "a.dat").c_str(), times, 0), 0);

    // Three matches: folder.dat is a folder and ab.dat.bak does not end in .dat; results come
    // ordered a, b, then the kanji name.
    auto found = FindFiles(dir / "*.dat");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Name, "a.dat");
    EXPECT_EQ(found[0].Time, 1000000000);
    EXPECT_EQ(found[1].Name, "b.dat");
    EXPECT_EQ(found[2].Name, "東京.dat");
    EXPECT_GT(found[1].Time, 1000000000);

    // Only a.dat and b.dat have a one-character stem here.
    auto one = FindFiles(dir / "?.dat");
    ASSERT_EQ(one.size(), 2u);
    auto kanji = FindFiles(dir / "??.dat");  // '?' is one character, not one byte
    ASSERT_EQ(kanji.size(), 1u);
    EXPECT_EQ(kanji[0].Name, "東京.dat");
    // Five: every regular file in the folder, with folder.dat left out.
    EXPECT_EQ(FindFiles(dir / "*").size(), 5u);
    EXPECT_EQ(FindFiles(dir / "c.txt").size(), 1u);
    // A missing folder yields an empty list, not an error.
    EXPECT_TRUE(FindFiles(dir / "nothing/*.dat").empty());
}

// A pass that names every entry it cannot take sees them all; the game's lists see files.
TEST(Files, EntriesThatAreNoFilesAreListedOnlyAsEntries) {
    TempDir dir;
    AtomicWriteFile(dir / "a.dat", "x");
    std::filesystem::create_symlink(dir / "a.dat", dir / "link.dat");
    ASSERT_EQ(mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "gone", dir / "dangling.dat");
    std::filesystem::create_directory(dir / "folder.dat");
    AtomicWriteFile(dir / "other.txt", "x");
    auto names = [](const std::vector<TSearchRec>& recs) {
        std::vector<std::string> out;
        for (const auto& r : recs) out.push_back(r.Name);
        return out;
    };
    // FindFiles keeps only what resolves to a regular file: link.dat counts, while the dangling
    // link, the FIFO and the folder do not.
    EXPECT_EQ(names(FindFiles(dir / "*.dat")), (std::vector<std::string>{"a.dat", "link.dat"}));
    // FindEntries names every matching entry whatever its kind, still ordered by name.
    EXPECT_EQ(names(FindEntries(dir / "*.dat")),
              (std::vector<std::string>{"a.dat", "dangling.dat", "fifo.dat", "folder.dat", "link.dat"}));
    EXPECT_TRUE(FindEntries(dir / "none/*.dat").empty());
}

TEST(Files, ReadWholeFile) {
    TempDir dir;
    // NUL, 0xFF and CR LF check that no text translation or NUL truncation happens; the length is
    // given because the literal starts with NUL.
    std::string bytes("\0\x01\xFF\r\n", 5);
    AtomicWriteFile(dir / "bin", bytes);
    EXPECT_EQ(ReadWholeFile(dir / "bin"), bytes);
    AtomicWriteFile(dir / "empty", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty"), "");
    try {
        ReadWholeFile(dir / "nope");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("nope"), std::string::npos);
    }
    // Reading a folder throws instead of returning an empty string.
    EXPECT_THROW(ReadWholeFile(dir.path()), EGameError);
}

// The player's files (flushed) and the short-lived working files (not flushed) are
// replaced alike.
class Replace : public ::testing::TestWithParam<void (*)(const std::string&, std::string_view)> {};

TEST_P(Replace, AtomicReplace) {
    const auto write = GetParam();
    TempDir dir;
    write(dir / "save.dat", "old");
    // The second write replaces the first; the directory count below then shows no temporary
    // survived.
    write(dir / "save.dat", "new");
    EXPECT_EQ(ReadWholeFile(dir / "save.dat"), "new");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    // A failed write leaves the old file untouched and names the file.
    try {
        write(dir / "missing/save.dat", "x");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/save.dat"), std::string::npos);
    }
    if (geteuid() != 0) {  // root ignores permissions
        ForceDirectories(dir / "ro");
        write(dir / "ro/keep.dat", "keep");
        // A read-only folder makes creating the replacement inside it fail, so keep.dat must still
        // read "keep".
        chmod((dir / "ro").c_str(), 0555);
        EXPECT_THROW(write(dir / "ro/keep.dat", "lost"), EGameError);
        EXPECT_EQ(ReadWholeFile(dir / "ro/keep.dat"), "keep");
        // Write permission comes back so the folder's contents can be removed afterwards.
        chmod((dir / "ro").c_str(), 0755);
    }
    // The file gets ordinary permissions, not those of a private temporary file.
    mode_t oldMask = umask(022);
    write(dir / "mode.dat", "x");
    umask(oldMask);
    struct stat st {};
    ASSERT_EQ(stat((dir / "mode.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

INSTANTIATE_TEST_SUITE_P(Files, Replace, ::testing::Values(&AtomicWriteFile, &WriteTempFile, &AtomicReplaceFile));

TEST(Files, ReplacedFileKeepsItsPermissions) {
    TempDir dir;
    AtomicWriteFile(dir / "private.dat", "old");
    chmod((dir / "private.dat").c_str(), 0600);
    mode_t oldMask = umask(022);
    // AtomicReplaceFile keeps the mode of the file it replaces (0600 and 0640 here) instead of the
    // 0644 the umask would give a new file.
    AtomicReplaceFile(dir / "private.dat", "new");
    AtomicWriteFile(dir / "shared.dat", "old");
    chmod((dir / "shared.dat").c_str(), 0640);
    AtomicReplaceFile(dir / "shared.dat", "new");
    umask(oldMask);
    auto mode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(stat((dir / name).c_str(), &st), 0);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(ReadWholeFile(dir / "private.dat"), "new");
    EXPECT_EQ(mode("private.dat"), 0600u);
    EXPECT_EQ(mode("shared.dat"), 0640u);
}

// What a player picks in a dialog may be anything; only a plain file of a sane size is
// read, and nothing else waits or fills the memory.
TEST(Files, PlainFileReadRefusesWhatIsNoFileAtOnce) {
    TempDir dir;
    AtomicWriteFile(dir / "ok.bmp", "BMxx");
    std::filesystem::create_symlink(dir / "ok.bmp", dir / "link.bmp");
    // The cap is inclusive: a 4-byte file is read under a cap of 4, while the same file under a
    // cap of 3 is refused below.
    EXPECT_EQ(ReadPlainFile(dir / "ok.bmp", 4), "BMxx");
    EXPECT_EQ(ReadPlainFile(dir / "link.bmp", 4), "BMxx");
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    // A link to /dev/zero never ends, so it must be refused by its kind and not by reading up to
    // the cap.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bmp");
    ForceDirectories(dir / "folder.bmp");
    const struct {
        std::string path;
        std::uintmax_t max;
    } refused[] = {
        {dir / "fifo.bmp", 1000},    {dir / "zero.bmp", 1000}, {dir / "folder.bmp", 1000},
        {dir / "missing.bmp", 1000}, {dir / "ok.bmp", 3},
    };
    for (const auto& r : refused) {
        try {
            ReadPlainFile(r.path, r.max);
            ADD_FAILURE() << r.path;
        } catch (const EGameError& e) {
            // Each refusal is an EGameError whose message contains the path it was given.
            EXPECT_NE(std::string(e.what()).find(r.path), std::string::npos) << e.what();
        }
    }
}

namespace {
// What can stand in a game folder under a file's name without being that file.
struct Tintruder {
    const char* what;
    std::function<void(const std::string& path)> make;
};
const std::vector<Tintruder>& intruders() {
    static const std::vector<Tintruder> all = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0) << p; }},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        // A sparse file: one byte beyond what its kind can hold, no disk taken.
        {"a file too big",
         [](const std::string& p) {
             // The file is created empty, then stretched to one byte past the cap for its own
             // path.
             AtomicWriteFile(p, "");
             std::filesystem::resize_file(p, FileSizeCap(p) + 1);
         }},
    };
    return all;
}
}  // namespace

// Every kind of file the game reads, in its place in a game folder, refuses at once what
// is not such a file, and names it in Japanese.
TEST(Files, EveryKindOfFileRefusesWhatIsNoSuchFile) {
    // Relative paths: FileSizeCap depends on where a file stands, so each kind is checked in its
    // place under the current folder.
    const char* const files[] = {
        "data/skin/title.jpg",    "data/skin/caster2.bmp", "data/sound/mstart.wav", "data/name/name1-1.txt",
        "data/name/teamname.txt", "data/formation.txt",    "data/doctor.txt",       "data/trade.txt",
        "data/msp.dat",           "data/history.txt",      "data/teamimage.bmp",    "data/formation/4-4-2.frm",
        "data/savedata/slot.dat", "data/vs/club.dat",      "data/tmp/history.txt",  "data/tmp/save.dat",
        "data/tmp/trade.txt",     "data/tmp/200",          "data/tmp/100",          "data/tmp/match.dat",
    };
    TempDir dir;
    const std::string here = GetCurrentDir();
    // The current folder moves into the temporary folder here and is set back at the end of the
    // test.
    ASSERT_TRUE(SetCurrentDir(dir.path()));
    for (const char* d :
         {"data/skin", "data/sound", "data/name", "data/formation", "data/savedata", "data/vs", "data/tmp"})
        ForceDirectories(d);
    for (const char* file : files) {
        // No kind falls to the general cap, and none is so small that its own file fails it.
        EXPECT_LT(FileSizeCap(file), FileSizeCap("elsewhere")) << file;
        EXPECT_GE(FileSizeCap(file), 64u * 1024) << file;
        for (const Tintruder& in : intruders()) {
            SCOPED_TRACE(std::string(file) + " as " + in.what);
            // Each intruder takes the file's name in turn; removing it afterwards frees the name
            // for the next one.
            in.make(file);
            try {
                ReadWholeFile(file);
                ADD_FAILURE() << "read";
            } catch (const EGameError& e) {
                EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
                // Besides naming the file, the message must read as Japanese according to
                // japanese().
                EXPECT_TRUE(japanese(e.what(), file)) << e.what();
            }
            std::filesystem::remove(file);
        }
    }
    // A file at its cap is still one of its kind.
    AtomicWriteFile("data/msp.dat", "");
    // Exactly at its cap a file is still read in full.
    std::filesystem::resize_file("data/msp.dat", FileSizeCap("data/msp.dat"));
    EXPECT_EQ(ReadWholeFile("data/msp.dat").size(), FileSizeCap("data/msp.dat"));
    // A copy takes no more than a read would.
    EXPECT_TRUE(CopyFile("data/msp.dat", "data/tmp/copy"));
    std::filesystem::resize_file("data/msp.dat", FileSizeCap("data/msp.dat") + 1);
    EXPECT_FALSE(CopyFile("data/msp.dat", "data/tmp/copy2"));
    EXPECT_FALSE(std::filesystem::exists("data/tmp/copy2"));
    ASSERT_TRUE(SetCurrentDir(here));
}

// The loaders of pictures, text and byte streams read through the same reader.
TEST(Files, EveryLoaderRefusesWhatIsNoFile) {
    // Each loader is paired with a path of the kind it loads, under the temporary folder rather
    // than the current one.
    const struct {
        const char* file;
        std::function<void(const std::string&)> load;
    } loaders[] = {
        {"data/skin/title.jpg", [](const std::string& f) { LoadPicture(f); }},
        {"data/skin/caster2.bmp", [](const std::string& f) { ReadBmpFile(f); }},
        {"data/tmp/history.txt",
         [](const std::string& f) {
             TStringList l;
             l.LoadFromFile(f);
         }},
        {"data/sound/post.wav",
         [](const std::string& f) {
             TMemoryStream m;
             m.LoadFromFile(f);
         }},
    };
    TempDir dir;
    for (const auto& l : loaders)
        for (const Tintruder& in : intruders()) {
            const std::string path = dir / l.file;
            SCOPED_TRACE(path + " as " + in.what);
            // Intruders create only the last path component, so its parent folders come first.
            ForceDirectories(std::filesystem::path(path).parent_path().string());
            in.make(path);
            try {
                l.load(path);
                ADD_FAILURE() << "loaded";
            } catch (const EGameError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            std::filesystem::remove(path);
        }
}

TEST(Files, CurrentDirAndProgramFolder) {
    TempDir dir;
    std::string old = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.path()));
    // Both sides are canonicalised so a symbolic link in either path does not break the
    // comparison.
    EXPECT_EQ(std::filesystem::canonical(GetCurrentDir()), std::filesystem::canonical(dir.path()));
    EXPECT_FALSE(SetCurrentDir(dir / "absent"));
    ASSERT_TRUE(SetCurrentDir(old));
    EXPECT_TRUE(DirectoryExists(ProgramFolder()));
}

TEST(Files, TimeTextIsYearFirstAndFixedWidth) {
    // Fixing the zone to UTC makes the text for a given number of seconds predictable.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FileTimeText(0), "1970/01/01 00:00:00");
    // Year first, then month, day and time, each field zero-padded, so every text is 19 characters
    // long.
    EXPECT_EQ(FileTimeText(1796979903), "2026/12/11 09:05:03");
    TempDir dir;
    AtomicWriteFile(dir / "a.dat", "x");
    const std::int64_t age = FileAge(dir / "a.dat");
    EXPECT_GT(age, 0);
    EXPECT_EQ(FileTimeText(age).size(), 19u);
    // A missing file has no age and gives -1.
    EXPECT_EQ(FileAge(dir / "absent.dat"), -1);
}

TEST(Files, PlainFileNames) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"slot1", true},
        {"セーブ１", true},
        {"my save", true},
        {"a.b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"a:b", false},
        {"a*", false},
        {"a?", false},
        {"<a>", false},
        {"a|b", false},
        {"a\"b", false},
        {"tab\tx", false},
        {"end.", false},
        {"end ", false},
        {"€", false},
        {std::string(251, 'a'), true},
        {std::string(252, 'a'), false},
    };
    // With ".dat" appended, 251 characters make 255 and pass while 252 fail; reserved characters,
    // tabs, a trailing dot or space, "." and ".." and "€" are all refused.
    for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name, ".dat"), c.ok) << c.name;
    // Without an extension the whole 255 may be used.
    EXPECT_TRUE(IsPlainFileName(std::string(255, 'a')));
}

TEST(Files, WriteLeftoversAreRemovedAndNothingElse) {
    TempDir dir;
    AtomicWriteFile(dir / "slot.dat", "kept");
    // A leftover is a dot, the file name, ".tmp" and six letters or digits; each name in others
    // breaks one of those parts.
    const std::vector<std::string> leftovers = {".slot.dat.tmpAb12Cd", ".x.dat.tmpZZZZZZ"};
    const std::vector<std::string> others = {
        "slot.dat", ".slot.dat.tmpAb12C", "slot.dat.tmpAb12Cd", ".slot.dat.tmpAb-2Cd", ".hidden.dat", "a.tmpAb12Cd"};
    for (const auto& n : leftovers) AtomicWriteFile(dir / n, std::string(1000, 'x'));
    for (const auto& n : others)
        if (n != "slot.dat") AtomicWriteFile(dir / n, "other");
    ASSERT_TRUE(ForceDirectories(dir / ".sub.dat.tmpAb12Cd"));  // a folder of that name stays
    // Returns how many leftovers it removed, 2 here.
    EXPECT_EQ(RemoveWriteLeftovers(dir.path()), 2);
    for (const auto& n : leftovers) EXPECT_FALSE(FileExists(dir / n)) << n;
    for (const auto& n : others) EXPECT_TRUE(FileExists(dir / n)) << n;
    EXPECT_TRUE(DirectoryExists(dir / ".sub.dat.tmpAb12Cd"));
    EXPECT_EQ(ReadWholeFile(dir / "slot.dat"), "kept");
    // A missing folder removes nothing and reports 0 instead of failing.
    EXPECT_EQ(RemoveWriteLeftovers(dir / "absent"), 0);
}

TEST(Files, WriteLeftoversOfOneFileAreRemovedAndNoOtherName) {
    TempDir dir;
    AtomicWriteFile(dir / "msp.dat", "kept");
    const std::vector<std::string> leftovers = {".msp.dat.tmpAb12Cd", ".msp.dat.tmp000000"};
    const std::vector<std::string> others = {"msp.dat",           ".msp.dat.tmpAb12C",  ".msp.dat.tmpAb12Cde",
                                             "msp.dat.tmpAb12Cd", ".msp.dat.tmpAb-2Cd", ".xmsp.dat.tmpAb12Cd",
                                             ".sp.dat.tmpAb12Cd", ".msp.da.tmpAb12Cd",  ".mine.dat.tmpAb12Cd"};
    for (const auto& n : leftovers) AtomicWriteFile(dir / n, "left");
    for (const auto& n : others)
        if (n != "msp.dat") AtomicWriteFile(dir / n, "other");
    // Only leftovers of msp.dat itself go; longer or shorter suffixes, other names and names that
    // merely contain msp.dat all stay.
    EXPECT_EQ(RemoveWriteLeftoversOf(dir / "msp.dat"), 2);
    for (const auto& n : leftovers) EXPECT_FALSE(FileExists(dir / n)) << n;
    for (const auto& n : others) EXPECT_TRUE(FileExists(dir / n)) << n;
    EXPECT_EQ(ReadWholeFile(dir / "msp.dat"), "kept");
}
