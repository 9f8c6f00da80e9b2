#pragma once
// The game steps of the club news programme, without its window: the day advance and the
// season end with the club swap it offers, the team doctors of every club, the transfer
// news, the computer clubs' youth promotion and the weekly injuries of all clubs. Each
// step is all or nothing: when it throws, the game and data/tmp are as they were, so the
// window may simply offer the same step again. The steps of the news pages themselves,
// and the order the programme takes all of them in, are in model/Unewsprogram.h.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/TStringGrid.h"

// The backup of the club offered for the swap.
inline constexpr const char* backupfilename = "data/tmp/save.dat";

// The swap the season end offers: the last club of division 2, as the rankfile names it.
struct Tswapoffer {
    std::int32_t lastteam = -1;  // -1 no valid rankfile was left, 0 the player's own club
    std::string backup;          // the club's record as the backup file holds it (lastteam > 0)
};

// What the day advance did: the season ended (with its swap offer), or a matchday follows.
struct Tnextday {
    bool seasonended = false;
    Tswapoffer offer;
};

// Both divisions' day + 1. On the last day the season ends (Tleaguekanri::seasonend) and
// the swap is offered (swapoffer, preferring the club the season end put last in
// division 2). Throws EGameError when no season runs or the season end fails.
Tnextday newsnextday();

// Reads and deletes every rankfile "data/tmp/NN.rank" left in data/tmp; only a name of an
// existing club 00..19 counts, and `expected` wins over any other. For a computer club the
// club's record is written to the backup file and read back.
Tswapoffer swapoffer(std::int32_t expected = -1);

// The club in slot `lastteam` (1..19) is replaced by the exported club of `path`, which
// takes over the replaced club's money; its members' careers start empty. Returns the
// file's comment. A file that cannot be read changes nothing (EGameError names the file).
std::string swapclub(std::int32_t lastteam, const std::string& path);
// Slot `lastteam` gets back the club of the backup image, exactly as it was offered.
void stayclub(std::int32_t lastteam, const std::string& backup);

// The computer clubs 1..19 hire their doctors: prices[k] is the price of doctor level k
// (doctorchoice). Nothing is paid unless every club can pay.
void hiredoctors(const std::vector<std::int32_t>& prices);
// Club `club` hires the doctor of list row `row` (level row - 1) for `price`.
void decidedoctor(std::int32_t club, std::int32_t row, std::int32_t price);

// The transfer news: the trade file at `path` into grid (row 0 its header, 7 columns),
// sorted by price, then deleted. A file that cannot be read leaves grid and file alone.
void tradenews(TStringGrid& grid, const std::string& path);
// Keeps, of the table tradenews made, the rows of the player's club (column 5 or 6 "0").
// Returns whether any such row is left.
bool mytradenews(TStringGrid& grid);

// The computer clubs 1..19 promote their youth (Tteam::autoyouthup), in order.
void youthtotop();

// One week's injuries and recoveries of every club, 19 down to 0: grid ends with club 0's
// member list marking the new injuries ("怪我", column 12), then one row per player of
// club 0 back this week ("復帰").
void injuryweek(TStringGrid& grid);
