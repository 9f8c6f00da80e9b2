#pragma once
// The converter's run: every save slot (data/savedata/*.dat) and exported club
// (data/vs/*.dat) still in the previous layout is rewritten in the current one, in place,
// with the game's own record writers. Paths are relative to the current folder, which
// must be the game folder.
#include <string>
#include <vector>

// What one run did with the files it found.
struct Tconvertcount {
    int converted = 0;                  // rewritten in the current layout
    int current = 0;                    // already in the current layout, left as they are
    int failed = 0;                     // not convertible (broken, unreadable, not a plain file), left as they are
    std::vector<std::string> failures;  // "path: reason" of each failed file, in order
};

enum Tconvertresult { crconverted, crcurrent, crfailed };

// One file of each kind. Needs the converter's placeholder clubs and season manager in
// the game state (`teams`, `leaguekanri`), as convertall makes them.
// A failure's reason (Japanese, for the player) goes to `why` when it is given.
Tconvertresult convertsavefile(const std::string& path, std::string* why = nullptr);
Tconvertresult convertvsfile(const std::string& path, std::string* why = nullptr);

// Every file of data/savedata and of data/vs, counted into `count`.
void oldtonew(Tconvertcount& count);
void oldtonewvs(Tconvertcount& count);

// The whole run in the current folder: the placeholders, data/tmp when data/ exists,
// both passes, then the game state freed again.
Tconvertcount convertall();

// The converter's one message: "データは変換されました" when nothing failed, else the counts
// and the first maxnamedfailures failed files with their reasons.
constexpr std::size_t maxnamedfailures = 10;
std::string convertmessage(const Tconvertcount& count);

// Makes the program's own folder current and then its parent, the game folder; false
// when the program's folder cannot be found (the current folder is then unchanged).
bool entergamefolder();
