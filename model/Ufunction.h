#pragma once
// Table helpers shared by every list: sorting by a column, removing a column or a row,
// and the position and foot letters.
#include <string>

#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

// Reorders the data rows (1..RowCount-1) by keys (key k for row k+1), stably.
void gridsort(TStringGrid& grid, const TStringList& keys, bool ascending);
// -1, 0 or 1 as the integer of key i is below, equal to or above that of key j.
int gridsortcompare(const TStringList& keys, int i, int j);
void colsort(TStringGrid& grid, int column, bool ascending);
void colsortover(TStringGrid& grid, int threshold, int column, bool ascending);
void colsortpos(TStringGrid& grid, int column, bool ascending);
// A click on the header cell of `column`: sorts the rows by it, the other way round when it
// was sorted last (`sortcol`, descending first); `poscolumn` sorts by position.
void headersort(TStringGrid& grid, int column, int poscolumn, int& sortcol, bool& sortup);
void coldelete(TStringGrid& grid, int column);
void rowdelete(TStringGrid& grid, int row);
void postostr(TStringGrid& grid, int column);
void legtostr(TStringGrid& grid, int column);
