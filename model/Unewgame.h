#pragma once
// The start of a game: the fresh game every title window makes (the working history, the
// generator seeded, a season manager and twenty clubs) and the new game that names those
// clubs, gives them their emblems, line-ups, formations and coaches.
#include <string>

// Supplied files a new game reads.
inline constexpr const char* teamnamefile = "data/name/teamname.txt";
inline constexpr const char* emblemsheet = "data/teamimage.bmp";

inline constexpr const char* historysource = "data/history.txt";

// The fresh game of a title window: the working folders, the generator seeded, a season
// manager and twenty clubs, and the working history (the lines of data/history.txt, or the
// supplied history's column titles alone, gamedata/HistoryHeader.h, when the file is
// missing, empty or cannot be read as a history). All of it is made aside and replaces the
// game that stands (freegamestate) only when it is whole: when a name list cannot be read
// or the working history cannot be written, it throws EGameError naming the file, and the
// game, the generator and data/tmp are as they were. Returns what the player must be told
// when the supplied history could not be taken (empty when it was).
std::string freshgame();
// A season manager with twenty fresh clubs, drawn from the generator as it stands, in
// place of the ones that stood (all or none of them).
void freshclubs();

// Names and emblems from the supplied files (both read and checked first), clubs 0 and 1
// made afresh, then every club lined up on its formation; club 0 gets its coaches' worth,
// the others their coaches. The supplied files are read and checked before any club
// changes: the formation table must hold every key a line-up can give. The working history
// is taken afresh from data/history.txt as freshgame takes it, so that every save of the
// game can read it; returns what the player must be told about it (empty when nothing).
// Needs the fresh game.
std::string newgame();
