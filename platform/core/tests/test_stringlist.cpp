/*
 * Tests TStringList: index-checked editing with attached object pointers, ASCII-only case-folded
 * lookup, stable sorting, comma and line-break text conversions, and CP932 files with CRLF line
 * ends. Each test builds its own lists; the file tests write into a fresh TempDir.
 */
#include <gtest/gtest.h>

#include "testsupport/TempDir.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TStringList.h"

namespace {
// Obj exists only to give attached objects distinct addresses to compare.
struct Obj : TObject {};
}  // namespace

TEST(TStringList, AddInsertDelete) {
    TStringList l;
    Obj a, b;
    EXPECT_EQ(l.Add("one"), 0);
    EXPECT_EQ(l.AddObject("two", &a), 1);
    l.Insert(0, "zero");
    // With three entries, index 3 equals Count(), so this appends; Insert(5) below goes past
    // Count() and throws.
    l.InsertObject(3, "three", &b);
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0], "zero");
    EXPECT_EQ(l[2], "two");
    EXPECT_EQ(l.Objects(2), &a);
    EXPECT_EQ(l.Objects(3), &b);
    // Entries added without an object carry nullptr.
    EXPECT_EQ(l.Objects(0), nullptr);
    l.Delete(1);
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"zero", "two", "three"}));
    // Exchange moves each string's object with it.
    l.Exchange(0, 2);
    EXPECT_EQ(l[0], "three");
    EXPECT_EQ(l.Objects(0), &b);
    // Reads and deletes accept only 0..Count()-1.
    EXPECT_THROW(l.Strings(3), EGameError);
    EXPECT_THROW(l.Strings(-1), EGameError);
    EXPECT_THROW(l.Delete(3), EGameError);
    EXPECT_THROW(l.Insert(5, "x"), EGameError);
    l[1] = "changed";
    EXPECT_EQ(l.Strings(1), "changed");
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

TEST(TStringList, IndexOfIgnoresAsciiCase) {
    TStringList l({"Alpha", "東京", "beta", "BETA"});
    EXPECT_EQ(l.IndexOf("alpha"), 0);
    // "beta" and "BETA" both fold to "Beta"; the first match, index 2, wins.
    EXPECT_EQ(l.IndexOf("Beta"), 2);
    // Non-ASCII text is not folded and must match exactly.
    EXPECT_EQ(l.IndexOf("東京"), 1);
    EXPECT_EQ(l.IndexOf("東北"), -1);
    EXPECT_EQ(l.IndexOf("gamma"), -1);
}

TEST(TStringList, SortIsStableAndCaseFolded) {
    Obj o1, o2;
    TStringList l;
    l.Add("b");
    l.AddObject("abc", &o1);
    l.Add("C");
    l.AddObject("ABC", &o2);
    l.Sort();
    // "abc" and "ABC" compare equal once folded, so stability keeps their insertion order.
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"abc", "ABC", "b", "C"}));
    EXPECT_EQ(l.Objects(0), &o1);
    EXPECT_EQ(l.Objects(1), &o2);
}

TEST(TStringList, CommaText) {
    TStringList l;
    // Spaces after a comma are skipped, quotes keep an inner space, and both the empty field and
    // the trailing comma yield empty lines.
    l.SetCommaText("a, \"b c\",,d,");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", "b c", "", "d", ""}));
    EXPECT_EQ(l.CommaText(), "a,\"b c\",,d,");
    TStringList one({""});
    // A lone empty entry is quoted so its text differs from an empty list's.
    EXPECT_EQ(one.CommaText(), "\"\"");
    TStringList none;
    EXPECT_EQ(none.CommaText(), "");
}

TEST(TStringList, Text) {
    TStringList l;
    l.SetText("a\r\nb\rc\nd");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
    l.SetText("a\r\n");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a"}));  // a final line break adds no empty line
    l.SetText("a\r\n\r\n");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", ""}));
    l.SetText("a\n\nb");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", "", "b"}));
    l.SetText("a\n\r");  // LF then a lone CR: two line ends
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", ""}));
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
    l.SetText("\r\n");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{""}));
    TStringList t({"x", "東京"});
    // Every line, the last included, ends in CRLF.
    EXPECT_EQ(t.Text(), "x\r\n東京\r\n");
    EXPECT_EQ(TStringList().Text(), "");
}

TEST(TStringList, FilesAreCp932WithCrLf) {
    TempDir dir;
    TStringList l({"Name,東京", "ﾕｰｽ", "a\\b~"});
    l.SaveToFile(dir / "list.txt");
    EXPECT_EQ(ReadWholeFile(dir / "list.txt"), "Name,\x93\x8C\x8B\x9E\r\n\xD5\xB0\xBD\r\na\\b~\r\n");
    l.SaveToTempFile(dir / "temp.txt");  // the same bytes, only not flushed
    EXPECT_EQ(ReadWholeFile(dir / "temp.txt"), ReadWholeFile(dir / "list.txt"));
    TStringList back;
    back.Add("old");
    // Loading replaces the existing "old" line instead of appending to it.
    back.LoadFromFile(dir / "list.txt");
    EXPECT_EQ(back.Lines(), l.Lines());

    // A file using bare LF and CR line ends still splits into lines.
    AtomicWriteFile(dir / "lf.txt", "a\nb\rc");
    back.LoadFromFile(dir / "lf.txt");
    EXPECT_EQ(back.Lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TStringList, FileErrorsNameTheFile) {
    TempDir dir;
    TStringList l;
    try {
        l.LoadFromFile(dir / "missing.txt");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
    // The second line does not decode as CP932, so loading must fail.
    AtomicWriteFile(dir / "bad.txt", "ok\r\n\x81\r\n");
    try {
        l.LoadFromFile(dir / "bad.txt");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt"), std::string::npos);
    }
    TStringList emoji({"😀"});
    // An emoji has no CP932 encoding, so both saves throw and leave no file.
    EXPECT_THROW(emoji.SaveToFile(dir / "emoji.txt"), EGameError);
    EXPECT_THROW(emoji.SaveToTempFile(dir / "emoji.txt"), EGameError);
    EXPECT_FALSE(FileExists(dir / "emoji.txt"));
}
