#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Ufunction.h"
#include "platform/core/Error.h"

using V = std::vector<std::string>;

namespace {

struct Obj : TObject {};

// A table whose column 0 holds the sort values and column 1 a tag naming the row (r1, r2, ...);
// the row object of column 0 follows the row.
struct Table {
    TStringGrid grid;
    std::vector<Obj> objs;
    explicit Table(const V& values) : grid(2, static_cast<int>(values.size()) + 1), objs(values.size()) {
        grid.Cells(0, 0) = "key";
        grid.Cells(1, 0) = "tag";
        for (std::size_t i = 0; i < values.size(); ++i) {
            int r = static_cast<int>(i) + 1;
            grid.Cells(0, r) = values[i];
            grid.Cells(1, r) = "r" + std::to_string(r);
            grid.Objects(0, r) = &objs[i];
        }
    }
    V col(int c) const {
        V out;
        for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.Cells(c, r));
        return out;
    }
    V tags() const { return col(1); }
    V keys() const { return col(0); }
    // Row objects still belong to their rows.
    bool objectsFollow() const {
        for (int r = 1; r < grid.RowCount(); ++r) {
            int original = std::stoi(grid.Cells(1, r).substr(1));
            if (grid.Objects(0, r) != &objs[static_cast<std::size_t>(original - 1)]) return false;
        }
        return true;
    }
};

}  // namespace

TEST(gridsort, SpaceSortsAs999999) {
    Table t({"3", " ", "1", "3"});
    colsort(t.grid, 0, true);
    EXPECT_EQ(t.keys(), (V{"1", "3", "3", " "}));
    EXPECT_EQ(t.tags(), (V{"r3", "r1", "r4", "r2"}));
    EXPECT_TRUE(t.objectsFollow());
    EXPECT_EQ(t.grid.Cells(0, 0), "key");  // the header row stays

    Table d({"3", " ", "1", "3"});
    colsort(d.grid, 0, false);
    EXPECT_EQ(d.keys(), (V{" ", "3", "3", "1"}));
    EXPECT_EQ(d.tags(), (V{"r2", "r1", "r4", "r3"}));
    EXPECT_TRUE(d.objectsFollow());
}

TEST(gridsort, NegativeTiesComeOutReversed) {
    Table a({"-2", "-2", "5"});
    colsort(a.grid, 0, true);
    EXPECT_EQ(a.tags(), (V{"r2", "r1", "r3"}));
    Table d({"-2", "-2", "5"});
    colsort(d.grid, 0, false);
    EXPECT_EQ(d.tags(), (V{"r3", "r2", "r1"}));
}

TEST(gridsort, TextIgnoresCaseAndKeepsTies) {
    Table a({"abc", "ABC"});
    colsort(a.grid, 0, true);
    EXPECT_EQ(a.tags(), (V{"r1", "r2"}));
    Table d({"abc", "ABC"});
    colsort(d.grid, 0, false);
    EXPECT_EQ(d.tags(), (V{"r1", "r2"}));

    Table n({"b", "a", "B", "c"});
    colsort(n.grid, 0, true);
    EXPECT_EQ(n.keys(), (V{"a", "b", "B", "c"}));
    Table m({"b", "a", "B", "c"});
    colsort(m.grid, 0, false);
    EXPECT_EQ(m.keys(), (V{"c", "b", "B", "a"}));  // descending is ascending reversed, ties in order
    EXPECT_TRUE(m.objectsFollow());
}

TEST(gridsort, NumbersSortByValue) {
    Table t({"10", "9", "100", "0", "-1"});
    colsort(t.grid, 0, true);
    EXPECT_EQ(t.keys(), (V{"-1", "0", "9", "10", "100"}));
    colsort(t.grid, 0, false);
    EXPECT_EQ(t.keys(), (V{"100", "10", "9", "0", "-1"}));
}

TEST(gridsort, ReallyEmptyCellIsZero) {
    Table t({"5", "", "3", "-4"});
    colsort(t.grid, 0, true);
    EXPECT_EQ(t.keys(), (V{"-4", "", "3", "5"}));
}

TEST(gridsort, NoDataRows) {
    TStringGrid g(2, 1);
    g.Cells(0, 0) = "h";
    EXPECT_NO_THROW(colsort(g, 0, true));
    EXPECT_NO_THROW(gridsort(g, TStringList(), false));
    EXPECT_EQ(g.Cells(0, 0), "h");
}

TEST(gridsort, ExplicitKeys) {
    Table t({"x", "y", "z"});
    gridsort(t.grid, TStringList({"2", "3", "1"}), true);
    EXPECT_EQ(t.tags(), (V{"r3", "r1", "r2"}));
    EXPECT_THROW(gridsort(t.grid, TStringList({"1", "2"}), true), EGameError);  // one key per data row
}

TEST(gridsort, WholeRowsMove) {
    TStringGrid g(4, 3);
    Obj o1, o2;
    g.SetRowCommaText(1, "b,1,x,");
    g.SetRowCommaText(2, "a,2,y,z");
    g.Objects(0, 1) = &o1;
    g.Objects(0, 2) = &o2;
    g.Objects(3, 2) = &o1;
    colsort(g, 0, true);
    EXPECT_EQ(g.Rows(1).Lines(), (V{"a", "2", "y", "z"}));
    EXPECT_EQ(g.Rows(2).Lines(), (V{"b", "1", "x", " "}));
    EXPECT_EQ(g.Objects(0, 1), &o2);
    EXPECT_EQ(g.Objects(3, 1), &o1);
    EXPECT_EQ(g.Objects(0, 2), &o1);
    EXPECT_EQ(g.Objects(3, 2), nullptr);
}

// Fault mended: the first key alone used to decide the numeric mode, so a club named "1999"
// at the top made a name sort fail with a conversion error.
TEST(gridsort, NumericOnlyWhenEveryKeyIsAnInteger) {
    Table t({"1999", "beta", "Alpha", "007"});
    ASSERT_NO_THROW(colsort(t.grid, 0, true));
    EXPECT_EQ(t.keys(), (V{"007", "1999", "Alpha", "beta"}));
    Table d({"1999", "beta", "Alpha"});
    ASSERT_NO_THROW(colsort(d.grid, 0, false));
    EXPECT_EQ(d.keys(), (V{"beta", "Alpha", "1999"}));
    // A name column whose first entry is not a number sorts as text as before.
    Table n({"beta", "1999", "Alpha"});
    colsort(n.grid, 0, true);
    EXPECT_EQ(n.keys(), (V{"1999", "Alpha", "beta"}));
}

// Fault mended: keys with their position digits are 64-bit, so prices times 1000 do not overflow.
TEST(gridsort, LargeNumbersCompareAs64Bit) {
    Table t({"3000000", "999999", "25000000", "2147483647", "-2147483648"});
    ASSERT_NO_THROW(colsort(t.grid, 0, true));
    EXPECT_EQ(t.keys(), (V{"-2147483648", "999999", "3000000", "25000000", "2147483647"}));
    colsort(t.grid, 0, false);
    EXPECT_EQ(t.keys(), (V{"2147483647", "25000000", "3000000", "999999", "-2147483648"}));
    // "%.6d" prices as the transfer table writes them.
    Table p({"050000", "004200", " ", "120000"});
    colsort(p.grid, 0, true);
    EXPECT_EQ(p.keys(), (V{"004200", "050000", "120000", " "}));
}

// Fault mended: the position digits grow with the row count, so ties stay in order beyond 999 rows.
TEST(gridsort, ManyRowsKeepTies) {
    const int n = 1205;
    V values;
    for (int i = 0; i < n; ++i) values.push_back(i % 2 ? "b" : "a");
    Table t(values);
    colsort(t.grid, 0, true);
    V tags = t.tags();
    // All "a" rows first, then all "b" rows, each group in the previous order.
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        int r = std::stoi(tags[static_cast<std::size_t>(i)].substr(1));
        if (i == (n + 1) / 2) prev = 0;
        ASSERT_GT(r, prev) << "at " << i;
        prev = r;
    }
    EXPECT_EQ(t.keys()[static_cast<std::size_t>((n + 1) / 2 - 1)], "a");
    EXPECT_EQ(t.keys()[static_cast<std::size_t>((n + 1) / 2)], "b");

    V nums;
    for (int i = 0; i < n; ++i) nums.push_back(std::to_string(i % 3));
    Table u(nums);
    colsort(u.grid, 0, false);
    V tagsU = u.tags();
    // Descending: 2s, then 1s, then 0s, each group in the previous order.
    for (int i = 1; i < n; ++i) {
        int a = std::stoi(tagsU[static_cast<std::size_t>(i - 1)].substr(1));
        int b = std::stoi(tagsU[static_cast<std::size_t>(i)].substr(1));
        int ka = (a - 1) % 3, kb = (b - 1) % 3;
        ASSERT_TRUE(ka > kb || (ka == kb && a < b)) << "at " << i;
    }
    EXPECT_TRUE(u.objectsFollow());
}

TEST(gridsortcompare, ComparesIntegers) {
    TStringList keys({"5", "-3", "5", "12", "x"});
    EXPECT_EQ(gridsortcompare(keys, 0, 1), 1);
    EXPECT_EQ(gridsortcompare(keys, 1, 0), -1);
    EXPECT_EQ(gridsortcompare(keys, 0, 2), 0);
    EXPECT_EQ(gridsortcompare(keys, 0, 3), -1);  // by value, not by text
    EXPECT_THROW(gridsortcompare(keys, 0, 4), EGameError);
}

TEST(colsortpos, PositionOrder) {
    Table t({"FW", "GK", "CB"});
    colsortpos(t.grid, 0, true);
    EXPECT_EQ(t.keys(), (V{"GK", "CB", "FW"}));
    Table all({"SH", "AM", "FW", "OV", "DM", "GK", "CB", "AM"});
    colsortpos(all.grid, 0, true);
    EXPECT_EQ(all.keys(), (V{"GK", "CB", "DM", "OV", "AM", "AM", "SH", "FW"}));
    EXPECT_EQ(all.tags()[4], "r2");  // the two AM keep their order
    EXPECT_EQ(all.tags()[5], "r8");
    colsortpos(all.grid, 0, false);
    EXPECT_EQ(all.keys(), (V{"FW", "SH", "AM", "AM", "OV", "DM", "CB", "GK"}));
    EXPECT_EQ(all.tags()[2], "r2");
}

TEST(colsortover, ThresholdSplitsIntoTwoGroups) {
    Table t({"5", "2", "6", "0", "3", "4", "1"});
    colsortover(t.grid, 3, 0, true);
    EXPECT_EQ(t.keys(), (V{"2", "0", "3", "1", "5", "6", "4"}));
    Table d({"5", "2", "6", "0", "3", "4", "1"});
    colsortover(d.grid, 3, 0, false);
    EXPECT_EQ(d.keys(), (V{"5", "6", "4", "2", "0", "3", "1"}));
    EXPECT_TRUE(d.objectsFollow());
}

TEST(coldelete, CellsMoveLeftLastKept) {
    TStringGrid g(3, 2);
    Obj oa, ob, oc;
    g.SetRowCommaText(1, "a,b,c");
    g.Objects(0, 1) = &oa;
    g.Objects(1, 1) = &ob;
    g.Objects(2, 1) = &oc;
    g.SetRowCommaText(0, "h0,h1,h2");
    coldelete(g, 1);
    EXPECT_EQ(g.Rows(1).Lines(), (V{"a", "c", "c"}));
    EXPECT_EQ(g.Rows(0).Lines(), (V{"h0", "h2", "h2"}));
    EXPECT_EQ(g.Objects(0, 1), &oa);
    EXPECT_EQ(g.Objects(1, 1), &oc);
    EXPECT_EQ(g.Objects(2, 1), &oc);
    EXPECT_EQ(g.ColCount(), 3);
    coldelete(g, 2);  // the last column: nothing moves
    EXPECT_EQ(g.Rows(1).Lines(), (V{"a", "c", "c"}));
    coldelete(g, 0);
    EXPECT_EQ(g.Rows(1).Lines(), (V{"c", "c", "c"}));
    EXPECT_THROW(coldelete(g, 3), EGameError);
    EXPECT_THROW(coldelete(g, -1), EGameError);
}

TEST(rowdelete, CellsMoveUpLastKept) {
    TStringGrid g(2, 3);
    Obj oa, ob, oc;
    g.SetColCommaText(0, "a,b,c");
    g.Objects(0, 0) = &oa;
    g.Objects(0, 1) = &ob;
    g.Objects(0, 2) = &oc;
    g.SetColCommaText(1, "x,y,z");
    rowdelete(g, 1);
    EXPECT_EQ(g.Cols(0).Lines(), (V{"a", "c", "c"}));
    EXPECT_EQ(g.Cols(1).Lines(), (V{"x", "z", "z"}));
    EXPECT_EQ(g.Objects(0, 1), &oc);
    EXPECT_EQ(g.Objects(0, 2), &oc);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_THROW(rowdelete(g, 3), EGameError);
}

TEST(postostr, TypesBecomeLetters) {
    Table t({"0", "1", "2", "3", "4", "5", "6", "7", "-1", "GK", " ", ""});
    t.grid.Cells(0, 0) = "3";  // the header row is left alone
    postostr(t.grid, 0);
    EXPECT_EQ(t.keys(), (V{"GK", "CB", "DM", "OV", "AM", "SH", "FW", "7", "-1", "GK", " ", ""}));
    EXPECT_EQ(t.grid.Cells(0, 0), "3");
}

TEST(legtostr, FeetBecomeLetters) {
    Table t({"-1", "1", "0", "2", "R", " "});
    t.grid.Cells(0, 0) = "1";
    legtostr(t.grid, 0);
    EXPECT_EQ(t.keys(), (V{"R", "L", "0", "2", "R", " "}));
    EXPECT_EQ(t.grid.Cells(0, 0), "1");
}
