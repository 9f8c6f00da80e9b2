#pragma once
// The steps of a matchday that the main screen and the live match window take, without a
// display: the preparation (and, when the player skips the match, every fixture played and
// booked), one step of the watched match with the other fixtures in step, the stoppage-time
// rule and the booking at the final whistle, and the set-up of a friendly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/Umatch.h"
#include "model/Uleague.h"

// The engine steps of one division's fixtures in the skip loop: tick 0 up to full time.
constexpr std::int32_t skipsteps = fulltime / tickstep + 1;

// Called after each step of the skip loop with the division (1, 2) and the step
// (0 .. skipsteps - 1); false stops the loop.
using Tskipwatch = std::function<bool(std::int32_t division, std::int32_t step)>;

// The first NEXT of a matchday: club 0 trains; clubs 1..19 line up, take their formation
// and train; the squad effects of both divisions; when `skip`, every fixture of division 1
// then division 2 is played and booked. All or nothing: when a step fails or `watch` stops
// the loop, the game and data/tmp are as before and doing it again does it once. Returns
// false when `watch` stopped it.
bool preparematchday(bool skip, const Tskipwatch& watch = {});

// The player's division this season (`leagues`[mydiv − 1]); throws EGameError without one.
Tleague& playerleague();

// The player's match of the matchday (club 0 against the day's opponent), the generator
// seeded afresh first.
std::unique_ptr<Tgame> watchedmatch();

// After full time each step ends the match with a chance of one in 50 (stoppage time);
// `tick` is the tick of the next step.
bool stoppageover(std::int32_t tick);

// The background fixtures of a watched matchday that have reached full time: ended (their
// bench effects drawn then, in the order the skip loop draws them) and waiting, in the
// order they are booked, for the booking of the whole matchday at the final whistle.
struct Tendedfixture {
    std::int32_t division = 1;
    std::int32_t fixture = 0;
    Tgameptr game;
};
using Tendedfixtures = std::vector<Tendedfixture>;

// One engine step of the watched match at `tick`, the other fixtures of both divisions in
// step when `league` (fixture 0 of the player's division is the watched one); at full time
// those fixtures end and move to `ended`; then `tick` moves on. A background fixture that
// cannot be made goes to `report` and the watched match goes on. Returns true when the
// final whistle blows.
bool watchedstep(Tgame& game, std::int32_t& tick, bool league, Tendedfixtures& ended,
                 const std::function<void(const std::string& message)>& report);

// The final whistle books the whole matchday as one step: every fixture of `ended` (goal
// files, goalload, matchresult), then the player's match (its files, bench effects and
// fixture 0 of the player's division) and, when `replay`, the replay's result file. All
// or nothing: when it fails nothing of it is booked and both matches and `ended` are kept,
// so doing it again books the matchday once; when it succeeds they are freed.
void bookwatchedmatch(std::unique_ptr<Tgame>& game, Tendedfixtures& ended, std::int32_t ticksperframe,
                      bool replay);

// The result file of the replay: both scorer files of the player's fixture.
void vtrresultsave();

// A friendly between the two exported clubs loaded as clubs 0 and 1: a season of both in
// division 2, on matchday 18 (nobody at home). All or nothing.
void friendlysetup();
