/*
 * A grid of text cells, each also carrying a non-owning TObject pointer, with fixed rows and
 * columns, a current cell, and per-column widths and per-row heights. Cell storage never shrinks:
 * the counts only set the extent, and at() checks indices against the counts rather than the
 * storage. Every content change calls written(). Every layout change goes through changed(), which
 * also calls written() and then the callback set by SetView.
 */
#include "platform/core/TStringGrid.h"

#include <algorithm>

#include "platform/core/CommaText.h"
#include "platform/core/Error.h"

namespace {
// Names the axis, the index and the count in the EGameError message.
[[noreturn]] void gridIndexError(const char* what, int i, int count) {
    throw EGameError(std::string("Grid index out of range (") + what + " " + std::to_string(i) + ", count " +
                     std::to_string(count) + ")");
}
}  // namespace

TStringGrid::TStringGrid() : TStringGrid(5, 5) {}

// Counts below 1 become 1. A grid of one row or column gets no fixed one, otherwise one, and the
// current cell is the first cell past the fixed ones.
TStringGrid::TStringGrid(int colCount, int rowCount) {
    colCount_ = std::max(colCount, 1);
    rowCount_ = std::max(rowCount, 1);
    fixedCols_ = std::min(1, colCount_ - 1);
    fixedRows_ = std::min(1, rowCount_ - 1);
    col_ = fixedCols_;
    row_ = fixedRows_;
    // Storage is row-major: cells_[row][col].
    cells_.assign(static_cast<std::size_t>(rowCount_), std::vector<Cell>(static_cast<std::size_t>(colCount_)));
}

// Storage only ever grows: cells outside the extent keep their content.
void TStringGrid::SetColCount(int n) {
    n = std::max(n, 1);
    if (n == colCount_) return;
    // Runs while colCount_ still holds the old count, so n - 1 passes SetFixedCols's check and at
    // least one non-fixed column remains.
    if (n <= fixedCols_) SetFixedCols(n - 1);
    colCount_ = n;
    for (auto& r : cells_)
        if (r.size() < static_cast<std::size_t>(n)) r.resize(static_cast<std::size_t>(n));
    // A current column past the new end moves to the last column.
    col_ = std::min(col_, colCount_ - 1);
    changed();
}

void TStringGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n == rowCount_) return;
    if (n <= fixedRows_) SetFixedRows(n - 1);
    rowCount_ = n;
    if (cells_.size() < static_cast<std::size_t>(n)) cells_.resize(static_cast<std::size_t>(n));
    // New rows take the width of the widest stored row, at least colCount_, so every row has
    // storage for any column at() accepts.
    std::size_t width = 0;
    for (const auto& r : cells_) width = std::max(width, r.size());
    width = std::max(width, static_cast<std::size_t>(colCount_));
    for (auto& r : cells_)
        if (r.size() < width) r.resize(width);
    row_ = std::min(row_, rowCount_ - 1);
    changed();
}

void TStringGrid::SetFixedRows(int n) {
    if (n < 0 || n >= rowCount_)
        throw EProgramError("Fixed row count must be less than row count (" + std::to_string(n) + ")");
    // With the count unchanged, the current cell stays where it is.
    if (n == fixedRows_) return;
    fixedRows_ = n;
    toFirstCell();
}

void TStringGrid::SetFixedCols(int n) {
    if (n < 0 || n >= colCount_)
        throw EProgramError("Fixed column count must be less than column count (" + std::to_string(n) + ")");
    if (n == fixedCols_) return;
    fixedCols_ = n;
    toFirstCell();
}

// The current cell never lies in a fixed row or column: a new number of them makes the
// first cell below and right of them current.
void TStringGrid::toFirstCell() {
    col_ = fixedCols_;
    row_ = fixedRows_;
    changed();
}

TStringGrid::Cell& TStringGrid::at(int col, int row) {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
const TStringGrid::Cell& TStringGrid::at(int col, int row) const {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

std::string& TStringGrid::Cells(int col, int row) {
    Cell& c = at(col, row);
    // Handing out a writable reference counts as a write, whether or not the caller changes the
    // cell.
    written();
    return c.text;
}
const std::string& TStringGrid::Cells(int col, int row) const { return at(col, row).text; }
TObject*& TStringGrid::Objects(int col, int row) {
    Cell& c = at(col, row);
    written();
    return c.object;
}
TObject* TStringGrid::Objects(int col, int row) const { return at(col, row).object; }

TStringList TStringGrid::Rows(int row) const {
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    TStringList l;
    // Includes every column, fixed ones too.
    for (int c = 0; c < colCount_; ++c) l.AddObject(at(c, row).text, at(c, row).object);
    return l;
}

TStringList TStringGrid::Cols(int col) const {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    TStringList l;
    for (int r = 0; r < rowCount_; ++r) l.AddObject(at(col, r).text, at(col, r).object);
    return l;
}

void TStringGrid::SetRows(int row, const TStringList& list) {
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    // Extra list items are dropped; cells past the end of a shorter list keep their content.
    int n = std::min(list.Count(), colCount_);
    for (int k = 0; k < n; ++k) at(k, row) = Cell{list.Strings(k), list.Objects(k)};
    written();
}

void TStringGrid::SetCols(int col, const TStringList& list) {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    int n = std::min(list.Count(), rowCount_);
    for (int k = 0; k < n; ++k) at(col, k) = Cell{list.Strings(k), list.Objects(k)};
    written();
}

void TStringGrid::SetRowCommaText(int row, std::string_view text) {
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    // Unlike SetRows, the whole row is emptied first, so cells past the last item end up empty,
    // objects included.
    for (int c = 0; c < colCount_; ++c) at(c, row) = Cell{};
    auto items = SplitCommaText(text);
    int n = std::min(static_cast<int>(items.size()), colCount_);
    for (int k = 0; k < n; ++k)
        at(k, row).text = items[static_cast<std::size_t>(k)].empty() ? " " : items[static_cast<std::size_t>(k)];
    written();
}

void TStringGrid::SetColCommaText(int col, std::string_view text) {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    for (int r = 0; r < rowCount_; ++r) at(col, r) = Cell{};
    auto items = SplitCommaText(text);
    int n = std::min(static_cast<int>(items.size()), rowCount_);
    for (int k = 0; k < n; ++k)
        at(col, k).text = items[static_cast<std::size_t>(k)].empty() ? " " : items[static_cast<std::size_t>(k)];
    written();
}

std::string TStringGrid::RowCommaText(int row) const { return Rows(row).CommaText(); }

void TStringGrid::SetCol(int c) {
    if (c < 0 || c >= colCount_) gridIndexError("column", c, colCount_);
    col_ = c;
    changed();
}

void TStringGrid::SetRow(int r) {
    if (r < 0 || r >= rowCount_) gridIndexError("row", r, rowCount_);
    row_ = r;
    changed();
}

void TStringGrid::SetDefaultColWidth(int w) {
    defaultColWidth_ = w;
    // Per-column widths are dropped, so every column takes the new default.
    colWidths_.clear();
    changed();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = h;
    rowHeights_.clear();
    changed();
}

int TStringGrid::ColWidths(int col) const {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    auto i = static_cast<std::size_t>(col);
    // A column with no stored width, or with -1, takes the default.
    return i < colWidths_.size() && colWidths_[i] >= 0 ? colWidths_[i] : defaultColWidth_;
}

int TStringGrid::RowHeights(int row) const {
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    auto i = static_cast<std::size_t>(row);
    return i < rowHeights_.size() && rowHeights_[i] >= 0 ? rowHeights_[i] : defaultRowHeight_;
}

void TStringGrid::SetColWidths(int col, int w) {
    if (col < 0 || col >= colCount_) gridIndexError("column", col, colCount_);
    auto i = static_cast<std::size_t>(col);
    // Columns skipped over are padded with -1, meaning unset.
    if (colWidths_.size() <= i) colWidths_.resize(i + 1, -1);
    // Negative widths become 0, so -1 can only mean unset.
    colWidths_[i] = std::max(w, 0);
    changed();
}

void TStringGrid::SetRowHeights(int row, int h) {
    if (row < 0 || row >= rowCount_) gridIndexError("row", row, rowCount_);
    auto i = static_cast<std::size_t>(row);
    if (rowHeights_.size() <= i) rowHeights_.resize(i + 1, -1);
    rowHeights_[i] = std::max(h, 0);
    changed();
}

void TStringGrid::SetWidth(int w) {
    width_ = w;
    changed();
}

void TStringGrid::SetHeight(int h) {
    height_ = h;
    changed();
}

void TStringGrid::SetVisible(bool v) {
    visible_ = v;
    changed();
}

// Replaces any earlier callback; an empty one stops the notifications.
void TStringGrid::SetView(std::function<void()> onLayoutChanged) { view_ = std::move(onLayoutChanged); }

// Content writers call written() alone; layout setters come here so the view callback runs as
// well.
void TStringGrid::changed() {
    written();
    if (view_) view_();
}
