#pragma once
// The table behind every list of the game: text cells, one object per cell, fixed rows and
// columns, a current cell, and the view settings the logic may set. Drawing is done by a
// view (platform/ui) that registers itself through SetView.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TObject.h"
#include "TStringList.h"

class TStringGrid : public TObject {
public:
    TStringGrid();
    TStringGrid(int colCount, int rowCount);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Change the extent; cells left outside keep their text and object and reappear when
    // the extent grows again. Fixed rows/columns are lowered below a shrinking count (as
    // SetFixedRows/SetFixedCols lower them).
    // A count below 1 is taken as 1; the current cell is pulled inside the new extent.
    void SetColCount(int n);
    void SetRowCount(int n);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // Must stay below the row / column count; throws EGameError otherwise. A change makes
    // the first cell after the fixed rows and columns current.
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    // Cell text and object inside the extent; throws EGameError outside it.
    std::string& Cells(int col, int row);
    const std::string& Cells(int col, int row) const;
    TObject*& Objects(int col, int row);
    TObject* Objects(int col, int row) const;

    // A row or column as a list (texts and objects of its cells within the extent).
    TStringList Rows(int row) const;
    TStringList Cols(int col) const;
    // Cell k := item k for k < min(list length, cells); cells beyond keep their content.
    void SetRows(int row, const TStringList& list);
    void SetCols(int col, const TStringList& list);
    // Every cell of the row becomes empty with no object, then the comma-text items fill
    // it from column 0 (an empty item as " "); items past the last column are dropped.
    void SetRowCommaText(int row, std::string_view text);
    // The row's cells as comma text (quoted as needed; one empty cell gives "\"\"").
    std::string RowCommaText(int row) const;
    void SetColCommaText(int col, std::string_view text);

    // The current cell (the user's selection), kept inside the extent.
    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int c);
    void SetRow(int r);

    // View settings. Setting a default width/height resets the single ones.
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultColWidth(int w);
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const;
    int RowHeights(int row) const;
    void SetColWidths(int col, int w);
    void SetRowHeights(int row, int h);
    int Width() const { return width_; }
    void SetWidth(int w);
    int Height() const { return height_; }
    void SetHeight(int h);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);

    // The view is told of every change of extent and view settings (not of cell writes:
    // it repaints from the cells when it draws).
    void SetView(std::function<void()> onLayoutChanged);
    // Moves with every change of the table: cells, objects, extent, fixed rows and
    // columns, current cell, view settings. A writable cell or object handed out counts as
    // written (write through it at once; a reference kept for later goes unnoticed). A view
    // draws again when it differs from the count it last drew.
    std::uint64_t ChangeCount() const { return changes_; }

private:
    struct Cell {
        std::string text;
        TObject* object = nullptr;
    };
    Cell& at(int col, int row);
    const Cell& at(int col, int row) const;
    void changed();
    void toFirstCell();
    void written() { ++changes_; }

    int colCount_ = 5, rowCount_ = 5, fixedRows_ = 1, fixedCols_ = 1;
    int col_ = 1, row_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24, width_ = 320, height_ = 120;
    bool visible_ = true;
    std::vector<std::vector<Cell>> cells_;  // [row][col], never shrinks
    std::vector<int> colWidths_, rowHeights_;
    std::function<void()> view_;
    std::uint64_t changes_ = 0;
};
