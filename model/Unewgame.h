#pragma once
// The start of a game: the fresh game every title window makes (the working history, the
// generator seeded, a season manager and twenty clubs) and the new game that names those
// clubs, gives them their emblems, line-ups, formations and coaches.
#include <string>

// Supplied files a new game reads.
inline constexpr const char* teamnamefile = "data/name/teamname.txt";
inline constexpr const char* emblemsheet = "data/teamimage.bmp";

inline constexpr const char* historysource = "data/history.txt";

// The working folders, the working history (the lines of data/history.txt, or empty when
// it is missing or cannot be read as a history), the generator seeded, then freshclubs.
// Returns what the player must be told when the history could not be taken or written
// (empty when it was).
std::string freshgame();
// A season manager with twenty fresh clubs in place of the game that stood, drawn from
// the generator as it stands.
void freshclubs();

// Names and emblems from the supplied files (both read and checked first), clubs 0 and 1
// made afresh, then every club lined up on its formation; club 0 gets its coaches' worth,
// the others their coaches. The supplied files are read and checked before any club
// changes: the formation table must hold every key a line-up can give. The working history
// is taken afresh from data/history.txt as freshgame takes it, so that every save of the
// game can read it; returns what the player must be told about it (empty when nothing).
// Needs the fresh game.
std::string newgame();
