#pragma once
// A step of the game (a matchday, a season end, a new game ...) is all or nothing: the
// snapshot keeps the game state, the random generator and the working files of data/tmp,
// and puts all of them back when the step fails half-way, so that doing the step again
// does it once.
//
// The clubs, divisions and season manager are kept as copies of the objects, every field
// of them, so the put-back is exact whatever the state holds (even one a save slot could
// not hold) and cannot fail. A transfer market points into the clubs and is not kept: no
// snapshot is taken while one is open (a step of the transfer window checks what can fail
// before it changes anything instead), and one opened by the step is freed again. Putting
// the clubs back makes new objects: a window rebuilds its lists afterwards.
//
// The files of data/tmp are kept as second names (hard links, or copies where the file
// system has none) in a folder of their own beside data/tmp. Every writer of data/tmp
// makes a new file and renames it over the old one, so a kept name goes on holding the
// old content; putting a file back is a rename, which needs no disk space, so a step that
// failed on a full disk is still put back.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "model/Ustate.h"

class Tgamesnapshot {
public:
    // Takes the game as it stands; throws EGameError when a market is open, the game is
    // half made, or a working file cannot be kept.
    Tgamesnapshot();
    // Removes the kept names.
    ~Tgamesnapshot();
    Tgamesnapshot(const Tgamesnapshot&) = delete;
    Tgamesnapshot& operator=(const Tgamesnapshot&) = delete;

    // The game, the generator and data/tmp as they were taken (files made since are
    // removed). Throws EGameError when a file cannot be put back.
    void restore() const;
    // The same without throwing: what could not be put back, empty when all was.
    std::string putback() const noexcept;

private:
    bool running_ = false;  // false: no game was running
    std::array<std::unique_ptr<Tteam>, teamcount> teams_;
    std::array<std::unique_ptr<Tleague>, 2> leagues_;
    std::unique_ptr<Tleaguekanri> leaguekanri_;
    std::uint32_t seed_ = 0;
    std::uint64_t seedings_ = 0;  // every kick-off reseeds from this count
    std::string keep_;            // the folder of kept names
    std::set<std::string> kept_;  // names in data/tmp when taken
    mutable std::set<std::string> lost_;  // kept names a put-back could not keep again
};

// Removes the folders of kept names that a program killed during a step left beside
// data/tmp (only those names); the number removed. For the start, before any step.
int RemoveSnapshotLeftovers();

// Runs `step` under a snapshot: when it throws, the game is put back and the error that
// stopped the step goes on (a failure of the put-back itself does not hide it). Another
// kind of snapshot (one that keeps more) may be named first.
template <class Snapshot = Tgamesnapshot, class Step>
decltype(auto) allornothing(Step&& step) {
    const Snapshot before;
    try {
        return step();
    } catch (...) {
        try {
            before.restore();
        } catch (...) {
        }
        throw;
    }
}
