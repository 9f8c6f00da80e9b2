// The name lists and club names: what the player generator and a new game read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gamedata/tests/DataFiles.h"
#include "platform/core/CommaText.h"

namespace {

// The rename limit of the player sheet: a name of 12 characters or more is refused.
constexpr std::size_t kNameLimit = 11;

// A list to check and the fewest lines it must hold.
struct NameList {
    const char* path;
    std::size_t minimum;
};

// Each line must be a valid name, come back whole from SplitCommaText, hold no ideographic space,
// and occur only once; the set catches a repeat on its second occurrence.
void ExpectNameItems(const std::string& path, const std::vector<std::string>& lines) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& s = lines[i];
        EXPECT_TRUE(IsValidName(s)) << path << " line " << i + 1 << " is not one comma-text item: " << s;
        EXPECT_EQ(SplitCommaText(s), std::vector<std::string>{s}) << path << " line " << i + 1;
        EXPECT_EQ(s.find("　"), std::string::npos) << path << " line " << i + 1 << " holds the name separator";
        EXPECT_TRUE(seen.insert(s).second) << path << " repeats " << s;
    }
}

// Length in characters, not bytes, since the rename limit counts characters.
std::size_t LongestName(const std::vector<std::string>& lines) {
    std::size_t m = 0;
    for (const std::string& s : lines) m = std::max(m, CharCount(s));
    return m;
}

}  // namespace

// The longest of each list are paired, so a 6-character surname leaves at most 4 characters for
// the longest given name (6 + 1 + 4 = 11).
TEST(NameFiles, DomesticNamesAreItemsAndEveryPairFitsTheRenameLimit) {
    const auto surnames = DataLines(DATA "name/name1-1.txt");
    const auto given = DataLines(DATA "name/name1-2.txt");
    EXPECT_GE(surnames.size(), 200u);
    EXPECT_GE(given.size(), 200u);
    ExpectNameItems("name1-1.txt", surnames);
    ExpectNameItems("name1-2.txt", given);
    for (const auto* list : {&surnames, &given})
        for (const std::string& s : *list) EXPECT_TRUE(AllFullWidth(s)) << s << " has a half-width character";
    // surname + ideographic space + given name, the longest of each together.
    EXPECT_LE(LongestName(surnames) + 1 + LongestName(given), kNameLimit);
}

TEST(NameFiles, ForeignSurnamesAreFullWidthKatakanaWithinTheLimit) {
    const NameList lists[] = {{DATA "name/name2.txt", 150},
                              {DATA "name/name3.txt", 150},
                              {DATA "name/name4.txt", 150},
                              {DATA "name/name5.txt", 150}};
    std::vector<std::set<std::string>> sets;
    for (const NameList& l : lists) {
        const auto names = DataLines(l.path);
        EXPECT_GE(names.size(), l.minimum) << l.path;
        ExpectNameItems(l.path, names);
        for (const std::string& s : names) {
            // Accepted code points run from small a (U+30A1) to the long vowel mark (U+30FC),
            // excluding the middle dot U+30FB.
            for (char32_t c : Chars(s))
                EXPECT_TRUE(c >= 0x30A1 && c <= 0x30FC && c != 0x30FB) << l.path << ": " << s << " is not katakana";
        }
        // "A．" + surname
        EXPECT_LE(2 + LongestName(names), kNameLimit) << l.path;
        // Kept as sets so the overlap check below counts each name once.
        sets.emplace_back(names.begin(), names.end());
    }
    // Four origins, four traditions: the lists are not copies of each other.
    for (std::size_t a = 0; a < sets.size(); ++a)
        for (std::size_t b = a + 1; b < sets.size(); ++b) {
            std::size_t common = 0;
            for (const std::string& s : sets[a]) common += sets[b].count(s);
            // Shared names must be under a quarter of the smaller list: with 160 and 200 names, at
            // most 39 may be common.
            EXPECT_LT(common * 4, std::min(sets[a].size(), sets[b].size())) << "lists " << a + 2 << " and " << b + 2;
        }
}

// ASSERT stops the test when the count is wrong, so the checks below run only on exactly 20 names.
TEST(NameFiles, TwentyDistinctClubNamesOfAtMostSixFullWidthCharacters) {
    const auto names = DataLines(DATA "name/teamname.txt");
    ASSERT_EQ(names.size(), 20u);
    ExpectNameItems("teamname.txt", names);
    for (const std::string& s : names) {
        EXPECT_LE(CharCount(s), 6u) << s;
        EXPECT_TRUE(AllFullWidth(s)) << s;
    }
}
