/*
 * Specifies TStringGrid, a grid in which each cell holds a string and an object pointer, with
 * fixed header rows and columns, a current cell and view settings. Shrinking the extent only hides
 * cells, which come back with their contents when it grows. Any access outside the extent throws
 * EGameError, and writes never create rows. Rows and columns convert to and from TStringList and
 * comma text, while fixed counts and the current cell are pulled inside when the extent shrinks.
 * View setters notify a callback, and every real change moves a change counter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Error.h"
#include "platform/core/TStringGrid.h"

namespace {
// An empty TObject subclass; only its address is stored and compared.
struct Obj : TObject {};
}  // namespace

TEST(TStringGrid, Defaults) {
    TStringGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Cells(4, 4), "");
    EXPECT_EQ(g.Objects(4, 4), nullptr);
    // With one fixed row and one fixed column, the current cell starts at the first non-fixed
    // cell, (1, 1).
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 1);
}

TEST(TStringGrid, CellsInsideExtentOnly) {
    TStringGrid g(3, 2);
    // Cells takes the column first, then the row: in this 3-column, 2-row grid, (2, 1) is the last
    // cell.
    g.Cells(2, 1) = "x";
    EXPECT_EQ(g.Cells(2, 1), "x");
    // Column 3 is past columns 0..2, and row 2 is past rows 0..1.
    EXPECT_THROW(g.Cells(3, 0), EGameError);
    EXPECT_THROW(g.Cells(0, 2), EGameError);
    EXPECT_THROW(g.Cells(-1, 0), EGameError);
    EXPECT_THROW(g.Objects(0, 2), EGameError);
    EXPECT_EQ(g.RowCount(), 2);  // writing never creates rows
}

TEST(TStringGrid, ExtentChangesKeepHiddenCells) {
    TStringGrid g(3, 3);
    Obj o;
    g.Cells(2, 2) = "corner";
    g.Objects(2, 2) = &o;
    g.SetColCount(2);
    g.SetRowCount(2);
    EXPECT_THROW(g.Cells(2, 2), EGameError);
    // Rows lists only the visible columns, which is two after the shrink.
    EXPECT_EQ(g.Rows(1).Count(), 2);
    g.SetRowCount(5);
    g.SetColCount(4);
    EXPECT_EQ(g.Cells(2, 2), "corner");
    EXPECT_EQ(g.Objects(2, 2), &o);
    // (3, 4) lies outside the original 3x3 area and was never written, so it reads as empty with
    // no object.
    EXPECT_EQ(g.Cells(3, 4), "");  // never written: empty
    EXPECT_EQ(g.Objects(3, 4), nullptr);
}

TEST(TStringGrid, FixedRowsAndCols) {
    TStringGrid g(3, 3);
    g.SetFixedRows(2);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_THROW(g.SetFixedRows(3), EGameError);
    EXPECT_THROW(g.SetFixedCols(3), EGameError);
    EXPECT_THROW(g.SetFixedRows(-1), EGameError);
    g.SetFixedCols(0);
    EXPECT_EQ(g.FixedCols(), 0);
    // Fixed rows are lowered to the row count minus one: from 2 to 1 here, then to 0 for a single
    // row.
    g.SetRowCount(2);  // the count drops to the fixed rows: they are lowered
    EXPECT_EQ(g.FixedRows(), 1);
    g.SetRowCount(1);
    EXPECT_EQ(g.FixedRows(), 0);
    g.SetFixedCols(2);
    // Columns follow the same rule: two fixed columns drop to 0 when one column is left.
    g.SetColCount(1);
    EXPECT_EQ(g.FixedCols(), 0);
}

TEST(TStringGrid, RowsAndColsAsLists) {
    TStringGrid g(3, 3);
    Obj o;
    g.Cells(0, 1) = "a";
    g.Objects(0, 1) = &o;
    g.Cells(1, 1) = "b";
    // The row becomes a list with one item per column, objects included; Cols below reads down a
    // column instead.
    TStringList row = g.Rows(1);
    EXPECT_EQ(row.Lines(), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(row.Objects(0), &o);
    TStringList col = g.Cols(0);
    EXPECT_EQ(col.Lines(), (std::vector<std::string>{"", "a", ""}));
    EXPECT_EQ(col.Objects(1), &o);

    // Assigning a shorter list leaves the cells beyond it alone.
    g.Cells(2, 2) = "keep";
    // A two-item list writes cells (0, 2) and (1, 2) only, so (2, 2) keeps its text.
    g.SetRows(2, TStringList({"x", "y"}));
    EXPECT_EQ(g.Rows(2).Lines(), (std::vector<std::string>{"x", "y", "keep"}));
    // A longer list is cut at the row's end.
    g.SetCols(1, TStringList({"p", "q", "r", "s"}));
    EXPECT_EQ(g.Cols(1).Lines(), (std::vector<std::string>{"p", "q", "r"}));
    // Objects come with the list.
    TStringList withObj;
    withObj.AddObject("z", &o);
    // The list's object lands in cell (0, 0) along with its text.
    g.SetRows(0, withObj);
    EXPECT_EQ(g.Objects(0, 0), &o);
    // Hidden cells beyond the extent are not in the list.
    g.SetColCount(2);
    EXPECT_EQ(g.Rows(2).Count(), 2);
}

TEST(TStringGrid, RowFromCommaText) {
    TStringGrid g(3, 2);
    Obj o;
    g.Cells(2, 1) = "old";
    g.Objects(0, 1) = &o;
    // Comma text replaces the whole visible row: "x," gives "x" and a blank, the third cell is
    // emptied, and every object in the row is cleared.
    g.SetRowCommaText(1, "x,");  // a trailing comma: the item after it is one blank
    EXPECT_EQ(g.Cells(0, 1), "x");
    EXPECT_EQ(g.Cells(1, 1), " ");
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(g.Objects(0, 1), nullptr);
    g.SetRowCommaText(1, "a,b,c,d,e");  // items beyond the last column are dropped
    EXPECT_EQ(g.Rows(1).Lines(), (std::vector<std::string>{"a", "b", "c"}));
    // A leading comma yields a blank item, and quotes keep the inner space of "x y".
    g.SetRowCommaText(1, ",Name,\"x y\"");
    EXPECT_EQ(g.Rows(1).Lines(), (std::vector<std::string>{" ", "Name", "x y"}));
    // Hidden cells keep their content.
    TStringGrid h(3, 1);
    h.Cells(2, 0) = "hidden";
    h.SetColCount(2);
    // Only the two visible columns are rewritten, so hidden column 2 keeps "hidden" once it is
    // shown again.
    h.SetRowCommaText(0, "a,b");
    h.SetColCount(3);
    EXPECT_EQ(h.Cells(2, 0), "hidden");
}

TEST(TStringGrid, ColFromCommaText) {
    TStringGrid g(2, 3);
    // Three rows take the first three items; the empty second item becomes a single blank.
    g.SetColCommaText(1, "a,,b,c");
    EXPECT_EQ(g.Cols(1).Lines(), (std::vector<std::string>{"a", " ", "b"}));
}

TEST(TStringGrid, RowAsCommaText) {
    TStringGrid g(4, 1);
    g.Cells(0, 0) = " ";
    g.Cells(1, 0) = "a,b";
    g.Cells(2, 0) = "say \"x\"";
    // Cells holding a blank, a comma or a quote are quoted, with inner quotes doubled; the empty
    // fourth cell leaves nothing after the last comma.
    EXPECT_EQ(g.RowCommaText(0), "\" \",\"a,b\",\"say \"\"x\"\"\",");
    TStringGrid one(1, 1);
    // An empty cell that forms the whole row comes out as two quote marks, unlike the trailing
    // empty cell above.
    EXPECT_EQ(one.RowCommaText(0), "\"\"");
}

TEST(TStringGrid, CurrentCellStaysInside) {
    TStringGrid g(5, 5);
    g.SetCol(4);
    g.SetRow(4);
    EXPECT_THROW(g.SetCol(5), EGameError);
    EXPECT_THROW(g.SetRow(-1), EGameError);
    g.SetColCount(3);
    g.SetRowCount(2);
    // Shrinking to 3x2 clamps the current cell from (4, 4) to the last column and row, (2, 1).
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 1);
}

TEST(TStringGrid, CurrentCellLeavesTheFixedRowsAndColumns) {
    // A list built as the windows build it: one unfixed row, rows added, then a fixed header.
    const struct {
        const char* what;
        std::function<void(TStringGrid&)> steps;
        int col, row;
    } cases[] = {
        {"header fixed after the rows came",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             // Fixing the header while the current row sits on it moves the current cell to column
             // 0 of the first data row.
             g.SetFixedRows(1);
         },
         0, 1},
        {"a fixed column too",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             g.SetFixedRows(1);
             // Fixing a column as well moves the current column to 1.
             g.SetFixedCols(1);
         },
         1, 1},
        {"two fixed rows",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             g.SetFixedRows(2);
         },
         0, 2},
        {"the same count again keeps the choice",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             g.SetFixedRows(1);
             g.SetRow(3);
             g.SetCol(2);
             // Setting the fixed count it already has leaves the chosen cell (2, 3) in place.
             g.SetFixedRows(1);
         },
         2, 3},
        {"fewer fixed rows start over at the first data row",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             g.SetFixedRows(2);
             g.SetRow(3);
             // Lowering the fixed rows from 2 to 1 resets the current cell to row 1, even though
             // row 3 was still valid.
             g.SetFixedRows(1);
         },
         0, 1},
        {"shrinking to the header lowers it and the current row",
         [](TStringGrid& g) {
             g.SetRowCount(4);
             g.SetFixedRows(1);
             g.SetRow(3);
             // Cutting to one row drops the fixed rows to 0, and the current row with them.
             g.SetRowCount(1);
         },
         0, 0},
        {"growing again leaves the row where it is",
         [](TStringGrid& g) {
             g.SetRowCount(1);
             // With no fixed rows, growing back leaves the current row at 0.
             g.SetRowCount(4);
         },
         0, 0},
    };
    for (const auto& k : cases) {
        // Every case starts from 3 columns, 1 row and no fixed rows or columns, with the current
        // row at 0.
        TStringGrid g(3, 1);
        g.SetFixedCols(0);
        ASSERT_EQ(g.Row(), 0);
        k.steps(g);
        EXPECT_EQ(g.Col(), k.col) << k.what;
        EXPECT_EQ(g.Row(), k.row) << k.what;
    }
}

TEST(TStringGrid, ViewSettings) {
    TStringGrid g(3, 3);
    int calls = 0;
    g.SetView([&] { ++calls; });
    g.SetColWidths(1, 100);
    g.SetRowHeights(2, 40);
    EXPECT_EQ(g.ColWidths(1), 100);
    // A column never set keeps the default width of 64.
    EXPECT_EQ(g.ColWidths(0), 64);
    EXPECT_EQ(g.RowHeights(2), 40);
    g.SetDefaultColWidth(30);  // resets the single widths
    EXPECT_EQ(g.ColWidths(1), 30);
    EXPECT_EQ(g.DefaultColWidth(), 30);
    g.SetDefaultRowHeight(18);
    EXPECT_EQ(g.RowHeights(2), 18);
    g.SetWidth(500);
    EXPECT_EQ(g.Width(), 500);
    g.SetVisible(false);
    EXPECT_FALSE(g.Visible());
    int before = calls;
    // Six view setters have run so far, each calling the view once.
    EXPECT_EQ(before, 6);
    g.Cells(0, 0) = "cell writes do not call the view";
    EXPECT_EQ(calls, before);
    g.SetRowCount(7);
    EXPECT_EQ(calls, before + 1);
    // ColWidths checks the column against the extent of 3.
    EXPECT_THROW(g.ColWidths(3), EGameError);
}

TEST(TStringGrid, EveryChangeMovesTheChangeCount) {
    Obj o;
    const struct {
        const char* what;
        std::function<void(TStringGrid&)> change;
    } cases[] = {
        {"cell write", [](TStringGrid& g) { g.Cells(1, 1) = "x"; }},
        {"object write", [&](TStringGrid& g) { g.Objects(2, 1) = &o; }},
        {"row count", [](TStringGrid& g) { g.SetRowCount(6); }},
        {"column count", [](TStringGrid& g) { g.SetColCount(2); }},
        {"fixed rows", [](TStringGrid& g) { g.SetFixedRows(0); }},
        {"fixed columns", [](TStringGrid& g) { g.SetFixedCols(0); }},
        {"row list", [](TStringGrid& g) { g.SetRows(1, TStringList({"a"})); }},
        {"column list", [](TStringGrid& g) { g.SetCols(1, TStringList({"a"})); }},
        {"row comma text", [](TStringGrid& g) { g.SetRowCommaText(2, "a,b"); }},
        {"column comma text", [](TStringGrid& g) { g.SetColCommaText(0, ""); }},
        {"current row", [](TStringGrid& g) { g.SetRow(2); }},
        {"column width", [](TStringGrid& g) { g.SetColWidths(0, 10); }},
        {"default row height", [](TStringGrid& g) { g.SetDefaultRowHeight(13); }},
        {"visibility", [](TStringGrid& g) { g.SetVisible(false); }},
    };
    for (const auto& k : cases) {
        TStringGrid g(3, 3);
        // Each case gets a fresh 3x3 grid, so any kind of change must move the count off its
        // start.
        const std::uint64_t before = g.ChangeCount();
        k.change(g);
        EXPECT_NE(g.ChangeCount(), before) << k.what;
    }
    // Reading changes nothing; a count set to what it is already is no change either.
    TStringGrid g(3, 3);
    g.Cells(1, 1) = "x";
    const TStringGrid& read = g;
    const std::uint64_t before = g.ChangeCount();
    EXPECT_EQ(read.Cells(1, 1), "x");
    EXPECT_EQ(read.Objects(1, 1), nullptr);
    EXPECT_EQ(g.Rows(1).Count(), 3);
    // Rows and RowCommaText only read, so calling them on the non-const grid leaves the count
    // alone.
    EXPECT_FALSE(g.RowCommaText(1).empty());
    // The row count is already 3, so setting it again is no change.
    g.SetRowCount(3);
    EXPECT_EQ(g.ChangeCount(), before);
}
