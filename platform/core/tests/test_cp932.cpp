#include <gtest/gtest.h>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"

namespace {
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
}  // namespace

TEST(Cp932, AsciiStaysAscii) {
    // CP932 keeps backslash and tilde as ASCII (SHIFT_JIS would turn them into yen and overline).
    EXPECT_EQ(ToCp932("a\\b~c"), "a\\b~c");
    EXPECT_EQ(FromCp932("a\\b~c"), "a\\b~c");
    EXPECT_EQ(ToCp932(""), "");
    EXPECT_EQ(FromCp932(""), "");
}

TEST(Cp932, JapaneseBothWays) {
    EXPECT_EQ(ToCp932("－"), bytes({0x81, 0x7C}));  // U+FF0D fullwidth hyphen-minus
    EXPECT_EQ(FromCp932(bytes({0x81, 0x7C})), "－");
    EXPECT_EQ(ToCp932("ﾕｰｽ"), bytes({0xD5, 0xB0, 0xBD}));  // half-width katakana, one byte each
    EXPECT_EQ(FromCp932(bytes({0xD5, 0xB0, 0xBD})), "ﾕｰｽ");
    EXPECT_EQ(ToCp932("無所属"), bytes({0x96, 0xB3, 0x8F, 0x8A, 0x91, 0xAE}));
    EXPECT_EQ(ToCp932("　"), bytes({0x81, 0x40}));  // ideographic space
    EXPECT_EQ(ToCp932("①"), bytes({0x87, 0x40}));   // NEC special character
    EXPECT_EQ(ToCp932("～"), bytes({0x81, 0x60}));  // U+FF5E fullwidth tilde (CP932's wave dash)
    std::string mixed = "Club東京FC ﾕｰｽ－１";
    EXPECT_EQ(FromCp932(ToCp932(mixed)), mixed);
}

TEST(Cp932, Lengths) {
    EXPECT_EQ(Cp932Length("abc"), 3u);
    EXPECT_EQ(Cp932Length("東京"), 4u);
    EXPECT_EQ(Cp932Length("ﾕｰｽ"), 3u);
    EXPECT_EQ(CharCount("東京FC"), 4u);
    EXPECT_EQ(CharCount(""), 0u);
    EXPECT_EQ(CharCount("ﾕｰｽ"), 3u);
    EXPECT_THROW(CharCount("\xE6\x9D"), EGameError);
    EXPECT_THROW(Cp932Length("😀"), EGameError);
}

TEST(Cp932, InvalidInputRejected) {
    // Not encodable in CP932.
    EXPECT_THROW(ToCp932("😀"), EGameError);
    EXPECT_THROW(ToCp932("é"), EGameError);
    EXPECT_THROW(ToCp932("한"), EGameError);
    // Characters that glibc maps one way only would come back changed: refused.
    for (const char* oneWay : {"¥", "‾", "−", "〜", "‖", "—", "¢", "£", "¬"}) {
        EXPECT_THROW(ToCp932(oneWay), EGameError) << oneWay;
        EXPECT_FALSE(IsCp932Encodable(oneWay)) << oneWay;
    }
    EXPECT_EQ(FromCp932(ToCp932("～∥―ⅰ≒")), "～∥―ⅰ≒");
    // Not UTF-8: stray continuation byte, truncated sequence, overlong form, surrogate.
    EXPECT_THROW(ToCp932("\x80"), EGameError);
    EXPECT_THROW(ToCp932("\xE6\x9D"), EGameError);
    EXPECT_THROW(ToCp932("\xC0\xAF"), EGameError);
    EXPECT_THROW(ToCp932("\xED\xA0\x80"), EGameError);
    // Not CP932: lone lead byte, lead byte with a bad trail byte, bytes with no meaning.
    EXPECT_THROW(FromCp932(bytes({0x81})), EGameError);
    EXPECT_THROW(FromCp932(bytes({'a', 0x81})), EGameError);
    EXPECT_THROW(FromCp932(bytes({0x81, 0x20})), EGameError);
    EXPECT_THROW(FromCp932(bytes({0x80})), EGameError);
    EXPECT_THROW(FromCp932(bytes({0xA0})), EGameError);
    EXPECT_THROW(FromCp932(bytes({0xFD})), EGameError);
    EXPECT_THROW(FromCp932(bytes({0xFF})), EGameError);
    EXPECT_FALSE(IsCp932Encodable("😀"));
    EXPECT_FALSE(IsCp932Encodable("\xFF"));
    EXPECT_TRUE(IsCp932Encodable("東京－"));
}

TEST(Cp932, LongTextConverts) {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "日本語abc";
    std::string c = ToCp932(s);
    EXPECT_EQ(c.size(), 3000u * 9);
    EXPECT_EQ(FromCp932(c), s);
}

TEST(Name, OneCheckForEveryName) {
    EXPECT_TRUE(IsValidName("Tanaka"));
    EXPECT_TRUE(IsValidName("東京ＦＣ"));
    EXPECT_TRUE(IsValidName("ﾕｰｽ"));
    EXPECT_TRUE(IsValidName("東京　ＦＣ"));  // the ideographic space is not an ASCII blank
    EXPECT_TRUE(IsValidName("a\\b~"));
    EXPECT_FALSE(IsValidName(""));
    EXPECT_FALSE(IsValidName("two words"));
    EXPECT_FALSE(IsValidName("a,b"));
    EXPECT_FALSE(IsValidName("say\"hi\""));
    EXPECT_FALSE(IsValidName("tab\there"));
    EXPECT_FALSE(IsValidName("line\n"));
    EXPECT_FALSE(IsValidName(std::string("nul\0x", 5)));
    EXPECT_FALSE(IsValidName("del\x7F"));
    EXPECT_FALSE(IsValidName("😀"));
    EXPECT_FALSE(IsValidName("\xFF"));
    EXPECT_NO_THROW(CheckName("Tanaka", "player name"));
    try {
        CheckName("a b", "club name");
        FAIL();
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("club name"), std::string::npos);
    }
}

TEST(CompareText, FoldsAsciiLettersOnly) {
    EXPECT_EQ(CompareTextAscii("abc", "ABC"), 0);
    EXPECT_TRUE(SameTextAscii("Tanaka", "TANAKA"));
    EXPECT_LT(CompareTextAscii("abc", "abd"), 0);
    EXPECT_GT(CompareTextAscii("b", "A"), 0);
    EXPECT_LT(CompareTextAscii("ab", "abc"), 0);
    EXPECT_GT(CompareTextAscii("abc", "ab"), 0);
    // Full-width letters are not folded; different multi-byte characters never compare equal.
    EXPECT_FALSE(SameTextAscii("ａ", "Ａ"));
    EXPECT_FALSE(SameTextAscii("東", "西"));
    EXPECT_FALSE(SameTextAscii("é", "É"));
    EXPECT_NE(CompareTextAscii("東京", "東北"), 0);
    EXPECT_EQ(CompareTextAscii("東京", "東京"), 0);
    EXPECT_EQ(CompareTextAscii("東京a", "東京A"), 0);
    // Antisymmetric.
    EXPECT_EQ(CompareTextAscii("x東", "X西"), -CompareTextAscii("X西", "x東"));
    // Non-letters around the letter range are not folded: '[' is not '{'.
    EXPECT_FALSE(SameTextAscii("[", "{"));
    EXPECT_FALSE(SameTextAscii("@", "`"));
}
