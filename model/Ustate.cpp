#include "model/Ustate.h"

#include "model/Uleague.h"
#include "model/Uplayer.h"

std::array<std::unique_ptr<Tteam>, teamcount> teams;
std::array<std::unique_ptr<Tleague>, 2> leagues;
std::unique_ptr<Tleaguekanri> leaguekanri;
Ttradeptr trade;

void freegamestate() {
    trade.reset();
    for (auto& l : leagues) l.reset();
    for (auto& t : teams) t.reset();
    leaguekanri.reset();
}
