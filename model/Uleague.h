#pragma once
// The two divisions: the season manager over both (Tleaguekanri) and one division's
// season (Tleague).
#include <cstdint>
#include <string>

#include "platform/core/TObject.h"

class Tplayer;

// ---------------------------------------------------------------------------
// Season manager: which clubs play in which division, the player's division and the
// season number. A division list holds "%.2d" club numbers separated by commas; a new
// manager writes a comma after every number, a season end writes plain comma text.
// ---------------------------------------------------------------------------
class Tleaguekanri : public TObject {
public:
    std::string div1list;
    std::string div2list;
    std::int32_t mydiv = 2;
    std::int32_t season = 1;

    // Clubs 10..19 in division 1, 0..9 (the player's club among them) in division 2.
    Tleaguekanri();

    // 2 when the club number is an item of division 2's list, else 1 (99 included).
    std::int32_t divofteam(std::int32_t teamno) const;

    // Season operations.
    void seasonstart();
    void seasonend();
    static std::int32_t prize(std::int32_t division, std::int32_t rank);
    static void seasonmotivation(Tplayer& player, std::int32_t division, std::int32_t rank);
};
// ---------------------------------------------------------------------------
