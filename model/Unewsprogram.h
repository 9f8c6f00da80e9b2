#pragma once
// What the pages of the club news change in the game, as steps of their own, so that the
// window only shows what they did and a season without a display makes the same changes
// in the same order. Each step is all or nothing.
//
// The steps are held by two units. This one holds the steps of the pages themselves: the
// trim of the ranking lists (newsopening), the re-ranking on a results page
// (newsresults), the ranking pages with the title prizes (newsranking), the season start
// (newsseasonstart), the player's youth promotion (youthpromote), the doctor page
// (newsdoctors) and the end of the programme (newsend). model/Unewsstep holds the steps
// that move the game on or change every club: the day advance with the season end
// (newsnextday), the club swap (swapoffer, swapclub, stayclub), the doctors' hire
// (hiredoctors, decidedoctor), the transfer news (tradenews, mytradenews), the computer
// clubs' youth (youthtotop) and the week's injuries (injuryweek).
//
// The order of a matchday programme: newsopening; for division 1 and then 2 newsresults
// and, on the last matchday, newsranking for the scorers and then the assists; newsnextday;
// while the season runs injuryweek, or after the season end the swap page (swapclub or
// stayclub when the player answers) and newsdoctors; newsend. After the transfer window:
// tradenews, mytradenews, youthtotop (with youthpromote for the player's picks),
// newsseasonstart, newsnextday, injuryweek, newsend.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TStringGrid.h"

// The supplied list of team doctors.
inline constexpr const char* doctorfilename = "data/doctor.txt";

// The opening of a matchday programme: unless division 1 stands on its last matchday, the
// scorer and assist lists of division 1 and then division 2 keep only their places 1 to
// 10. On the last matchday the programme's ranking pages do it, paying the titles.
void newsopening();

// The results page of division d (1 or 2): the division is ranked again.
void newsresults(std::int32_t d);

// A ranking page: rows 1.. of `table` as garankmake makes them (place, count, club,
// player, club number; row 0 empty), and the title lines of the player's own leaders.
struct Tranking {
    TStringGrid table;
    std::vector<std::string> titles;
};
// The scorer (goals) or assist ranking of division d: the list keeps only its places 1 to
// 10. In a programme (not the club-site menu) on division 1's last matchday every
// leader's club is paid its title prize.
Tranking newsranking(std::int32_t d, bool goals, bool programme);

// The season after the transfer window starts (Tleaguekanri::seasonstart).
void newsseasonstart();

// The player promotes youth player `index` of his club to the squad.
void youthpromote(std::int32_t index);

// The doctor page: the list of data/doctor.txt, the price of each doctor, and how many
// rows the player is offered; the computer clubs 1..19 have hired theirs.
struct Tdoctorpage {
    std::vector<std::string> lines;      // the file's lines, header first
    std::vector<std::int32_t> prices;    // prices[k] of the doctor in row k + 1
    std::int32_t offered = 0;            // rows 1..offered are within the player's money
};
// Throws EGameError naming the file when the list cannot be read; nobody is hired then.
Tdoctorpage newsdoctors(const std::string& path = doctorfilename);

// The player's choice of the doctor page: list row `row` (level row - 1) at `price`.
struct Tdoctorhire {
    std::int32_t row = 0;
    std::int32_t price = 0;
};

// The end of a programme: the scorer lists of both divisions are deleted and, after a
// season end, the player's doctor is hired.
void newsend(const std::optional<Tdoctorhire>& doctor = std::nullopt);
// Removes the names newsend puts the scorer lists aside under ("data/tmp/110~"), which a
// program killed before it removed them leaves behind (only those names); the number
// removed. For the start, before any game.
int RemoveNewsLeftovers();
