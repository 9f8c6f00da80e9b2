// The formation table and files, doctors, file headers and the speed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gamedata/tests/DataFiles.h"
#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"

namespace {

// Only the order from GK to FW matters to the loops below, which run through every value between
// them.
enum { GK, CB, DM, OV, AM, SH, FW };

// The key a line-up gives from the position types at indexes 4, 6, 9 and 10.
std::string KeyOf(int at4, int at6, int at9, int at10) {
    // The four digits have 2, 2, 3 and 2 possible values, so there are 24 keys in all. For
    // example, at4 CB, at6 FW, at9 SH and at10 GK give "1110".
    std::string k;
    k += (at4 == CB || at4 == DM) ? '1' : '0';
    k += at6 == FW ? '1' : '0';
    k += at9 == SH ? '1' : (at9 == FW ? '2' : '0');
    k += at10 == FW ? '1' : '0';
    return k;
}

struct Point {
    int x, y;
};

// Each point takes six digits, three for x then three for y, starting at first; "080250" gives x
// 80, y 250.
std::vector<Point> ParsePoints(const std::string& digits, std::size_t first, std::size_t count) {
    std::vector<Point> pts;
    for (std::size_t i = 0; i < count; ++i)
        pts.push_back({StrToInt(digits.substr(first + 6 * i, 3)), StrToInt(digits.substr(first + 6 * i + 3, 3))});
    return pts;
}

// An empty string fails, so a blank points line is not taken as numbers.
bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// 12 × 12 markers around the points; the right and bottom edges are outside.
bool Overlap(Point a, Point b) { return std::abs(a.x - b.x) < 12 && std::abs(a.y - b.y) < 12; }

// The file must be exactly one line of comma text with items non-empty columns. A failed ASSERT
// ends only this helper, so the caller still checks the second file after the first fails.
void ExpectHeader(const char* path, std::size_t items) {
    const auto lines = DataLines(path);
    ASSERT_EQ(lines.size(), 1u) << path;
    const auto cols = SplitCommaText(lines[0]);
    ASSERT_EQ(cols.size(), items) << path;
    for (const std::string& c : cols) EXPECT_FALSE(c.empty()) << path << ": a column without a title";
}

}  // namespace

TEST(FormationTable, HoldsEveryKeyOnceWithElevenPoints) {
    const auto lines = DataLines(DATA "formation.txt");
    // The table alternates a four-character key line with a 66-digit line of 11 points × 6 digits.
    ASSERT_EQ(lines.size() % 2, 0u);
    std::map<std::string, std::string> table;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].size(), 4u) << "line " << i + 1;
        EXPECT_EQ(lines[i + 1].size(), 66u) << "points of " << lines[i];
        EXPECT_TRUE(AllDigits(lines[i + 1])) << "points of " << lines[i];
        // emplace returns false for a key already present, which marks a duplicate.
        EXPECT_TRUE(table.emplace(lines[i], lines[i + 1]).second) << lines[i] << " twice";
    }
    std::set<std::string> producible;
    for (int a = GK; a <= FW; ++a)
        for (int b = GK; b <= FW; ++b)
            for (int c = GK; c <= FW; ++c)
                for (int d = GK; d <= FW; ++d) producible.insert(KeyOf(a, b, c, d));
    // Every combination of the four types must yield all 24 keys, so the table is checked both
    // ways: each producible key is present, and no other key is.
    ASSERT_EQ(producible.size(), 24u);
    for (const std::string& k : producible) EXPECT_TRUE(table.count(k)) << "missing key " << k;
    for (const auto& [k, _] : table) EXPECT_TRUE(producible.count(k)) << "key no line-up produces: " << k;
}

TEST(FormationTable, EveryFormationFitsTheRolesOfItsKey) {
    const auto lines = DataLines(DATA "formation.txt");
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& key = lines[i];
        // Skipping malformed pairs keeps ParsePoints from reading short or non-digit lines.
        if (key.size() != 4 || lines[i + 1].size() != 66 || !AllDigits(lines[i + 1])) continue;  // reported above
        SCOPED_TRACE("key " + key);
        const auto p = ParsePoints(lines[i + 1], 0, 11);
        // The keeper on his goal line, in front of the goal.
        EXPECT_LE(p[0].x, 30);
        EXPECT_GE(p[0].y, 210);
        EXPECT_LE(p[0].y, 270);
        std::set<int> xs;
        for (int s = 1; s <= 10; ++s) {
            EXPECT_GE(p[s].x, 80) << "index " << s;
            EXPECT_LE(p[s].x, 270) << "index " << s;
            EXPECT_GE(p[s].y, 50) << "index " << s;
            EXPECT_LE(p[s].y, 430) << "index " << s;
            // Defenders count for the clean sheet (marker corner x ≤ 160), the rest for goals scored.
            if (s <= 5) {
                // 166 is the corner limit of 160 plus the 6 between a marker's corner and its
                // point.
                EXPECT_LE(p[s].x, 166) << "defensive index " << s;
            } else {
                EXPECT_GT(p[s].x, 166) << "attacking index " << s;
            }
            // Distinct x values are required among indexes 1 to 10 only; the keeper is checked for
            // overlap but not here.
            EXPECT_TRUE(xs.insert(p[s].x).second) << "index " << s << " shares its x";
        }
        for (int a = 0; a <= 10; ++a)
            for (int b = a + 1; b <= 10; ++b) EXPECT_FALSE(Overlap(p[a], p[b])) << "indexes " << a << " and " << b;
        // The striker and every forward the key names lead the line; a right winger keeps to his flank.
        EXPECT_GE(p[8].x, 240);
        // key[1], key[2] and key[3] come from indexes 6, 9 and 10, as KeyOf builds them; in
        // key[2], 2 means FW and 1 means SH.
        if (key[1] == '1') {
            EXPECT_GE(p[6].x, 240);
        }
        if (key[2] == '2') {
            EXPECT_GE(p[9].x, 240);
        } else if (key[2] == '1') {
            EXPECT_GE(p[9].y, 360);
        }
        if (key[3] == '1') {
            EXPECT_GE(p[10].x, 240);
        }
    }
}

TEST(FormationFiles, SamplesAreOneLineOfTenMarkerCorners) {
    // The samples the game ships; files the player saves there later are his own.
    const auto files = FindFiles(std::string(GAMEDATA_SOURCES) + "/formation/*.frm");
    EXPECT_GE(files.size(), 2u);
    EXPECT_LE(files.size(), 3u);
    for (const TSearchRec& f : files) {
        SCOPED_TRACE(f.Name);
        const auto lines = DataLines(DATA "formation/" + f.Name);
        ASSERT_EQ(lines.size(), 1u);
        const std::string& l = lines[0];
        ASSERT_EQ(l.size(), 66u);
        ASSERT_TRUE(AllDigits(l));
        // The first six-digit point is fixed; only the ten points after it are parsed and bounded.
        EXPECT_EQ(l.substr(0, 6), "005234");
        const auto corners = ParsePoints(l, 6, 10);
        for (const Point& c : corners) {
            // These bounds are the table's 80–270 and 50–430, less the 6 between a marker's corner
            // and its point.
            EXPECT_GE(c.x, 74);
            EXPECT_LE(c.x, 264);
            EXPECT_GE(c.y, 44);
            EXPECT_LE(c.y, 424);
        }
        for (std::size_t a = 0; a < corners.size(); ++a)
            for (std::size_t b = a + 1; b < corners.size(); ++b)
                EXPECT_FALSE(Overlap(corners[a], corners[b])) << "slots " << a + 1 << " and " << b + 1;
    }
}

TEST(DoctorFile, HeaderThenDoctorsCheapestFirstAroundTheStartingLevel) {
    const auto lines = DataLines(DATA "doctor.txt");
    ASSERT_GE(lines.size(), 2u);
    // A new club's doctor has level 5 (line 6); the list runs about as far beyond it.
    const int doctors = static_cast<int>(lines.size()) - 1;
    EXPECT_GE(doctors, 9);
    EXPECT_LE(doctors, 13);
    // Starting at -1 lets the first doctor cost 0, while any later equal cost fails.
    int last = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto items = SplitCommaText(lines[i]);
        ASSERT_EQ(items.size(), 3u) << "line " << i + 1;
        for (const std::string& s : items) EXPECT_FALSE(s.empty()) << "line " << i + 1;
        // The first line is the header: three non-empty titles and no cost.
        if (i == 0) continue;
        const auto cost = TryStrToInt(items[1]);
        ASSERT_TRUE(cost.has_value()) << "line " << i + 1 << ": cost " << items[1];
        EXPECT_GT(*cost, last) << "line " << i + 1 << ": costs must ascend";
        // A club with 2000 or more takes the last doctor, so none may cost more.
        EXPECT_LE(*cost, 2000) << "line " << i + 1;
        last = *cost;
    }
}

TEST(HeaderFiles, HistoryHasTenColumnsAndTradeSeven) {
    ExpectHeader(DATA "history.txt", 10);
    ExpectHeader(DATA "trade.txt", 7);
}

TEST(SpeedFile, OneLineWithAMatchSpeed) {
    const auto lines = DataLines(DATA "msp.dat");
    ASSERT_EQ(lines.size(), 1u);
    const auto speed = TryStrToInt(lines[0]);
    ASSERT_TRUE(speed.has_value()) << lines[0];
    // This is the same 2 to 6 range the match panel's speed scroll bar is given.
    EXPECT_GE(*speed, 2);
    EXPECT_LE(*speed, 6);
}

TEST(DataFolders, ExportedClubsAndFormationsHaveTheirFolders) {
    EXPECT_TRUE(DirectoryExists(DATA "vs"));
    EXPECT_TRUE(DirectoryExists(DATA "formation"));
}
