// What the player reads when a file lets the game down: Japanese, naming the file, with
// the operating system's reason in the player's words.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "testsupport/PlayerText.h"
#include "testsupport/TempDir.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TStringList.h"

namespace {

// Binary mode keeps CR and LF bytes as given; the temporary stream is closed at the end of the
// statement.
void writefile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The message of the failure `run` throws.
std::string failure(const std::function<void()>& run) {
    try {
        run();
    } catch (const EGameError& e) {
        return e.what();
    }
    // This sentinel cannot contain the file name, so the checks below fail when nothing was
    // thrown.
    return "(nothing thrown)";
}

// One failure scenario: a label for the trace, a setup that builds the bad path inside a fresh
// TempDir, the operation run on that path, and a fragment the message must contain.
struct Tfilecase {
    const char* what;
    // Prepares the folder, then fails on the file it returns.
    std::function<std::string(const TempDir&)> file;
    std::function<void(const std::string&)> run;
    const char* reason;  // expected in the message
};

}  // namespace

TEST(FileMessages, NameTheFileAndGiveTheReasonInJapanese) {
    const auto read = [](const std::string& f) { ReadWholeFile(f); };
    const auto write = [](const std::string& f) { AtomicWriteFile(f, "x"); };
    const auto picture = [](const std::string& f) { LoadPicture(f); };
    const auto text = [](const std::string& f) {
        TStringList l;
        l.LoadFromFile(f);
    };
    Bitmap small(4, 4);
    // Valid encodings of a 4x4 picture, which the cases below cut short to make truncated files.
    const std::string bmp = WriteBmp24(small), jpeg = EncodeJpeg(small, 90);
    const Tfilecase cases[] = {
        {"no file", [](const TempDir& d) { return d / "main.jpg"; }, read, "ファイルまたはフォルダがありません"},
        {"a folder read",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "230");
             return d / "230";
         },
         read, "フォルダです"},
        {"a folder replaced",
         [](const TempDir& d) {
             std::filesystem::create_directory(d / "230");
             return d / "230";
         },
         write, "フォルダです"},
        {"no folder to write in", [](const TempDir& d) { return d / "tmp/230"; }, write,
         "ファイルまたはフォルダがありません"},
        {"a cut BMP",
         [&](const TempDir& d) {
             // Dropping the last five bytes leaves a BMP whose pixel data stops early.
             writefile(d / "caster2.bmp", bmp.substr(0, bmp.size() - 5));
             return d / "caster2.bmp";
         },
         picture, "ファイルが途中で切れているため読めません"},
        {"a cut JPEG",
         [&](const TempDir& d) {
             // Keeping only the first 40 bytes makes decoding run out partway through the image.
             writefile(d / "pitch.jpg", jpeg.substr(0, 40));
             return d / "pitch.jpg";
         },
         picture, "データが画像の途中で終わっているため読めません"},
        {"no picture at all",
         [](const TempDir& d) {
             writefile(d / "news.jpg", "hello");
             return d / "news.jpg";
         },
         picture, "JPEG 画像でも BMP 画像でもないため読めません"},
        {"a missing picture", [](const TempDir& d) { return d / "caster.jpg"; }, picture, "を開けません"},
        {"text that is not Shift-JIS",
         [](const TempDir& d) {
             // A lone 0x81 lead byte followed by the line end is not a complete Shift-JIS
             // character.
             writefile(d / "name1.txt", "\x81\r\n");
             return d / "name1.txt";
         },
         text, "シフトJISの文字として読めないデータがあります"},
    };
    for (const Tfilecase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so files left by one case cannot change the outcome of
        // another.
        TempDir dir;
        const std::string file = c.file(dir);
        const std::string message = failure([&] { c.run(file); });
        // The message must carry the full path and the expected reason, and apart from the path it
        // must read as Japanese.
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(japanese(message, file)) << message;
    }
}

TEST(FileMessages, ARefusedFolderIsNamedAsSuch) {
    // The refusal below relies on the OS enforcing permissions, which root bypasses.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    TempDir dir;
    std::filesystem::create_directory(dir / "savedata");
    // Mode 0500 allows read and execute but not write, so creating a file inside is refused.
    chmod((dir / "savedata").c_str(), 0500);
    const std::string message = failure([&] { AtomicWriteFile(dir / "savedata/a.dat", "x"); });
    // Write permission is restored before the checks so that TempDir can still remove the folder.
    chmod((dir / "savedata").c_str(), 0700);
    EXPECT_EQ(message, dir / "savedata/a.dat" + " に書き込めません（アクセスが許可されていません）");
}

TEST(FileMessages, EveryCommonReasonHasJapaneseWords) {
    // Each of these errno values must map to its own Japanese words, never the generic fallback.
    for (int e : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENOSPC, EDQUOT, EROFS, EEXIST, ENOTEMPTY, ENAMETOOLONG,
                  EMFILE, ENFILE, EBUSY, EIO, ELOOP, EFBIG, ENOMEM, EXDEV}) {
        const std::string t = OsErrorText(e);
        EXPECT_TRUE(japanese(t, "")) << e << ": " << t;
        EXPECT_EQ(t.find("システムエラー"), std::string::npos) << e;
    }
    // An errno outside the table falls back to the generic text, a space, then the number.
    EXPECT_EQ(OsErrorText(EPROTO), "システムエラー " + std::to_string(EPROTO));
}

TEST(FileMessages, AFaultOfTheProgramLeadsWithAJapaneseLine) {
    // Kept apart from the game's errors, yet caught where they are: the box says first that
    // no file of the game is to blame.
    for (const char* detail : {"rowdelete: row 5 outside the grid", "no season is running", ""}) {
        std::string message;
        try {
            // Thrown as EProgramError but caught as EGameError, so it is handled wherever game
            // errors are.
            throw EProgramError(detail);
        } catch (const EGameError& e) {
            message = e.what();
        }
        // The message is the fixed lead line, a newline, then the detail; with an empty detail,
        // nothing follows the newline.
        const std::string first = message.substr(0, message.find('\n'));
        EXPECT_EQ(first, EProgramError::lead);
        EXPECT_TRUE(japanese(first, "")) << first;
        EXPECT_EQ(message.substr(first.size() + 1), detail);
    }
}
