#pragma once
// The shared game state: the 20 clubs, the two running divisions, the season manager and
// the transfer market of an open transfer window. Nothing else in the game is global
// except the random generator.
#include <array>
#include <memory>

class Tteam;
class Tleague;
class Tleaguekanri;
class Ttrade;

// The market is made and freed by the transfer unit, which hands over how to free it,
// so the model does not depend on that unit.
struct TtradeDeleter {
    void (*release)(Ttrade*) = nullptr;
    void operator()(Ttrade* t) const {
        if (release) release(t);
    }
};
using Ttradeptr = std::unique_ptr<Ttrade, TtradeDeleter>;
// Wraps a newly made market; call where Ttrade is a complete type.
template <class T>
Ttradeptr owntrade(T* t) {
    return Ttradeptr(t, TtradeDeleter{[](Ttrade* p) { delete static_cast<T*>(p); }});
}

#include <cstdint>

constexpr int teamcount = 20;

extern std::array<std::unique_ptr<Tteam>, teamcount> teams;  // index = club number
extern std::array<std::unique_ptr<Tleague>, 2> leagues;      // [0] division 1, [1] division 2
extern std::unique_ptr<Tleaguekanri> leaguekanri;
extern Ttradeptr trade;

// Club c of the game state; throws EGameError when there is no such club (a screen left
// over a freed game refuses instead of reading it).
Tteam& clubof(std::int32_t c);

// Frees the market, both divisions, the clubs and the season manager (in that order).
// The hooks added below run first, so windows that show a part of the state close first.
void freegamestate();
// Adds a hook for freegamestate (a hook added twice runs once).
void addgamestatehook(void (*hook)());
