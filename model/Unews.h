#pragma once
// Rules of the club news pages that need no window: the ranking table with its places and
// the trimming of a division's ranking list, the title prizes of the last matchday, the
// reading of a side's scorer lines, and the condition value that colours a player row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"

// Fills rows 1.. of grid from a ranking list (leader last) in competition places
// (1, 2, 2, 4 ...): column 0 the place, 1 the count, 2 the club name, 3 the player, 4 the
// two-digit club number. Every player placed 1 to 10 is shown, ties included; entries
// placed 11th or lower are deleted from the list. Row 0 is left as it is.
void garankmake(TStringGrid& grid, TStringList& list);

// The title prizes of division d (1 or 2) on the last matchday, from a table made by
// garankmake: every leader row (place "1") pays its club (3 - d) * 100, so a club with two
// tied leaders is paid twice. A row whose club number is not 00..19 (or names no club)
// pays nothing. Returns the title lines of the player's own leaders: player + "が" + word +
// "王になりました".
std::vector<std::string> gaking(const TStringGrid& grid, const std::string& word, std::int32_t d);

// One side's scorer lines of a finished match, one per goal ("mm分　..."). Nothing when the
// file is missing, not readable text, or holds a line that is not a scorer line; why then
// says which.
std::optional<std::vector<std::string>> readscorerfile(const std::string& path, std::string& why);

// The condition a news list cell holds: its integer, 0 when empty or not a number.
std::int32_t cellcondition(const std::string& cell);

// The team doctors of data/doctor.txt: the header line, then one line per doctor, cheapest
// first, whose second item is his price for the season. Throws EGameError naming the file
// and line when the file cannot be read, holds no doctor, or a doctor line has no plain
// price (a whole number of 0 or more).
std::vector<std::string> doctorlines(const std::string& path);
// The price of a doctor line checked by doctorlines.
std::int32_t doctorprice(const std::string& line);
// prices[k] is the price of the doctor in list row k + 1. The row a computer club with
// `money` hires: one row cheaper than the dearest it can afford (2000 or more buys the
// last), the first when it can afford only that one or none.
std::int32_t doctorchoice(const std::vector<std::int32_t>& prices, std::int32_t money);
// How many rows the player is offered: every doctor he can afford, at least the first.
std::int32_t doctoroffer(const std::vector<std::int32_t>& prices, std::int32_t money);
