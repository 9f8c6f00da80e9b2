#pragma once
// The column titles of the club's seasons: the one line of the supplied data/history.txt,
// which the generator writes from here, and the first line of a working history the game
// starts without a usable supplied one. Each names a field of a season's history line.
inline constexpr const char* historyheader = "年,部,順位,勝,分,負,得点,失点,差,勝点";
