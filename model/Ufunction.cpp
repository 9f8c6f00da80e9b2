/*
 * Sorting and editing helpers for a TStringGrid whose row 0 is a header. Each column sort builds
 * one key per data row and calls gridsort, which copies every row's texts and objects out,
 * stable-sorts the copies and writes them back, so row 0 never moves. headersort keeps the last
 * sorted column and direction in state the caller holds, and the delete and code-to-letter helpers
 * rewrite cells in place without resizing the grid.
 */
#include "model/Ufunction.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

namespace {

// Digits of the position appended to every key: three, as the game has always written them,
// and more only when the row count needs them (1000 data rows and above).
int positionDigits(int n) {
    int w = 3;
    // Example: n = 1000 gives 3 digits (positions 0..999), and n = 1001 gives 4.
    for (long long limit = 1000; n - 1 >= limit; limit *= 10) ++w;
    return w;
}

std::int64_t keyInteger(const std::string& key) {
    auto v = TryStrToInt64(key);
    if (!v) throw EGameError("「" + key + "」は整数ではありません");
    return *v;
}

// One data row's sort key with its position digits, that key's integer when it is numeric, and
// copies of each cell's text and object pointer.
struct RowCopy {
    std::string key;
    std::int64_t value = 0;
    std::vector<std::string> texts;
    std::vector<TObject*> objects;
};

}  // namespace

int gridsortcompare(const TStringList& keys, int i, int j) {
    std::int64_t a = keyInteger(keys.Strings(i));
    std::int64_t b = keyInteger(keys.Strings(j));
    return a < b ? -1 : (a > b ? 1 : 0);
}

void gridsort(TStringGrid& grid, const TStringList& keys, bool ascending) {
    const int dataRows = grid.RowCount() - 1;
    if (dataRows <= 0) return;
    const int n = keys.Count();
    if (n != dataRows)
        throw EProgramError("gridsort: " + std::to_string(n) + " keys for " + std::to_string(dataRows) + " data rows");
    const int width = positionDigits(n);
    const int cols = grid.ColCount();

    std::vector<RowCopy> rows(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        RowCopy& r = rows[static_cast<std::size_t>(k)];
        // A single-space key sorts as 999999.
        r.key = keys.Strings(k) == " " ? "999999" : keys.Strings(k);
        // The position suffix breaks ties by the original order. Descending numbers the positions
        // n-1-k and writes the rows bottom up, so equal keys keep their top-to-bottom order either
        // way. Example: two keys of 5 sorted descending become 5001 and 5000; grid row 2 sorts
        // first and lands at the bottom.
        r.key += Format("%.*d", width, ascending ? k : n - 1 - k);
        r.texts.reserve(static_cast<std::size_t>(cols));
        r.objects.reserve(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            r.texts.push_back(grid.Cells(c, k + 1));
            r.objects.push_back(grid.Objects(c, k + 1));
        }
    }

    // Numeric only when every key (with its digits) is an integer; compared as 64-bit numbers.
    bool numeric = true;
    // A single non-integer key sends all rows to text comparison. A negative key such as -1
    // becomes -1000, -1001 and so on, so its ties come out in reversed position order.
    for (auto& r : rows) {
        auto v = TryStrToInt64(r.key);
        if (!v) {
            numeric = false;
            break;
        }
        r.value = *v;
    }
    if (numeric)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RowCopy& a, const RowCopy& b) { return a.value < b.value; });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RowCopy& a, const RowCopy& b) { return CompareTextAscii(a.key, b.key) < 0; });

    for (int k = 0; k < n; ++k) {
        const RowCopy& r = rows[static_cast<std::size_t>(k)];
        int target = ascending ? k + 1 : grid.RowCount() - 1 - k;
        for (int c = 0; c < cols; ++c) {
            grid.Cells(c, target) = r.texts[static_cast<std::size_t>(c)];
            grid.Objects(c, target) = r.objects[static_cast<std::size_t>(c)];
        }
    }
}

void colsort(TStringGrid& grid, int column, bool ascending) {
    if (grid.RowCount() <= 1) return;
    TStringList keys;
    for (int r = 1; r < grid.RowCount(); ++r) keys.Add(grid.Cells(column, r));
    gridsort(grid, keys, ascending);
}

void colsortover(TStringGrid& grid, int threshold, int column, bool ascending) {
    if (grid.RowCount() <= 1) return;
    TStringList keys;
    // Keys are only 1 (an integer above threshold) or 0, which splits the rows into two groups
    // that keep their old order; a non-integer cell throws EGameError.
    for (int r = 1; r < grid.RowCount(); ++r) keys.Add(keyInteger(grid.Cells(column, r)) > threshold ? "1" : "0");
    gridsort(grid, keys, ascending);
}

void colsortpos(TStringGrid& grid, int column, bool ascending) {
    if (grid.RowCount() <= 1) return;
    static const std::string letters = "GCDOASF";
    TStringList keys;
    for (int r = 1; r < grid.RowCount(); ++r) {
        const std::string& cell = grid.Cells(column, r);
        // The key is the index of the cell's first character in letters. An empty cell, or one
        // starting with another character, keeps its own text as the key, which turns the whole
        // sort to text comparison.
        std::size_t p = cell.empty() ? std::string::npos : letters.find(cell[0]);
        keys.Add(p == std::string::npos ? cell : std::to_string(p));
    }
    gridsort(grid, keys, ascending);
}

void headersort(TStringGrid& grid, int column, int poscolumn, int& sortcol, bool& sortup) {
    // A new column starts descending; only a repeat on sortcol toggles the direction.
    sortup = column == sortcol ? !sortup : false;
    if (column == poscolumn)
        colsortpos(grid, column, sortup);
    else
        colsort(grid, column, sortup);
    sortcol = column;
}

void coldelete(TStringGrid& grid, int column) {
    if (column < 0 || column >= grid.ColCount())
        throw EProgramError("coldelete: column " + std::to_string(column) + " outside the grid");
    // Every row, the header included, shifts left from column; the last column keeps its former
    // cells.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = column; c < grid.ColCount() - 1; ++c) {
            grid.Cells(c, r) = grid.Cells(c + 1, r);
            grid.Objects(c, r) = grid.Objects(c + 1, r);
        }
}

void rowdelete(TStringGrid& grid, int row) {
    if (row < 0 || row >= grid.RowCount())
        throw EProgramError("rowdelete: row " + std::to_string(row) + " outside the grid");
    for (int c = 0; c < grid.ColCount(); ++c)
        for (int r = row; r < grid.RowCount() - 1; ++r) {
            grid.Cells(c, r) = grid.Cells(c, r + 1);
            grid.Objects(c, r) = grid.Objects(c, r + 1);
        }
}

void postostr(TStringGrid& grid, int column) {
    static const char* const names[] = {"GK", "CB", "DM", "OV", "AM", "SH", "FW"};
    for (int r = 1; r < grid.RowCount(); ++r) {
        auto v = TryStrToInt(grid.Cells(column, r));
        // Only the integers 0..6 are replaced; any other text stays as it is.
        if (v && *v >= 0 && *v <= 6) grid.Cells(column, r) = names[*v];
    }
}

void legtostr(TStringGrid& grid, int column) {
    for (int r = 1; r < grid.RowCount(); ++r) {
        auto v = TryStrToInt(grid.Cells(column, r));
        if (v && *v == -1)
            grid.Cells(column, r) = "R";
        else if (v && *v == 1)
            grid.Cells(column, r) = "L";
    }
}
