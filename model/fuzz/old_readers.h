#pragma once
// Feeds one byte image to the converter as an old save slot and as an old exported club,
// as the fuzz target of the previous layout and its corpus replay do. The converter
// refuses a file by leaving it as it was; anything that escapes it is a fault.
#include <memory>
#include <string>
#include <string_view>

#include "converter/Uconvert.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"

namespace oldreaders {

// The converter's placeholder clubs and season manager.
inline void placeholders() {
    freegamestate();
    for (int i = 0; i < teamcount; ++i) teams[i] = std::make_unique<Tteam>(i);
    leaguekanri = std::make_unique<Tleaguekanri>();
}

// How many of the two conversions took the image.
inline int convertboth(std::string_view bytes) {
    int converted = 0;
    WriteTempFile("data/savedata/fuzz.dat", bytes);
    if (convertsavefile("data/savedata/fuzz.dat") == crconverted) ++converted;
    WriteTempFile("data/vs/fuzz.dat", bytes);
    if (convertvsfile("data/vs/fuzz.dat") == crconverted) ++converted;
    return converted;
}

}  // namespace oldreaders
