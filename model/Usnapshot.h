#pragma once
// A step of the game (a matchday, a season end, a new game ...) is all or nothing: the
// snapshot keeps the game state, the random generator and the working files of data/tmp
// in memory, and puts all of them back when the step fails half-way, so that doing the
// step again does it once.
//
// The clubs, divisions and season manager are kept as a save image, so the snapshot holds
// exactly what a save slot holds. A transfer market points into the clubs and is not kept:
// no snapshot is taken while one is open (a step of the transfer window checks what can
// fail before it changes anything instead), and one opened by the step is freed again.
// Putting the clubs back makes new objects: a window rebuilds its lists afterwards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class Tgamesnapshot {
public:
    // Takes the game as it stands; throws EGameError when a market is open or a working
    // file cannot be read.
    Tgamesnapshot();
    // The game, the generator and data/tmp as they were taken (files made since are
    // removed). Throws EGameError when a file cannot be put back.
    void restore() const;

private:
    std::optional<std::string> image_;  // none: no game was running
    std::uint32_t seed_ = 0;
    std::uint64_t seedings_ = 0;                   // every kick-off reseeds from this count
    std::map<std::string, std::string> tmpfiles_;  // name in data/tmp -> bytes
};

// Runs `step` under a snapshot: when it throws, the game is put back and the error goes on.
// Another kind of snapshot (one that keeps more) may be named first.
template <class Snapshot = Tgamesnapshot, class Step>
decltype(auto) allornothing(Step&& step) {
    const Snapshot before;
    try {
        return step();
    } catch (...) {
        before.restore();
        throw;
    }
}
