#pragma once
// Feeds one byte image to every reader of the binary records (save slot, exported club,
// club backup), as the fuzz target and the corpus replay do. A refused image is an
// EGameError, which is caught here; anything else escapes.
#include <memory>
#include <string_view>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"

namespace recordreaders {

// The readers work beside a game state as the title window has it: a club 0 (whose name
// a new division copies) and a fresh season manager (whose lists price the players).
inline void titlestate() {
    freegamestate();
    teams[0] = std::make_unique<Tteam>(0);
    leaguekanri = std::make_unique<Tleaguekanri>();
}

// How many of the three readers took the image.
inline int readall(std::string_view bytes) {
    int clean = 0;
    try {
        readsavefile(bytes);
        ++clean;
    } catch (const EGameError&) {
    }
    try {
        readvsfile(bytes, 1);
        ++clean;
    } catch (const EGameError&) {
    }
    try {
        readbackupfile(bytes, 2);
        ++clean;
    } catch (const EGameError&) {
    }
    return clean;
}

}  // namespace recordreaders
