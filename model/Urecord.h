#pragma once
// Binary records of the save slot, the exported club and the club backup: the string
// record shared by all of them and the whole file images. The records of players, clubs,
// divisions and the season manager are methods of their classes (Tplayer::streamsave ...).
//
// Every reader checks what it reads (bytes left, lengths, counts, value ranges, names)
// and throws EGameError with a clear message; readers that fill an object change nothing
// when they fail. The whole-image readers build fresh objects, so a refused file leaves
// the game state as it was.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Ustate.h"
#include "platform/core/TMemoryStream.h"

class Tteam;
class Tleague;
class Tleaguekanri;

// The data version at the start of a save slot and an exported club; readers skip it.
constexpr std::int32_t savedataversion = 29;

// One string record: the CP932 byte count, then the bytes.
void streamwritestr(TMemoryStream& stream, const std::string& text);
// Reads one string record into text (UTF-8). Throws EGameError, leaving text as it was,
// when the stream ends early or the bytes are not CP932.
void streamreadstr(TMemoryStream& stream, std::string& text);

using Tteamarray = std::array<std::unique_ptr<Tteam>, teamcount>;
using Tleaguearray = std::array<std::unique_ptr<Tleague>, 2>;

// ---------------------------------------------------------------------------
// Save slot: version, the 20 clubs, the season manager (with both divisions while a
// season runs), then the history text up to the end of the file.
// ---------------------------------------------------------------------------
struct Tsavegame {
    Tteamarray teams;
    std::unique_ptr<Tleaguekanri> leaguekanri;
    Tleaguearray leagues;              // both empty when saved between seasons
    std::vector<std::string> history;  // the lines of the history file, header first

    Tsavegame();
    ~Tsavegame();
    Tsavegame(Tsavegame&&) noexcept;
    Tsavegame& operator=(Tsavegame&&) noexcept;
};

// The bytes of a save slot. Every club must exist.
std::string savefileimage(const Tteamarray& clubs, const Tleaguekanri& kanri, const Tleaguearray& divisions,
                          const std::vector<std::string>& history);
// Reads a whole save slot into fresh objects. The players' asking values use the division
// lists of the current game state (`leaguekanri`), since the clubs precede the manager.
Tsavegame readsavefile(std::string_view bytes);
// Makes a loaded game the game state: clubs, season manager and both divisions.
void takeovergame(Tsavegame&& game);

// The game state into data/savedata/<name>.dat, with the history from data/tmp/history.txt
// (written through a temporary file and a rename).
void savegame(const std::string& path, const std::string& historypath);
// Reads and checks the slot, writes its history over historypath, then takes it over.
// A refused file changes neither the history nor the game state.
void loadgame(const std::string& path, const std::string& historypath);

// ---------------------------------------------------------------------------
// Exported club: version, comment, one club record.
// ---------------------------------------------------------------------------
struct Tvsclub {
    std::unique_ptr<Tteam> team;
    std::string comment;

    Tvsclub();
    ~Tvsclub();
    Tvsclub(Tvsclub&&) noexcept;
    Tvsclub& operator=(Tvsclub&&) noexcept;
};

std::string vsfileimage(const Tteam& team, const std::string& comment);
// The club is read as club number teamno (its players' club and asking values).
Tvsclub readvsfile(std::string_view bytes, std::int32_t teamno);
void savevsfile(const std::string& path, const Tteam& team, const std::string& comment);
Tvsclub loadvsfile(const std::string& path, std::int32_t teamno);

// ---------------------------------------------------------------------------
// Club backup: exactly one club record, nothing else.
// ---------------------------------------------------------------------------
std::string backupfileimage(const Tteam& team);
std::unique_ptr<Tteam> readbackupfile(std::string_view bytes, std::int32_t teamno);
void savebackupfile(const std::string& path, const Tteam& team);
std::unique_ptr<Tteam> loadbackupfile(const std::string& path, std::int32_t teamno);
